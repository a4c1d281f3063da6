// Tweens and sequences. A sequence places its tweens on a timeline and drives them by their local
// time, so a frame that jumps past several of them still leaves each at its end value and fires
// every callback it passed, in order.
#include "engine/Tween.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace edgefall {
namespace detail {

enum class Kind : std::uint8_t {
    Sequence,
    Delay,
    Float,
    Position,
    LocalPosition,
    Scale,
    Jump,
    LocalJump,
    Rotation,
    GroupAlpha,
    GraphicAlpha,
    GraphicColor
};

struct TweenCore;

struct SeqItem {
    TweenCore* core =
        nullptr; // the tween's: pooled cores never move, and a child lives as long as its sequence
    float at = 0.f;
    std::uint32_t tween = 0; // 0: a callback
    bool fired = false;      // callback fired / tween finished, this loop
    std::function<void()> callback;
};

// What a step reads comes first, so a frame touches the fewest cache lines of each tween.
struct alignas(64) TweenCore {
    std::uint32_t generation = 1;
    Kind kind = Kind::Delay;
    bool inUse = false;
    bool unscaled = false;
    bool paused = false;
    bool started = false; // start values read
    bool killed = false;
    bool isChild = false;
    bool fromSet = false; // From(): start and end were given
    bool hasOnUpdate = false;
    std::uint8_t axes = 7; // x, y, z bits
    LoopType loopType = LoopType::Restart;
    Ease ease = DEFAULT_EASE;
    int loops = 1;
    float duration = 0.f;
    float delay = 0.f;
    float seqDuration = 0.f;
    // A forward pass to a playhead before this finds nothing to do: the earliest start among the
    // items still to fire or finish this loop (-inf: not known, so look).
    float idleUntil = -std::numeric_limits<float>::infinity();
    std::uint32_t firstPending = 0; // every item before it is done this loop
    ObjectId target;                // dies with it; KillTweensOf matches it
    ObjectId guard;                 // the component written to; skipped once gone
    double total = 0.0;             // seconds since the tween began, delay included
    // A top-level sequence steps up to this time (total) with nothing to do (see IdleThrough).
    double idleThrough = -std::numeric_limits<double>::infinity();
    // The loop a sequence's playhead was last found in, and at what time (-1: none yet); every
    // time in [loopFrom, loopTo] lies in that loop for certain.
    double loopAtTime = -1.0;
    long long loopAt = 0;
    double loopFrom = 1.0, loopTo = 0.0;
    void* object = nullptr; // Transform*, CanvasGroup* or Graphic*, valid while guard lives
    Vec3 start, end;
    std::vector<SeqItem> items;

    float power = 0.f;
    int jumps = 1;
    Color colorStart, colorEnd;
    float lastInsertAt = 0.f;
    std::function<float()> getter;
    std::function<void(float)> setter;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
};

} // namespace detail

using detail::Kind;
using detail::TweenCore;

namespace {
constexpr size_t SEQUENCE_ITEMS_RESERVED = 8;
}

namespace {

bool GuardAlive(const TweenCore& c) {
    return !c.guard || Object::Find(c.guard) != nullptr;
}
bool TargetAlive(const TweenCore& c) {
    if (c.target && !Object::Find(c.target)) return false;
    return GuardAlive(c);
}

Vec3 Masked(Vec3 value, Vec3 current, std::uint8_t axes) {
    return {(axes & 1) ? value.x : current.x, (axes & 2) ? value.y : current.y,
            (axes & 4) ? value.z : current.z};
}

void Capture(TweenCore& c) {
    if (c.started) return;
    c.started = true;
    if (c.fromSet) return;
    auto* t = static_cast<Transform*>(c.object);
    switch (c.kind) {
    case Kind::Position:
    case Kind::Jump:
        c.start = t->position();
        break;
    case Kind::LocalPosition:
    case Kind::LocalJump:
        c.start = t->localPosition();
        break;
    case Kind::Scale:
        c.start = t->localScale();
        break;
    case Kind::Rotation:
        c.start = {0.f, 0.f, t->localRotationZ()};
        break;
    case Kind::GroupAlpha:
        c.start = {static_cast<CanvasGroup*>(c.object)->alpha, 0.f, 0.f};
        break;
    case Kind::GraphicAlpha:
        c.start = {float(static_cast<Graphic*>(c.object)->color.a) / 255.f, 0.f, 0.f};
        break;
    case Kind::GraphicColor:
        c.colorStart = static_cast<Graphic*>(c.object)->color;
        break;
    case Kind::Float:
        c.start = {c.getter ? c.getter() : 0.f, 0.f, 0.f};
        break;
    case Kind::Sequence:
    case Kind::Delay:
        break;
    }
}

// Writes the value at eased progress e of loop loopIndex (raw progress t for jumps). guardAlive:
// the caller has just seen the written component alive, with no game code run since.
void Apply(TweenCore& c, float t, int loopIndex, bool guardAlive = false) {
    if (!guardAlive && !GuardAlive(c)) return;
    float e = EaseValue(c.ease, t);
    const float inc = c.loopType == LoopType::Incremental ? float(loopIndex) : 0.f;
    const Vec3 from = c.start + (c.end - c.start) * inc;
    const Vec3 v = from + (c.end - c.start) * e;
    auto* tr = static_cast<Transform*>(c.object);
    switch (c.kind) {
    case Kind::Position:
        tr->SetPosition(Masked(v, tr->position(), c.axes));
        break;
    case Kind::LocalPosition:
        tr->SetLocalPosition(Masked(v, tr->localPosition(), c.axes));
        break;
    case Kind::Scale:
        tr->SetLocalScale(v);
        break;
    case Kind::Jump:
    case Kind::LocalJump: {
        const float hops = t * float(std::max(c.jumps, 1));
        const float f = hops - std::floor(hops);
        const float lift = (t >= 1.f) ? 0.f : c.power * 4.f * f * (1.f - f);
        Vec3 p = v;
        p.y += lift;
        if (c.kind == Kind::Jump)
            tr->SetPosition(p);
        else
            tr->SetLocalPosition(p);
        break;
    }
    case Kind::Rotation:
        tr->SetLocalRotationZ(v.z);
        break;
    case Kind::GroupAlpha:
        static_cast<CanvasGroup*>(c.object)->alpha = v.x;
        break;
    case Kind::GraphicAlpha: {
        auto* g = static_cast<Graphic*>(c.object);
        g->color.a = std::uint8_t(std::clamp(v.x, 0.f, 1.f) * 255.f + 0.5f);
        break;
    }
    case Kind::GraphicColor:
        static_cast<Graphic*>(c.object)->color = LerpColor(c.colorStart, c.colorEnd, e);
        break;
    case Kind::Float:
        if (c.setter) c.setter(v.x);
        break;
    case Kind::Sequence:
    case Kind::Delay:
        break;
    }
}

// Plays of a tween. Inside a sequence an endless tween plays once: the sequence gives each part a
// slot of fixed length, so loop the sequence itself for endless play.
int TotalLoops(const TweenCore& c) {
    if (c.loops < 0) return c.isChild ? 1 : -1;
    return std::max(c.loops, 1);
}

// Length of a child on its sequence's timeline.
float Span(const TweenCore& c) {
    const int loops = TotalLoops(c) < 0 ? 1 : TotalLoops(c);
    const float one = c.kind == Kind::Sequence ? c.seqDuration : c.duration;
    return c.delay + one * float(loops);
}

// floor(q) as a loop index, without the library call (q is a finite time ratio, never below 0 here).
long long LoopOf(double q) {
    const auto l = (long long)q;
    return double(l) > q ? l - 1 : l;
}

TweenManager& M() {
    return TweenManager::Instance();
}

// The top-level tween being stepped. A callback that kills it stops the step at once, however
// deep in nested sequences the callback sits.
const TweenCore* s_Stepping = nullptr;

// A sequence stops where it is when it was killed during this pass (killedBefore: it was already
// killed when the pass began, as when Kill(true) jumps it to its end).
bool Halted(const TweenCore& seq, bool killedBefore) {
    return (seq.killed && !killedBefore) || (s_Stepping && s_Stepping->killed);
}

// Where a sequence's own ease puts its playhead at time x of a loop of length d. Eases that
// overshoot stop at the loop's ends (a timeline has nothing beyond them).
float SeqPosition(const TweenCore& c, float x, float d) {
    if (c.ease == Ease::Linear) return x;
    return d * std::clamp(EaseValue(c.ease, x / d), 0.f, 1.f);
}

void SeqGoto(TweenCore& seq, float to, bool backward);
bool SeqPlay(TweenCore& c, double before, double now);
void SeqPlace(TweenCore& c, double local);

// Places a plain tween (or nested sequence) at local time `local` (delay included). Returns true
// once it has reached its end. backward: its sequence plays in reverse (fires nothing).
bool GotoLocal(TweenCore& c, double local, bool backward, bool guardAlive = false) {
    if (c.killed) return true;
    if (local < c.delay) return false;
    Capture(c);
    if (c.kind == Kind::Sequence) {
        // A parent in reverse, or a parent ease that turns back, moves it without firing.
        if (backward || local < c.total) {
            SeqPlace(c, local);
            c.total = local;
            return false;
        }
        const double before = c.total;
        c.total = local;
        return SeqPlay(c, before, local);
    }
    const double t = local - c.delay;
    const int loops = TotalLoops(c);
    if (c.duration <= 0.f) {
        Apply(c, 1.f, std::max(loops, 1) - 1, guardAlive);
        return true;
    }
    const double q = t / c.duration;
    const long long loopIndex = LoopOf(q);
    if (loops > 0 && loopIndex >= loops) {
        const int last = loops - 1;
        const bool mirrored = c.loopType == LoopType::Yoyo && (last % 2 == 1);
        Apply(c, mirrored ? 0.f : 1.f, last, guardAlive);
        return true;
    }
    // In the first loop t - 0 * duration is t itself, so the quotient above is the progress.
    float lt = loopIndex == 0 ? float(q) : float((t - double(loopIndex) * c.duration) / c.duration);
    if (c.loopType == LoopType::Yoyo && (loopIndex % 2 == 1)) lt = 1.f - lt;
    Apply(c, lt, int(loopIndex), guardAlive);
    return false;
}

void FireComplete(TweenCore& c) {
    if (c.onComplete) {
        auto fn = std::move(c.onComplete); // a callback may reuse this slot
        c.onComplete = nullptr;
        fn();
    }
}

// The earliest start among the items that may still act this loop (+inf when none can); moves
// the mark of the leading items that are done past them.
float NextPending(TweenCore& seq) {
    while (seq.firstPending < seq.items.size() && seq.items[seq.firstPending].fired)
        ++seq.firstPending;
    float next = std::numeric_limits<float>::infinity();
    for (size_t i = seq.firstPending; i < seq.items.size(); ++i) {
        const detail::SeqItem& item = seq.items[i];
        if (!item.fired && !(item.core && item.core->killed)) next = std::min(next, item.at);
    }
    return next;
}

// Brings every item of one loop up to playhead position `to`.
void SeqGoto(TweenCore& seq, float to, bool backward) {
    // Most frames of a sequence fall in an interval or after its last item: nothing to visit.
    // A backward pass fires nothing and marks nothing, so it leaves the mark as it is.
    if (!backward) {
        if (to < seq.idleUntil) return;
        seq.idleUntil = -std::numeric_limits<float>::infinity(); // stays so if a callback halts the pass
    }
    const bool killedBefore = seq.killed;
    // Going forward, the leading items that are done this loop have nothing left to do.
    for (size_t i = backward ? 0 : seq.firstPending; i < seq.items.size(); ++i) {
        detail::SeqItem& item = seq.items[i];
        if (item.tween == 0) {
            if (!backward && !item.fired && to >= item.at) {
                item.fired = true;
                if (!item.callback) continue;
                // Moved out, not copied (a copy of a large capture allocates): the call may touch
                // this sequence. It goes back for the next loop unless the slot changed meanwhile.
                const std::uint32_t gen = seq.generation;
                auto cb = std::move(item.callback);
                item.callback = nullptr;
                cb();
                if (!seq.inUse || seq.generation != gen) return;
                if (i < seq.items.size() && seq.items[i].tween == 0 && !seq.items[i].callback)
                    seq.items[i].callback = std::move(cb);
                if (Halted(seq, killedBefore)) return;
            }
            continue;
        }
        TweenCore* child = item.core;
        if (child->killed) continue;
        if (backward) {
            if (!child->started) continue;
            GotoLocal(*child, std::clamp(double(to) - item.at, 0.0, double(Span(*child))), true);
            continue;
        }
        if (item.fired || to < item.at) continue;
        if (GotoLocal(*child, std::min(double(to) - item.at, double(Span(*child))), false)) {
            seq.items[i].fired = true;
            FireComplete(*child);
        }
        if (Halted(seq, killedBefore)) return;
    }
    if (!backward) seq.idleUntil = NextPending(seq);
}

// Back to the start of a loop: every item fires again and nested sequences start over.
void ResetLoop(TweenCore& seq) {
    seq.idleUntil = -std::numeric_limits<float>::infinity();
    seq.firstPending = 0;
    for (auto& item : seq.items) {
        item.fired = false;
        if (item.core && item.core->kind == Kind::Sequence) {
            item.core->total = 0.0;
            ResetLoop(*item.core);
        }
    }
}

// Moves a sequence's playhead from `before` to `now` (its own seconds, delay included), firing
// what it passes loop by loop. True once it has reached its end; false, at once, when a callback
// kills it.
bool SeqPlay(TweenCore& c, double before, double now) {
    if (now < c.delay) return false;
    Capture(c);
    const bool killedBefore = c.killed;
    const double d = c.seqDuration;
    if (d <= 0.0) {
        SeqGoto(c, 0.f, false);
        return !Halted(c, killedBefore);
    }
    const int loops = TotalLoops(c);
    const double t0 = std::max(before - c.delay, 0.0);
    const double t1 = now - c.delay;
    // The loop of t0 is the one the previous step ended in: worked out then.
    long long l0 = t0 == c.loopAtTime ? c.loopAt : LoopOf(t0 / d);
    long long l1;
    if (t1 >= c.loopFrom && t1 <= c.loopTo) {
        l1 = c.loopAt; // no division: t1 is well inside the loop of the last one worked out
    } else {
        l1 = LoopOf(t1 / d);
        // Margins far above rounding keep floor(t / d) == l1 for all t in the range: strictly
        // between l1 * d and (l1 + 1) * d, at a relative distance of 1e-12 from both.
        c.loopFrom = l1 == 0 ? 0.0 : double(l1) * d * (1.0 + 1e-12);
        c.loopTo = double(l1 + 1) * d * (1.0 - 1e-12);
    }
    c.loopAtTime = t1;
    c.loopAt = l1;
    bool end = false;
    if (loops > 0 && l1 >= loops) {
        l1 = loops - 1;
        end = true;
    }
    if (l0 > l1) l0 = l1;
    int guard = 0;
    for (long long l = l0; l <= l1 && guard < 10000; ++l, ++guard) {
        if (l != l0) ResetLoop(c);
        const bool lastOfStep = l == l1;
        const float to = float(lastOfStep && !end ? t1 - double(l) * d : d);
        const bool backward = c.loopType == LoopType::Yoyo && (l % 2 == 1);
        if (backward)
            SeqGoto(c, SeqPosition(c, float(d) - to, float(d)), true);
        else if (const float at = SeqPosition(c, to, float(d)); at >= c.idleUntil) // else nothing to do
            SeqGoto(c, at, false);
        if (Halted(c, killedBefore)) return false;
    }
    return end;
}

// Puts a nested sequence's children where its time `local` has them, firing nothing.
void SeqPlace(TweenCore& c, double local) {
    const double d = c.seqDuration;
    if (d <= 0.0 || local < c.delay) return;
    const int loops = TotalLoops(c);
    const double t = local - c.delay;
    long long l = LoopOf(t / d);
    bool atEnd = false;
    if (loops > 0 && l >= loops) {
        l = loops - 1;
        atEnd = true;
    }
    const float x = atEnd ? float(d) : float(t - double(l) * d);
    const bool mirrored = c.loopType == LoopType::Yoyo && (l % 2 == 1);
    SeqGoto(c, SeqPosition(c, mirrored ? float(d) - x : x, float(d)), true);
}

// Whether a step of a top-level sequence to `total` finds nothing to do: still in loop `loop` of a
// forward pass with a linear ease, before the next item due. It holds up to some time and not
// after it (every quantity in it grows with total), so holding at one time it holds for all
// earlier ones from the last step on.
bool NothingDue(const TweenCore& c, double total, long long loop) {
    const double d = c.seqDuration;
    const double t = total - c.delay;
    if (!(t >= 0.0) || LoopOf(t / d) != loop) return false;
    return float(t - double(loop) * d) < c.idleUntil;
}

// The latest time (at most) that a step of this top-level sequence can reach with nothing to do,
// just after a full step; -inf when the next step must look. Between the last step and then,
// frames only count time. A guess just short of the next item (or of the loop's end) is kept
// only when it holds.
double IdleThrough(const TweenCore& c) {
    constexpr double NONE = -std::numeric_limits<double>::infinity();
    if (c.ease != Ease::Linear || c.loopAtTime != c.total - c.delay) return NONE;
    const long long loop = c.loopAt;
    if (c.loopType == LoopType::Yoyo && loop % 2 == 1) return NONE; // backward passes move children
    const double d = c.seqDuration;
    if (!NothingDue(c, c.total, loop)) return NONE;
    const double next = std::min(double(c.idleUntil), d);
    const double guess = c.delay + double(loop) * d + next - (1e-7 * (next + c.total) + 1e-9);
    return guess > c.total && NothingDue(c, guess, loop) ? guess : NONE;
}

// Top-level step; returns true when the tween has finished (false when a callback killed it).
bool Step(TweenCore& c, float dt) {
    const double before = c.total;
    c.total += dt;
    if (c.kind != Kind::Sequence) {
        const bool done = GotoLocal(c, c.total, false, true); // Update has just checked the guard
        if (c.started && c.hasOnUpdate) c.onUpdate();
        return done;
    }
    if (c.total < c.delay) return false;
    Capture(c);
    if (c.seqDuration <= 0.f) {
        SeqGoto(c, 0.f, false);
        return !c.killed;
    }
    if (c.total <= c.idleThrough) { // a step SeqPlay would find nothing to do in
        if (c.hasOnUpdate) c.onUpdate();
        return false;
    }
    const bool end = SeqPlay(c, before, c.total);
    if (c.killed) return false;
    if (!end) c.idleThrough = IdleThrough(c);
    if (c.hasOnUpdate) c.onUpdate();
    return end;
}

// Jumps to the end of the last loop (the current one for endless tweens).
void GotoEnd(TweenCore& c) {
    if (c.kind == Kind::Sequence) {
        Capture(c);
        SeqGoto(c, c.seqDuration, false);
        return;
    }
    Capture(c);
    const int loops = TotalLoops(c);
    const int last = loops > 0 ? loops - 1 : int(c.total / std::max(c.duration, 1e-6f));
    const bool mirrored = c.loopType == LoopType::Yoyo && (last % 2 == 1);
    Apply(c, mirrored ? 0.f : 1.f, last);
}

// Kill(true) and its kin: jump to the end and report completion. Runs even when called from one
// of the tween's own callbacks mid-step, so the halt of that step waits until it is done.
void CompleteNow(TweenCore& c) {
    const TweenCore* stepping = s_Stepping;
    s_Stepping = nullptr;
    GotoEnd(c);
    FireComplete(c);
    s_Stepping = stepping;
}

TweenCore* CoreOf(const Tween& t, std::uint32_t gen) {
    return M().Get(t.index(), gen);
}

} // namespace

// ---------------------------------------------------------------- TweenManager

TweenManager::TweenManager() {
    m_Cores.push_back(nullptr);
}
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Instance() {
    static TweenManager m;
    return m;
}

TweenCore* TweenManager::Get(std::uint32_t index, std::uint32_t generation) {
    if (index == 0 || index >= m_Cores.size()) return nullptr;
    TweenCore* c = m_Cores[index].get();
    if (!c->inUse) return nullptr;
    if (generation != 0 && c->generation != generation) return nullptr;
    return c;
}

Tween TweenManager::Create() {
    std::uint32_t index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        index = std::uint32_t(m_Cores.size());
        m_Cores.push_back(std::make_unique<TweenCore>());
        // Cores are handed out again in any order, so each gets room for a typical sequence up
        // front; otherwise a short tween's core grows on its first reuse by a longer sequence.
        m_Cores.back()->items.reserve(SEQUENCE_ITEMS_RESERVED);
    }
    TweenCore& c = *m_Cores[index];
    const std::uint32_t gen = c.generation;
    auto items = std::move(c.items); // keep the capacity
    items.clear();
    c = TweenCore{};
    c.generation = gen;
    c.items = std::move(items);
    c.inUse = true;
    m_Active.push_back(index);
    return Tween(index, gen);
}

void TweenManager::MakeChild(TweenCore& core) {
    core.isChild = true;
}

void TweenManager::Free(std::uint32_t index) {
    TweenCore& c = *m_Cores[index];
    if (!c.inUse) return;
    c.inUse = false;
    ++c.generation;
    if (c.generation == 0) c.generation = 1;
    c.getter = nullptr;
    c.setter = nullptr;
    c.onComplete = nullptr;
    c.onUpdate = nullptr;
    c.hasOnUpdate = false;
    for (auto& item : c.items) {
        item.callback = nullptr;
        if (item.tween) Free(item.tween);
    }
    c.items.clear();
    m_Free.push_back(index);
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    m_Updating = true;
    const size_t n = m_Active.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore& c = *m_Cores[m_Active[i]];
        if (!c.inUse || c.killed || c.isChild || c.paused) continue;
        if (!TargetAlive(c)) {
            c.killed = true;
            continue;
        }
        s_Stepping = &c;
        const bool done = Step(c, c.unscaled ? unscaledDt : scaledDt);
        s_Stepping = nullptr;
        if (done) {
            c.killed = true;
            FireComplete(c);
        }
    }
    m_Updating = false;
    size_t keep = 0;
    for (size_t i = 0; i < m_Active.size(); ++i) {
        const std::uint32_t index = m_Active[i];
        TweenCore& c = *m_Cores[index];
        if (!c.inUse) continue;
        if (c.isChild) continue; // owned by its sequence
        if (c.killed) {
            Free(index);
            continue;
        }
        m_Active[keep++] = index;
    }
    m_Active.resize(keep);
}

void TweenManager::KillAll(bool complete) {
    for (size_t i = 0; i < m_Active.size(); ++i) {
        TweenCore& c = *m_Cores[m_Active[i]];
        if (!c.inUse || c.killed || c.isChild) continue;
        c.killed = true;
        if (complete && TargetAlive(c)) {
            CompleteNow(c);
        }
    }
    if (m_Updating) return;
    for (std::uint32_t index : m_Active)
        if (m_Cores[index]->inUse && !m_Cores[index]->isChild) Free(index);
    m_Active.clear();
}

int TweenManager::KillTarget(ObjectId target, bool complete) {
    int n = 0;
    for (size_t i = 0; i < m_Active.size(); ++i) {
        TweenCore& c = *m_Cores[m_Active[i]];
        if (!c.inUse || c.killed || c.isChild) continue;
        if (!(c.target == target) && !(c.guard == target)) continue;
        c.killed = true;
        ++n;
        if (complete && TargetAlive(c)) {
            CompleteNow(c);
        }
    }
    return n;
}

int TweenManager::activeCount() const {
    int n = 0;
    for (std::uint32_t index : m_Active) {
        const TweenCore& c = *m_Cores[index];
        if (c.inUse && !c.killed && !c.isChild) ++n;
    }
    return n;
}

int TweenManager::poolCapacity() const {
    return int(m_Cores.size()) - 1;
}

// ---------------------------------------------------------------- Tween handle

// A setting changed in play may move what a sequence's next steps have to do.
#define EF_CORE                                                                                              \
    TweenCore* c = CoreOf(*this, m_Generation);                                                              \
    if (!c || c->killed) return *this;                                                                       \
    c->idleThrough = -std::numeric_limits<double>::infinity()

Tween& Tween::SetEase(Ease ease) {
    EF_CORE;
    c->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    EF_CORE;
    c->loops = loops == 0 ? 1 : loops;
    c->loopType = type;
    const float one = c->kind == Kind::Sequence ? c->seqDuration : c->duration;
    if (c->loops < 0 && one <= 0.f) {
        Log::Error("Tween::SetLoops: an endless loop needs a duration; it plays once");
        c->loops = 1;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    EF_CORE;
    c->delay = std::max(seconds, 0.f);
    return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
    EF_CORE;
    c->unscaled = unscaled;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    EF_CORE;
    c->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    EF_CORE;
    c->onUpdate = std::move(fn);
    c->hasOnUpdate = bool(c->onUpdate);
    return *this;
}
Tween& Tween::SetTarget(const Object* target) {
    EF_CORE;
    c->target = target ? target->id() : ObjectId{};
    return *this;
}
Tween& Tween::From() {
    EF_CORE;
    if (c->kind == Kind::Sequence || c->kind == Kind::Delay || c->started) return *this;
    c->fromSet = false;
    c->started = false;
    Capture(*c); // the current value becomes the end
    if (c->kind == Kind::GraphicColor)
        std::swap(c->colorStart, c->colorEnd);
    else
        std::swap(c->start, c->end);
    c->fromSet = true;
    Apply(*c, 0.f, 0);
    return *this;
}
Tween& Tween::Pause() {
    EF_CORE;
    c->paused = true;
    return *this;
}
Tween& Tween::Play() {
    EF_CORE;
    c->paused = false;
    return *this;
}
#undef EF_CORE

void Tween::Kill(bool complete) {
    TweenCore* c = CoreOf(*this, m_Generation);
    if (!c || c->killed) return;
    c->killed = true;
    if (complete && !c->isChild && TargetAlive(*c)) {
        CompleteNow(*c);
    }
}

void Tween::Complete() {
    Kill(true);
}

bool Tween::IsActive() const {
    TweenCore* c = CoreOf(*this, m_Generation);
    return c && !c->killed;
}

bool Tween::IsPlaying() const {
    TweenCore* c = CoreOf(*this, m_Generation);
    return c && !c->killed && !c->paused;
}

float Tween::Duration() const {
    TweenCore* c = CoreOf(*this, m_Generation);
    if (!c) return 0.f;
    return c->kind == Kind::Sequence ? c->seqDuration : c->duration;
}

float Tween::Elapsed() const {
    TweenCore* c = CoreOf(*this, m_Generation);
    if (!c) return 0.f;
    const double t = std::max(c->total - c->delay, 0.0);
    const double d = c->kind == Kind::Sequence ? c->seqDuration : c->duration;
    return d > 0.0 ? float(std::fmod(t, d)) : 0.f;
}

// ---------------------------------------------------------------- Sequence

Sequence::Sequence(const Object* target) : Tween(M().Create()) {
    TweenCore* c = M().Get(m_Index, m_Generation);
    c->kind = Kind::Sequence;
    c->ease = Ease::Linear;
    if (target) c->target = target->id();
}

namespace {
// Adopts the tween into the sequence; false (and a log line) when it cannot be.
bool Adopt(TweenCore& seq, const Tween& tween, std::uint32_t tweenGen, TweenCore*& child) {
    child = M().Get(tween.index(), tweenGen);
    if (!child || child->killed) return false;
    if (child->isChild || child == &seq || child->started) {
        Log::Error("Sequence: a tween can join one sequence only, before it has started");
        return false;
    }
    M().MakeChild(*child);
    return true;
}
} // namespace

#define EF_SEQ                                                                                               \
    TweenCore* c = M().Get(m_Index, m_Generation);                                                           \
    if (!c || c->killed || c->started) return *this

Sequence& Sequence::Append(Tween tween) {
    EF_SEQ;
    TweenCore* child;
    if (!Adopt(*c, tween, tween.generation(), child)) return *this;
    c->items.push_back({child, c->seqDuration, tween.index(), false, nullptr});
    c->lastInsertAt = c->seqDuration;
    c->seqDuration += Span(*child);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    EF_SEQ;
    c->seqDuration += std::max(seconds, 0.f);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    EF_SEQ;
    c->items.push_back({nullptr, c->seqDuration, 0, false, std::move(fn)});
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    TweenCore* c = M().Get(m_Index, m_Generation);
    return Insert(c ? c->lastInsertAt : 0.f, tween);
}

Sequence& Sequence::Insert(float at, Tween tween) {
    EF_SEQ;
    TweenCore* child;
    if (!Adopt(*c, tween, tween.generation(), child)) return *this;
    at = std::max(at, 0.f);
    c->items.push_back({child, at, tween.index(), false, nullptr});
    c->lastInsertAt = at;
    c->seqDuration = std::max(c->seqDuration, at + Span(*child));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    EF_SEQ;
    at = std::max(at, 0.f);
    c->items.push_back({nullptr, at, 0, false, std::move(fn)});
    c->seqDuration = std::max(c->seqDuration, at);
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    EF_SEQ;
    TweenCore* child;
    if (!Adopt(*c, tween, tween.generation(), child)) return *this;
    const float span = Span(*child);
    for (auto& item : c->items)
        item.at += span;
    c->items.insert(c->items.begin(), {child, 0.f, tween.index(), false, nullptr});
    c->seqDuration += span;
    c->lastInsertAt = 0.f;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    EF_SEQ;
    seconds = std::max(seconds, 0.f);
    for (auto& item : c->items)
        item.at += seconds;
    c->seqDuration += seconds;
    return *this;
}
#undef EF_SEQ

// ---------------------------------------------------------------- creators

namespace {

Tween Make(Kind kind, const Component* comp, void* object, float duration) {
    Tween t = M().Create();
    TweenCore* c = M().Get(t.index(), 0);
    c->kind = kind;
    c->duration = std::max(duration, 0.f);
    if (comp) {
        c->guard = comp->id();
        c->target = comp->gameObject().id();
    }
    c->object = object;
    return t;
}

TweenCore& CoreOf(const Tween& t) {
    return *M().Get(t.index(), 0);
}

Tween TransformTween(Kind kind, Transform& tr, Vec3 end, float duration, std::uint8_t axes) {
    Tween t = Make(kind, &tr, &tr, duration);
    CoreOf(t).end = end;
    CoreOf(t).axes = axes;
    return t;
}

} // namespace

Tween ScaleTo(Transform& t, Vec3 end, float duration) {
    return TransformTween(Kind::Scale, t, end, duration, 7);
}
Tween ScaleTo(Transform& t, float end, float duration) {
    return ScaleTo(t, Vec3{end, end, end}, duration);
}
Tween MoveTo(Transform& t, Vec3 end, float duration) {
    return TransformTween(Kind::Position, t, end, duration, 7);
}
Tween MoveXTo(Transform& t, float x, float duration) {
    return TransformTween(Kind::Position, t, {x, 0.f, 0.f}, duration, 1);
}
Tween MoveYTo(Transform& t, float y, float duration) {
    return TransformTween(Kind::Position, t, {0.f, y, 0.f}, duration, 2);
}
Tween LocalMoveTo(Transform& t, Vec3 end, float duration) {
    return TransformTween(Kind::LocalPosition, t, end, duration, 7);
}
Tween LocalMoveXTo(Transform& t, float x, float duration) {
    return TransformTween(Kind::LocalPosition, t, {x, 0.f, 0.f}, duration, 1);
}
Tween LocalMoveYTo(Transform& t, float y, float duration) {
    return TransformTween(Kind::LocalPosition, t, {0.f, y, 0.f}, duration, 2);
}

Tween JumpTo(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration) {
    Tween tw = TransformTween(Kind::Jump, t, end, duration, 7);
    CoreOf(tw).power = jumpPower;
    CoreOf(tw).jumps = std::max(numJumps, 1);
    return tw;
}

Tween LocalJumpTo(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration) {
    Tween tw = TransformTween(Kind::LocalJump, t, end, duration, 7);
    CoreOf(tw).power = jumpPower;
    CoreOf(tw).jumps = std::max(numJumps, 1);
    return tw;
}

Tween RotateTo(Transform& t, float endZ, float duration) {
    return TransformTween(Kind::Rotation, t, {0.f, 0.f, endZ}, duration, 7);
}

Tween FadeTo(CanvasGroup& group, float alpha, float duration) {
    Tween t = Make(Kind::GroupAlpha, &group, &group, duration);
    CoreOf(t).end = {alpha, 0.f, 0.f};
    return t;
}

Tween FadeTo(Graphic& graphic, float alpha, float duration) {
    Tween t = Make(Kind::GraphicAlpha, &graphic, &graphic, duration);
    CoreOf(t).end = {alpha, 0.f, 0.f};
    return t;
}

Tween ColorTo(Graphic& graphic, Color end, float duration) {
    Tween t = Make(Kind::GraphicColor, &graphic, &graphic, duration);
    CoreOf(t).colorEnd = end;
    return t;
}

Tween FloatTo(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
              const Object* target) {
    Tween t = Make(Kind::Float, nullptr, nullptr, duration);
    TweenCore& c = CoreOf(t);
    c.getter = std::move(getter);
    c.setter = std::move(setter);
    c.end = {end, 0.f, 0.f};
    if (target) c.target = target->id();
    return t;
}

Tween DelayedCall(float seconds, std::function<void()> fn) {
    Tween t = Make(Kind::Delay, nullptr, nullptr, seconds);
    CoreOf(t).onComplete = std::move(fn);
    CoreOf(t).ease = Ease::Linear;
    return t;
}

int KillTweensOf(const Object& target, bool complete) {
    return M().KillTarget(target.id(), complete);
}

} // namespace edgefall
