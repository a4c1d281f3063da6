#include "ui/ProgressBar.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/UIRect.h"

#include <algorithm>

namespace edgefall {
namespace {

UIRect* RectOf(Image* image) {
    return image ? image->GetComponent<UIRect>() : nullptr;
}

} // namespace

void ProgressBar::Start() {
    UIRect* rect = RectOf(m_Gauge);
    if (!rect) return;
    m_InitWidth = rect->sizeDelta.x;
    m_InitHeight = rect->sizeDelta.y;
    if (m_Value != m_Max) Resize();
}

void ProgressBar::value(int32_t v) {
    m_Value = std::min(v, m_Max);
    if (m_InitHeight != 0.f) Resize();
}

void ProgressBar::Resize() {
    UIRect* rect = RectOf(m_Gauge);
    if (!rect) return;
    // A bar with nothing to fill (max 0) is drawn full, as it is at its start when value = max.
    const float ratio = m_Max != 0 ? float(m_Value) / float(m_Max) : 1.f;
    rect->sizeDelta = {ratio * m_InitWidth, m_InitHeight};
}

} // namespace edgefall
