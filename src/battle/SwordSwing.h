#pragma once
// The swing animation of a sword, played like an animator with one clip: a rest state
// "SwordIdle" and a swing of CLIP_LENGTH seconds (rise, strike, return) started by the trigger
// "trigger_attack". The clip runs at the float parameter "animSpeed" times the playback speed,
// so with a one-second clip a swing lasts exactly 1 / animSpeed seconds at speed 1.
//
// Timed events of the clip go to the receiver on the same object: AttackStart when the swing
// begins, ShowTrail when the blade turns into the strike, AttackTarget at the impact and
// AttackFinish at the clip's end. Entering rest (at start, after each swing, and on Play of the
// rest state) calls the behaviours attached to it.
#include "engine/Component.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace edgefall {

class SwordAnimationReceiver;
class SwordAnimationStateMachine;

class SwordSwing final : public Component {
  public:
    static constexpr std::string_view TRIGGER_ATTACK = "trigger_attack";
    static constexpr std::string_view PARAM_ANIM_SPEED = "animSpeed";
    static constexpr std::string_view IDLE_STATE = "SwordIdle";
    static constexpr std::string_view ATTACK_STATE = "SwordAttack";

    static constexpr float CLIP_LENGTH = 1.f;
    // Event times in clip seconds. The wind-up is slow, the strike quick, the return unhurried.
    static constexpr float TRAIL_TIME = 0.40f;
    static constexpr float IMPACT_TIME = 0.55f;

    // Names to ids, as the sword caches them.
    static std::uint32_t StringToHash(std::string_view name);

    SwordSwing();
    ~SwordSwing() override;

    // Inspector fields.
    SwordAnimationReceiver* m_Receiver = nullptr; // events; found on this object when unset
    float m_RestAngle = 0.f;                      // local z rotation at rest, degrees
    float m_RiseAngle = 40.f;                     // wind-up, relative to rest
    float m_StrikeAngle = -75.f;                  // end of the strike, relative to rest

    // The behaviour is owned by the player and runs whenever the rest state is entered.
    SwordAnimationStateMachine& AddRestStateBehaviour();

    void SetTrigger(std::uint32_t id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::uint32_t id);
    bool triggerSet() const { return m_AttackTrigger; }

    void SetFloat(std::uint32_t id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(std::uint32_t id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }

    float speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }

    // Jumps to a state at a normalized time (0..1) on the next animation step; entering the rest
    // state this way runs its behaviours, as any entry does.
    void Play(std::uint32_t stateId, float normalizedTime = 0.f);
    void Play(std::string_view state, float normalizedTime = 0.f) {
        Play(StringToHash(state), normalizedTime);
    }

    bool swinging() const { return m_State == State::Attack; }
    bool IsInState(std::uint32_t stateId) const;
    // Position in the current state's clip, 0..1.
    float normalizedTime() const { return m_ClipTime / CLIP_LENGTH; }

    // Animation step, after the frame's routines and timers.
    void LateUpdate() override;
    // One animation step of dt game seconds (LateUpdate passes the frame time).
    void Advance(float dt);

  private:
    enum class State : std::uint8_t { Idle, Attack };

    void EnterRest();
    void BeginSwing();
    void Pose();
    // Fires the clip events in (from, to]; false when the object went away meanwhile.
    bool FireEvents(float from, float to);

    std::vector<std::unique_ptr<SwordAnimationStateMachine>> m_RestBehaviours;
    State m_State = State::Idle;
    float m_ClipTime = 0.f;
    float m_AnimSpeed = 1.f;
    float m_Speed = 1.f;
    bool m_AttackTrigger = false;
    bool m_EnteredDefault = false;
    bool m_PendingPlay = false;
    State m_PendingState = State::Idle;
    float m_PendingTime = 0.f;
};

} // namespace edgefall
