#pragma once
// The fever gauge: every touch action charges it a little, it drains on its own, and filling it
// starts fever mode, which lasts until the faster fever drain has emptied it again.
#include "engine/Component.h"
#include "engine/Tween.h"

#include <string>
#include <string_view>

namespace edgefall {

class FillBar;
class Image;
class EventParam;

class FeverGauge final : public Component {
  public:
    static constexpr float CHARGE_PER_TOUCH = 0.015f;
    static constexpr float DRAIN_PER_SECOND = 0.05f;
    static constexpr float FEVER_DRAIN_PER_SECOND = 0.06666667f;
    static constexpr float PULSE_SCALE_A = 0.94371945f;
    static constexpr float PULSE_SCALE_B = 0.8579267f;
    static constexpr float PULSE_HALF = 0.7f;
    // The bar shows the fraction in thousandths.
    static constexpr int BAR_RESOLUTION = 1000;

    // Inspector fields.
    FillBar* m_ProgressBar = nullptr;
    Image* m_Icon = nullptr;
    std::string m_InactiveSprite;
    std::string m_ActiveSprite;

    // Creation: listens to the charge event, icon inactive.
    void Awake() override;
    void Start() override;
    // Every frame: drains, and ends fever mode once empty.
    void Update() override;
    void OnDestroy() override;

    // The fraction, 0 (empty) to 1 (full).
    float value() const { return m_Value; }
    // Shows v; the bar (and the value kept) stays within 0..1.
    void SetValue(float v);
    bool isFeverMode() const { return m_IsFeverMode; }
    bool isPulsing() const { return m_FeverIconSeq.IsActive(); }

  private:
    void OnEvent(std::string_view id, const EventParam& param);
    void Charge();
    void StartPulse();
    void StopPulse();

    float m_Value = 0.f;
    bool m_IsFeverMode = false;
    Sequence m_FeverIconSeq;
};

} // namespace edgefall
