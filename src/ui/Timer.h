#pragma once
// A countdown drawn as a bar that empties frame by frame (the boss timer), on game time, with the
// whole seconds left written on it.
#include "engine/Component.h"
#include "engine/Routine.h"

#include <functional>

namespace edgefall {

class FillBar;
class Text;

class Timer final : public Component {
  public:
    static constexpr int BAR_SCALE = 1000;

    FillBar* m_ProgressBar = nullptr; // set by the builder
    Text* m_TimeText = nullptr;       // optional: the seconds left, as the time texts show them

    void Initialize(float seconds, float updateInterval);
    // Restarts from the full duration; finishCallback may be empty.
    void Play(std::function<void()> finishCallback);
    void Reset();
    // Stops the countdown; the bar keeps its value.
    void Stop();

    float currValue() const { return m_CurrValue; }
    float maxValue() const { return m_MaxValue; }
    float interval() const { return m_Interval; }

  private:
    Routine PlayInternal(std::function<void()> finishCallback);
    void SetBar(int value);
    void ShowTimeLeft();

    float m_CurrValue = 0.f;
    float m_MaxValue = 0.f;
    float m_Interval = 0.f;  // recorded only: the countdown moves every frame
    int m_ShownSeconds = -1; // the text is rewritten only when this changes
    Coroutine m_Countdown;
};

} // namespace edgefall
