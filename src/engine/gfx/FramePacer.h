#pragma once
// The window's frame schedule: frame n starts at anchor + n / fps. Sleeping to a deadline
// always wakes a little late; measured from the wake-up, those lateness add up (a 1/60 s wait
// after each frame start gives about 59.5 frames a second), while a fixed schedule absorbs them.
// A loop far behind (a stall, a dragged window) starts the schedule again from now instead of
// racing through the frames it missed.
#include <chrono>
#include <cstdint>

namespace edgefall::gfx {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // How late a frame may start before the schedule starts over.
    static constexpr std::chrono::milliseconds MAX_BEHIND{100};

    // When the next frame should start, for a frame just finished at now. fps <= 0: at once.
    Clock::time_point Next(Clock::time_point now, int fps) {
        if (fps <= 0) {
            m_Fps = 0;
            return now;
        }
        ++m_Count;
        Clock::time_point deadline = At(m_Count, fps);
        if (fps != m_Fps || now > deadline + MAX_BEHIND) {
            m_Fps = fps;
            m_Anchor = now;
            m_Count = 1;
            deadline = At(1, fps);
        }
        return deadline;
    }

  private:
    Clock::time_point At(std::int64_t n, int fps) const {
        // From the anchor each time, so no rounding of 1/fps accumulates.
        return m_Anchor +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(n) / fps));
    }

    Clock::time_point m_Anchor{};
    std::int64_t m_Count = 0;
    int m_Fps = 0;
};

} // namespace edgefall::gfx
