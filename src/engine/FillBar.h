#pragma once
// A determinate bar with integer values, drawn by a fill Image (fillAmount = value / maxValue).
// (The game's own ProgressBar widget, which resizes its fill, lives in ui/.)
#include "engine/Component.h"

namespace edgefall {

class Image;

class FillBar final : public Component {
  public:
    Image* fill = nullptr; // set by the builder; its fillMethod should be Horizontal or similar

    int maxValue() const { return m_MaxValue; }
    int value() const { return m_Value; }
    void SetMaxValue(int max);
    void SetValue(int value); // clamped to 0..maxValue for the drawing; the value is kept as given
    float fraction() const;

  private:
    void Refresh();
    int m_MaxValue = 100;
    int m_Value = 0;
};

} // namespace edgefall
