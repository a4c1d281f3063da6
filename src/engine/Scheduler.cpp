// Invoke timers and routines of components. Both live in flat vectors that keep their capacity,
// so a running game schedules without allocating; a dead entry is dropped at the end of a tick.
#include "engine/Scheduler.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Time.h"

#include <algorithm>
#include <exception>

namespace edgefall {
namespace detail {
namespace {

// One timer. `next` is an absolute time on the scaled game clock, and `interval` matters only when
// repeating. Cancelling sets `dead` instead of erasing, because TickInvokes may be walking the
// vector by index.
struct InvokeEntry {
    ObjectId owner;
    std::string name;
    std::function<void()> fn;
    double next = 0.0;
    double interval = 0.0;
    bool repeating = false;
    bool dead = false;
};

// Owns the coroutine frame behind `root`. `running` is set while the body executes, when
// destroying the frame would be undefined behaviour.
struct RoutineEntry {
    ObjectId owner;
    Routine::Handle root{};
    std::uint32_t id = 0;
    bool dead = false;
    bool running = false;
};

struct State {
    std::vector<InvokeEntry> invokes;
    std::vector<RoutineEntry> routines;
    std::uint32_t nextRoutineId = 1;
    bool inEndOfFrame = false;
    int routineTickDepth = 0;
};

State& state() {
    static State s;
    return s;
}

// Owners are always components (entries are made by Component's own calls), and a freed
// owner's id never names another object, so no type check is needed.
bool OwnerRuns(ObjectId owner) {
    auto* c = static_cast<Component*>(Object::Find(owner));
    return c && c->isActiveAndEnabled();
}

void DestroyRoutine(RoutineEntry& e) {
    if (e.root) e.root.destroy();
    // Clearing the handle means a second call cannot destroy the frame twice; the entry itself
    // stays until CompactRoutines.
    e.root = {};
    e.dead = true;
}

void Kill(RoutineEntry& e) {
    if (e.running)
        e.dead = true; // freed when it next suspends
    else
        DestroyRoutine(e);
}

// Finds the innermost routine being waited on. Its wait is the one tested, and it is the one
// resumed, while the routines above it stay suspended.
Routine::Handle Leaf(Routine::Handle h) {
    while (h.promise().child)
        h = h.promise().child;
    return h;
}

bool Ready(Routine::promise_type& p, Scheduler::Phase phase) {
    using W = Routine::Wait;
    // Each kind of wait is served by one phase: EndOfFrame waits here, the others in the switch
    // below, which the AfterUpdate phase reaches.
    if (phase == Scheduler::Phase::EndOfFrame)
        return p.wait == W::EndOfFrame && Time::frameCount() >= p.frame;
    switch (p.wait) {
    case W::None:
        return true;
    case W::Frame:
        return Time::frameCount() >= p.frame;
    case W::Seconds:
        return Time::timeAsDouble() >= p.until;
    case W::RealSeconds:
        return Time::unscaledTimeAsDouble() >= p.until;
    case W::Until:
        return !p.predicate || p.predicate();
    case W::EndOfFrame:
    case W::Child:
        return false;
    }
    return false;
}

// Resumes one entry by index (the vector may grow while it runs).
void ResumeEntry(size_t i) {
    auto& s = state();
    Routine::Handle leaf = Leaf(s.routines[i].root);
    auto& p = leaf.promise();
    // Cleared before resuming, because the body sets its next wait while it runs; clearing
    // afterwards would wipe that out.
    p.wait = Routine::Wait::None;
    p.predicate = nullptr;
    s.routines[i].running = true;
    leaf.resume();
    // Looked up again after the resume, since a StartCoroutine in the body may have reallocated
    // the vector. `dead` is set here if the routine was stopped from inside its own run.
    RoutineEntry& e = s.routines[i];
    e.running = false;
    if (e.dead || e.root.done()) DestroyRoutine(e);
}

void CompactRoutines() {
    auto& v = state().routines;
    v.erase(std::remove_if(v.begin(), v.end(), [](const RoutineEntry& e) { return e.dead && !e.running; }),
            v.end());
}

void CompactInvokes() {
    auto& v = state().invokes;
    v.erase(std::remove_if(v.begin(), v.end(), [](const InvokeEntry& e) { return e.dead; }), v.end());
}

} // namespace

void Scheduler::TickInvokes() {
    auto& s = state();
    // The count is taken once, so a timer added by a callback waits for the next tick even with no
    // delay.
    const size_t n = s.invokes.size();
    const double now = Time::timeAsDouble();
    for (size_t i = 0; i < n; ++i) {
        if (s.invokes[i].dead) continue;
        // A disabled owner loses its timers for good; they are not paused.
        if (!OwnerRuns(s.invokes[i].owner)) {
            s.invokes[i].dead = true;
            continue;
        }
        // A repeating call carries its overshoot, so a long frame fires it as often as was due.
        for (int fired = 0; !s.invokes[i].dead && now >= s.invokes[i].next; ++fired) {
            std::function<void()> fn = std::move(s.invokes[i].fn); // the call may grow the vector
            // The entry is updated before the call, so a one-shot no longer counts as pending
            // inside its own callback. With interval 0.5, next 1.0 and now 2.2, a repeating one
            // fires for 1.0, 1.5 and 2.0 and is left at 2.5.
            if (!s.invokes[i].repeating)
                s.invokes[i].dead = true;
            else if (s.invokes[i].interval > 0.0)
                s.invokes[i].next += s.invokes[i].interval;
            else
                s.invokes[i].next = now + 1e-9; // no interval: once a frame
            fn();
            InvokeEntry& e = s.invokes[i];
            // The function goes back only if the callback did not cancel its own timer.
            if (!e.dead) e.fn = std::move(fn);
            if (!OwnerRuns(e.owner)) e.dead = true;
            if (fired > 100000) { // a pathological interval; never hang the frame
                // Drops the remaining backlog and starts counting again from now.
                e.next = now + e.interval;
                break;
            }
        }
    }
    CompactInvokes();
}

void Scheduler::TickRoutines(Phase phase) {
    auto& s = state();
    // Set for the whole pass, so that RoutineFrameTarget can tell a wait begun during this phase
    // from one begun earlier in the frame.
    s.inEndOfFrame = phase == Phase::EndOfFrame;
    const size_t n = s.routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = s.routines[i];
        if (e.dead || e.running) continue;
        if (!OwnerRuns(e.owner)) {
            DestroyRoutine(e);
            continue;
        }
        // `e` must not be used after this line, as the resumed body may have grown the vector.
        if (Ready(Leaf(e.root).promise(), phase)) ResumeEntry(i);
    }
    s.inEndOfFrame = false;
    CompactRoutines();
}

bool Scheduler::inEndOfFrame() {
    return state().inEndOfFrame;
}

// Only marks timers and kills routines, without erasing, so a callback can reach this during a
// tick without shifting the indices.
void Scheduler::CancelOwner(ObjectId owner) {
    auto& s = state();
    for (auto& e : s.invokes)
        if (e.owner == owner) e.dead = true;
    for (auto& e : s.routines)
        if (e.owner == owner && !e.dead) Kill(e);
}

void Scheduler::Reset() {
    auto& s = state();
    // Entries hold bare handles, so clearing the vector alone would leak the frames. The id
    // counter is not reset, so handles from before do not match new routines.
    for (auto& e : s.routines)
        if (!e.running) DestroyRoutine(e);
    s.routines.clear();
    s.invokes.clear();
}

std::size_t Scheduler::routineCount() {
    std::size_t n = 0;
    for (auto& e : state().routines)
        n += e.dead ? 0 : 1;
    return n;
}

std::size_t Scheduler::invokeCount() {
    std::size_t n = 0;
    for (auto& e : state().invokes)
        n += e.dead ? 0 : 1;
    return n;
}

// In frame 10 an end-of-frame wait targets 10, or 11 if begun during the end-of-frame phase, where
// 10 would make it ready again at once. A plain frame wait targets 11.
int RoutineFrameTarget(bool endOfFrame) {
    if (endOfFrame) return state().inEndOfFrame ? Time::frameCount() + 1 : Time::frameCount();
    return Time::frameCount() + 1;
}

double RoutineClock(bool realtime) {
    return realtime ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
}

} // namespace detail

// ---------------------------------------------------------------- Component scheduling

void Component::Invoke(std::string_view name, std::function<void()> fn, float delay) {
    if (!fn) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Invoke \"" + std::string(name) + "\" on the inactive \"" + this->name() +
                     "\" is dropped");
        return;
    }
    // Adds an entry even if the name is already in use, so two calls give two timers and
    // CancelInvoke by name stops both. A negative delay counts as 0.
    detail::state().invokes.push_back({id(), std::string(name), std::move(fn),
                                       Time::timeAsDouble() + double(std::max(delay, 0.f)), 0.0, false,
                                       false});
}

void Component::InvokeRepeating(std::string_view name, std::function<void()> fn, float delay,
                                float interval) {
    if (!fn) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("InvokeRepeating \"" + std::string(name) + "\" on the inactive \"" + this->name() +
                     "\" is dropped");
        return;
    }
    // A negative interval becomes 0, which TickInvokes treats as once per tick.
    detail::state().invokes.push_back({id(), std::string(name), std::move(fn),
                                       Time::timeAsDouble() + double(std::max(delay, 0.f)),
                                       double(std::max(interval, 0.f)), true, false});
}

bool Component::IsInvoking(std::string_view name) const {
    for (const auto& e : detail::state().invokes)
        if (!e.dead && e.owner == id() && e.name == name) return true;
    return false;
}

bool Component::IsInvoking() const {
    for (const auto& e : detail::state().invokes)
        if (!e.dead && e.owner == id()) return true;
    return false;
}

void Component::CancelInvoke(std::string_view name) {
    for (auto& e : detail::state().invokes)
        if (e.owner == id() && e.name == name) e.dead = true;
}

void Component::CancelInvoke() {
    for (auto& e : detail::state().invokes)
        if (e.owner == id()) e.dead = true;
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!routine.valid()) return {};
    if (!isActiveAndEnabled()) {
        Log::Warning("StartCoroutine on the inactive \"" + name() + "\" is dropped");
        return {};
    }
    auto& s = detail::state();
    const std::uint32_t rid = s.nextRoutineId++;
    // Skips 0 when the counter wraps, so 0 is never handed out as an id.
    if (s.nextRoutineId == 0) s.nextRoutineId = 1;
    s.routines.push_back({id(), routine.release(), rid, false, false});
    // The body runs before this method returns, so a routine that never waits is already finished
    // and destroyed when the caller gets its id.
    detail::ResumeEntry(s.routines.size() - 1); // runs up to its first wait
    return {rid};
}

void Component::StopCoroutine(Coroutine routine) {
    if (!routine) return;
    for (auto& e : detail::state().routines)
        if (e.id == routine.id && e.owner == id() && !e.dead) detail::Kill(e);
}

void Component::StopAllCoroutines() {
    for (auto& e : detail::state().routines)
        if (e.owner == id() && !e.dead) detail::Kill(e);
}

} // namespace edgefall
