#include "engine/ScrollView.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/UIRect.h"

#include <algorithm>
#include <cmath>

namespace edgefall {
namespace {

// How hard the band pulls: a drag of a whole viewport past an end shows about a third of it.
constexpr float BAND = 0.55f;
// Below these a fling has ended and a bounce has settled.
constexpr float REST_SPEED = 1.f;
constexpr float REST_DISTANCE = 0.5f;

// A critically damped spring toward target taking about smoothTime; never overshoots it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = 0.f;
    }
    return out;
}

} // namespace

void ScrollView::Awake() {
    Apply();
}

void ScrollView::OnDisable() {
    // Frozen where it stands, but never left past an end.
    m_Dragging = false;
    m_Velocity = 0.f;
    m_Offset = std::clamp(m_Offset, 0.f, maxScrollOffset());
    Apply();
}

float ScrollView::maxScrollOffset() const {
    return std::max(0.f, contentHeight - viewportHeight());
}

float ScrollView::viewportHeight() const {
    const UIRect* rect = transform().uiRect();
    return rect ? rect->size().y : 0.f;
}

void ScrollView::SetScrollOffset(float offset) {
    m_Offset = std::clamp(offset, 0.f, maxScrollOffset());
    m_Velocity = 0.f;
    m_PrevOffset = m_Offset;
    if (m_Dragging) { // the drag goes on from here
        m_DragStartOffset = m_Offset;
        m_DragStartPointer = m_LastPointer;
    }
    Apply();
}

void ScrollView::StopMovement() {
    m_Velocity = 0.f;
}

float ScrollView::RubberBand(float raw) const {
    const float max = maxScrollOffset(), vh = viewportHeight();
    if (vh <= 0.f) return std::clamp(raw, 0.f, max);
    auto band = [vh](float past) { return (1.f - 1.f / (past * BAND / vh + 1.f)) * vh; };
    if (raw < 0.f) return -band(-raw);
    if (raw > max) return max + band(raw - max);
    return raw;
}

float ScrollView::Unband(float shown) const {
    const float max = maxScrollOffset(), vh = viewportHeight();
    if (vh <= 0.f) return shown;
    auto unband = [vh](float past) {
        const float u = std::min(past / vh, 0.99f);
        return vh / BAND * (1.f / (1.f - u) - 1.f);
    };
    if (shown < 0.f) return -unband(-shown);
    if (shown > max) return max + unband(shown - max);
    return shown;
}

void ScrollView::Update() {
    // Interface time: a list still flings over a paused or slowed game.
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0.f) return;
    if (m_Dragging) {
        // The speed the finger gives, smoothed over a few frames so one jerk does not fling.
        const float now = (m_Offset - m_PrevOffset) / dt;
        m_Velocity += (now - m_Velocity) * (1.f - std::exp(-dt * 10.f));
        m_PrevOffset = m_Offset;
        return;
    }
    const float max = maxScrollOffset();
    const float end = std::clamp(m_Offset, 0.f, max);
    if (m_Offset != end) {
        m_Offset = SmoothDamp(m_Offset, end, m_Velocity, elasticity, dt);
        if (std::fabs(m_Offset - end) < REST_DISTANCE && std::fabs(m_Velocity) < 10.f * REST_SPEED) {
            m_Offset = end;
            m_Velocity = 0.f;
        }
    } else if (m_Velocity != 0.f) {
        // Exact decay over the frame, so the distance flown does not depend on the frame rate.
        const float k = std::log(std::clamp(decelerationRate, 1e-6f, 0.999999f));
        const float v = m_Velocity * std::exp(k * dt);
        m_Offset += (v - m_Velocity) / k;
        m_Velocity = std::fabs(v) < REST_SPEED ? 0.f : v;
    } else {
        return;
    }
    m_PrevOffset = m_Offset;
    Apply();
}

void ScrollView::OnPointerDown(const PointerEvent&) {
    if (!isActiveAndEnabled()) return;
    // A finger on a flinging list stops it; a bounce goes on settling.
    if (m_Offset >= 0.f && m_Offset <= maxScrollOffset()) m_Velocity = 0.f;
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    if (!isActiveAndEnabled()) return;
    m_Dragging = true;
    m_Velocity = 0.f;
    m_DragStartOffset = Unband(m_Offset);
    m_DragStartPointer = m_LastPointer = e.position.y;
    m_PrevOffset = m_Offset;
}

void ScrollView::OnDrag(const PointerEvent& e) {
    if (!m_Dragging) return; // moves within the threshold, before the press was taken over
    m_LastPointer = e.position.y;
    m_Offset = RubberBand(m_DragStartOffset + (m_DragStartPointer - e.position.y));
    Apply();
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    m_Dragging = false; // the speed it had flings on
}

void ScrollView::OnScroll(const PointerEvent& e) {
    if (!isActiveAndEnabled() || m_Dragging) return;
    m_Offset = std::clamp(m_Offset - e.scrollDelta.y * wheelStep, 0.f, maxScrollOffset());
    m_Velocity = 0.f;
    m_PrevOffset = m_Offset;
    Apply();
}

void ScrollView::Apply() {
    if (!content) return;
    if (!m_HaveRest) {
        m_ContentRest = content->localPosition();
        m_HaveRest = true;
    }
    content->SetLocalPosition({m_ContentRest.x, m_ContentRest.y - m_Offset, m_ContentRest.z});
}

} // namespace edgefall
