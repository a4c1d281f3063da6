#pragma once
// A countdown text in tenths of a second, shown as minutes and seconds (hours dropped). Used by
// boost timers, skill buttons and other cool-downs.
#include "engine/Component.h"

#include <cstdint>
#include <functional>
#include <string>

namespace edgefall {

class Text;

class TimeText final : public Component {
  public:
    Text* m_Text = nullptr; // set by the builder; defaults to the Text on this object

    void Initialize(int32_t second);
    void Initialize(int32_t minute, int32_t second);
    void Initialize(int32_t hour, int32_t minute, int32_t second);
    // Milliseconds, truncated to whole tenths. A negative or unreadable span is none.
    void Initialize(double ms);
    // finishCallback must not be empty. A second call only replaces the callback.
    void StartTimer(std::function<void()> finishCallback);
    // Hides the text and stops the tick; the time left is kept.
    void Stop();

    int64_t totalTime() const { return m_TotalTime; }
    int64_t currTime() const { return m_CurrTime; }

    // Creation: falls back to the Text on this object.
    void Awake() override;

    // "mm:ss" of a span, hours dropped (3,725 s shows 02:05); the boss timer shows its seconds so.
    static std::string Format(int64_t totalSeconds);

  private:
    void InitializeTenths(int64_t tenths);
    void TickTimer();
    void AssignTimeText(int64_t totalSeconds);
    void SetVisible(bool visible);

    // Tenths of a second, 64-bit: ten years of them overflow 32 bits.
    int64_t m_TotalTime = 0;
    int64_t m_CurrTime = 0;
    std::function<void()> m_FinishCallback;
};

} // namespace edgefall
