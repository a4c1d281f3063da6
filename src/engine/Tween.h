#pragma once
// Tweens and sequences. A tween is a small handle into the TweenManager's pool; copying the handle
// does not copy the tween. Every tween of an object (its target) is killed when the object is
// destroyed. Default ease OutQuad; durations in game seconds unless SetUpdate(true).
//
//     Sequence(gameObject())
//         .AppendInterval(0.5f)
//         .Append(ScaleTo(icon, 1.f, 0.2f).SetEase(Ease::OutBack))
//         .AppendCallback([this] { ... });
//     DelayedCall(3.f, [] { ... });      // no target: survives scene changes
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <cstdint>
#include <functional>

namespace edgefall {

class Transform;
class CanvasGroup;
class Graphic;

enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
  public:
    Tween() = default; // an empty handle: every call on it is a no-op

    Tween& SetEase(Ease ease);
    // loops: total plays (1 = once); -1 = endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // true: unscaled time (plays while the game is slowed or paused).
    Tween& SetUpdate(bool unscaled);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    // Ties the tween to an object's lifetime (creators set the object they tween).
    Tween& SetTarget(const Object* target);
    // Tween from the given end back to the value at start (values are applied at once).
    Tween& From();
    Tween& Pause();
    Tween& Play();

    // Stops it; complete=true first jumps to the end and runs OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end (of the last loop), runs OnComplete and kills it. Endless loops end too.
    void Complete();
    // Alive and not killed or finished.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // One loop, without delay.
    float Duration() const;
    float Elapsed() const; // in the current loop, delay excluded

    std::uint32_t index() const { return m_Index; }
    std::uint32_t generation() const { return m_Generation; }
    bool operator==(const Tween&) const = default;

  protected:
    friend class TweenManager;
    Tween(std::uint32_t index, std::uint32_t generation) : m_Index(index), m_Generation(generation) {}
    std::uint32_t m_Index = 0;
    std::uint32_t m_Generation = 0;
};

// A timeline of tweens, intervals and callbacks. Tweens added to a sequence are owned by it.
// - Its own ease (Linear unless set) shapes the time of each of its loops, as a tween's shapes
//   its value; eases that overshoot stop at the loop's ends.
// - An endless tween (or sequence) inside it plays one loop in its slot and then counts as ended;
//   loop the outer sequence for endless play.
// - A callback that kills the sequence stops it at once: nothing after it runs that frame, and
//   OnComplete does not follow (Kill(true) from a callback still jumps to the end).
class Sequence final : public Tween {
  public:
    Sequence() = default;                    // empty handle
    explicit Sequence(const Object* target); // a new sequence tied to target (may be null)
    explicit Sequence(const Object& target) : Sequence(&target) {}

    Sequence& Append(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    // Starts with the tween added last.
    Sequence& Join(Tween tween);
    Sequence& Insert(float at, Tween tween);
    Sequence& InsertCallback(float at, std::function<void()> fn);
    Sequence& Prepend(Tween tween);
    Sequence& PrependInterval(float seconds);

    Sequence& SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Chain(Tween::SetLoops(loops, type));
    }
    Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
    Sequence& SetUpdate(bool unscaled) { return Chain(Tween::SetUpdate(unscaled)); }
    Sequence& OnComplete(std::function<void()> fn) { return Chain(Tween::OnComplete(std::move(fn))); }
    Sequence& OnUpdate(std::function<void()> fn) { return Chain(Tween::OnUpdate(std::move(fn))); }
    Sequence& Pause() { return Chain(Tween::Pause()); }
    Sequence& Play() { return Chain(Tween::Play()); }

  private:
    Sequence& Chain(Tween&) { return *this; }
};

// ---- Creators. The target of each is the tweened object; start values are read when it starts. ----
Tween ScaleTo(Transform& t, Vec3 end, float duration);
Tween ScaleTo(Transform& t, float end, float duration);
Tween MoveTo(Transform& t, Vec3 end, float duration); // world (canvas pixels under a Canvas)
Tween MoveXTo(Transform& t, float x, float duration);
Tween MoveYTo(Transform& t, float y, float duration);
Tween LocalMoveTo(Transform& t, Vec3 end, float duration);
Tween LocalMoveXTo(Transform& t, float x, float duration);
Tween LocalMoveYTo(Transform& t, float y, float duration);
// Moves to end while hopping numJumps times, each jumpPower high (along +y; under a Canvas use
// a negative power to hop upwards on screen).
Tween JumpTo(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration);
Tween LocalJumpTo(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration);
// Local z rotation in degrees; no wrapping, so 0 -> 360 turns once.
Tween RotateTo(Transform& t, float endZ, float duration);
Tween FadeTo(CanvasGroup& group, float alpha, float duration);
Tween FadeTo(Graphic& graphic, float alpha, float duration); // image or text colour alpha
Tween ColorTo(Graphic& graphic, Color end, float duration);
// Any float; target ties it to an object (null: lives until done).
Tween FloatTo(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
              const Object* target = nullptr);
// fn after seconds of game time; no target, so it survives scene changes.
Tween DelayedCall(float seconds, std::function<void()> fn);
// Every tween targeting the object. Returns how many were killed.
int KillTweensOf(const Object& target, bool complete = false);

} // namespace edgefall
