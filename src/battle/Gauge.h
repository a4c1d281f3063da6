#pragma once
// A bar of 0..1000 with an abbreviated number beside it: enemy health and sword durability.
// The value it stands for is a double; the bar keeps whole thousandths of it.
#include "engine/Component.h"
#include "engine/Routine.h"

#include <functional>

namespace edgefall {

class FillBar;
class Text;

class Gauge final : public Component {
  public:
    static constexpr int BAR_MAX = 1000;

    // Inspector fields, set by the builder.
    FillBar* m_Bar = nullptr;
    Text* m_Text = nullptr;

    double maxValue() const { return m_MaxValue; }
    // Bar maximum 1000, text shows v.
    void SetMaxValue(double v);
    double progressValue() const { return m_ProgressValue; }
    // Bar value = ceiling(v / max * 1000), text shows v.
    void SetProgressValue(double v);
    // The bar value, 0..1000.
    int gaugeValue() const { return m_BarValue; }

    // Full again: progress = max, bar 1000 of 1000.
    void Reset();
    // Moves the bar by whole thousandths of v, then derives the progress from the bar.
    void AddValue(double v);
    // Lowers the progress by v and derives the bar from it.
    void UseValue(double v);
    // Fills the bar over about `duration` seconds, a truncated step per frame; then Reset() and
    // finishCallback. A refill already running is replaced.
    void Refill(float duration, std::function<void(double)> progressCallback,
                std::function<void()> finishCallback);
    // Ends a running refill where it stands (no finish callback). Prefer this over
    // StopAllCoroutines, which leaves isRefilling() set.
    void StopRefill();
    bool isRefilling() const { return m_Refilling; }

    // The text the number shows (for tests and the debug panel).
    const char* textValue() const;

    // Creation: pushes the initial full bar to the widgets.
    void Awake() override;
    void OnDestroy() override;
    // Leaving the hierarchy stops a refill (the engine stops the routine with it).
    void OnDisable() override;

  private:
    Routine RefillRoutine(float duration, std::function<void(double)> progressCallback,
                          std::function<void()> finishCallback);
    int BarFor(double value) const;
    void SetBar(int value);
    void ShowNumber(double value);

    double m_MaxValue = 0.0;
    double m_ProgressValue = 0.0;
    int m_BarValue = BAR_MAX;
    double m_ShownValue = 0.0; // written again on a notation change
    Coroutine m_Refill;
    bool m_Refilling = false;
};

} // namespace edgefall
