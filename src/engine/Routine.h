#pragma once
// Resumable routines as C++20 coroutines, run per component:
//
//     Routine Enemy::DeathSequence() {
//         co_await WaitForSeconds(1.5f);   // game time, scaled
//         co_await FlashTwice();           // a nested Routine runs to its end first
//         Destroy(gameObject());
//     }
//     StartCoroutine(DeathSequence());
//
// The routine frame is allocated once when the routine is created; waiting allocates nothing.
// Write routines as member or free functions, not as capturing lambdas (the lambda object would
// die before the routine does).
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace edgefall {

class Routine {
  public:
    enum class Wait : std::uint8_t { None, Frame, Seconds, RealSeconds, EndOfFrame, Until, Child };

    struct promise_type {
        Wait wait = Wait::None;
        int frame = 0;      // Frame / EndOfFrame: resume once frameCount >= frame
        double until = 0.0; // Seconds / RealSeconds: resume once the clock reaches it
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child{};
        std::coroutine_handle<promise_type> parent{};

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto parent = h.promise().parent;
                if (parent) {
                    parent.promise().child = {};
                    parent.promise().wait = Wait::None;
                    return parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception(); // logs; the routine ends

        // Frames are recycled by size, so a routine started in steady play allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_Handle) m_Handle.destroy();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_Handle) m_Handle.destroy();
    }

    bool valid() const { return bool(m_Handle); }
    bool done() const { return !m_Handle || m_Handle.done(); }
    Handle release() { return std::exchange(m_Handle, {}); }

    // co_await of a nested routine: it starts at once and the caller resumes when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().parent = parent;
            parent.promise().wait = Wait::Child;
            parent.promise().child = child;
            return child;
        }
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{m_Handle}; }
    NestedAwaiter operator co_await() & { return NestedAwaiter{m_Handle}; }

  private:
    Handle m_Handle{};
};

namespace detail {
int RoutineFrameTarget(bool endOfFrame); // the frame a wait of that kind resumes in
double RoutineClock(bool realtime);
} // namespace detail

// Resumes after at least `seconds` of game time (scaled), checked after Update.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::Seconds;
        h.promise().until = detail::RoutineClock(false) + double(seconds);
    }
    void await_resume() const noexcept {}
};

// As WaitForSeconds, on unscaled time.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::RealSeconds;
        h.promise().until = detail::RoutineClock(true) + double(seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after its Update.
struct WaitForFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::Frame;
        h.promise().frame = detail::RoutineFrameTarget(false);
    }
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame (after drawing), or of the next one when already there.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::EndOfFrame;
        h.promise().frame = detail::RoutineFrameTarget(true);
    }
    void await_resume() const noexcept {}
};

// Resumes after Update of the first frame in which pred() is true (no wait when already true).
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = Routine::Wait::Until;
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

} // namespace edgefall
