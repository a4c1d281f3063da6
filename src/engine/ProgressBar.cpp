/*
 * Turns an integer value and maximum into an image's fill amount, recomputed on each set; a
 * maximum of 0 or less gives an empty bar.
 */
#include "engine/ProgressBar.h"

#include "engine/Image.h"

#include <algorithm>

namespace edgefall {

void ProgressBar::SetMaxValue(int max) {
    m_MaxValue = max;
    Refresh();
}

void ProgressBar::SetValue(int value) {
    m_Value = value;
    Refresh();
}

float ProgressBar::fraction() const {
    if (m_MaxValue <= 0) return 0.f;
    return std::clamp(float(m_Value) / float(m_MaxValue), 0.f, 1.f);
}

void ProgressBar::Refresh() {
    if (fill) fill->fillAmount = fraction();
}

} // namespace edgefall
