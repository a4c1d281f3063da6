/*
 * Turns two integers into an image's fill amount; each setter redraws at once, so a fill assigned
 * later waits for the next set call.
 */
#include "engine/FillBar.h"

#include "engine/Image.h"

#include <algorithm>

namespace edgefall {

void FillBar::SetMaxValue(int max) {
    m_MaxValue = max;
    Refresh();
}

void FillBar::SetValue(int value) {
    m_Value = value;
    Refresh();
}

float FillBar::fraction() const {
    if (m_MaxValue <= 0) return 0.f;
    return std::clamp(float(m_Value) / float(m_MaxValue), 0.f, 1.f);
}

void FillBar::Refresh() {
    if (fill) fill->fillAmount = fraction();
}

} // namespace edgefall
