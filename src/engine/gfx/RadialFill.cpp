/*
 * Turns a fill into geometry for solid rectangles. DrawFilledRect cuts linear fills down to a
 * smaller rectangle and hands partial radial ones to RadialOutline, whose edge points it joins to
 * the centre as a triangle fan. The vertex, index and outline buffers are members reused by each
 * call, so one renderer cannot run two such calls at once.
 */
#include "engine/gfx/RadialFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace edgefall::gfx {
namespace {

// Angles of the radial fill are clockwise on screen from twelve o'clock.
Vec2 Direction(float degrees) {
    // Screen y grows downwards, so the cosine is negated: 0 degrees gives (0, -1), up, and 90
    // gives about (1, 0), right.
    const float r = degrees * std::numbers::pi_v<float> / 180.f;
    return {std::sin(r), -std::cos(r)};
}

float OriginAngle(int origin) {
    switch (origin) {
    case 1:
        return 90.f; // right
    case 2:
        return 0.f; // top
    case 3:
        return 270.f; // left
    default:
        return 180.f; // bottom
    }
}

} // namespace

void RadialOutline(float w, float h, const Fill& fill, float amount, std::vector<Vec2>& out) {
    const float hw = w * 0.5f, hh = h * 0.5f;
    const float start = OriginAngle(fill.origin);
    const float sweep = std::clamp(amount, 0.f, 1.f) * 360.f;
    const float sign = fill.clockwise ? 1.f : -1.f;
    // Stretches the direction until it meets the nearer pair of sides. In a 200 x 100 rectangle,
    // 90 degrees gives t = 100 and the point (100, 0); 1e30 rules out sides parallel to the ray.
    auto edgePoint = [&](float deg) {
        const Vec2 d = Direction(deg);
        const float tx = d.x != 0.f ? hw / std::fabs(d.x) : 1e30f;
        const float ty = d.y != 0.f ? hh / std::fabs(d.y) : 1e30f;
        const float t = std::min(tx, ty);
        // Clamped: rounding may step a hair outside, and SDL refuses texture coordinates outside 0..1.
        return Vec2{std::clamp(d.x * t, -hw, hw), std::clamp(d.y * t, -hh, hh)};
    };
    // Measured from the vertical, hence half width first. A square gives 45, so its corners lie at
    // 45, 135, 225 and 315 degrees.
    const float cornerDeg = std::atan2(hw, hh) * 180.f / std::numbers::pi_v<float>;
    const float corners[4] = {cornerDeg, 180.f - cornerDeg, 180.f + cornerDeg, 360.f - cornerDeg};
    float rel[4];
    int order[4] = {0, 1, 2, 3};
    // Degrees swept before each corner is reached; 720 keeps fmod's input positive. From 180
    // clockwise, the corner at 45 gives -135 + 720 = 585, so 225.
    for (int i = 0; i < 4; ++i)
        rel[i] = std::fmod((corners[i] - start) * sign + 720.f, 360.f);
    std::sort(order, order + 4, [&](int a, int b) { return rel[a] < rel[b]; });

    out.clear();
    out.push_back(edgePoint(start));
    // Strict bounds, because a corner exactly at the start or end is already added as an end
    // point.
    for (int i : order)
        if (rel[i] > 0.f && rel[i] < sweep) out.push_back(edgePoint(corners[i]));
    out.push_back(edgePoint(start + sign * sweep));
}

void Renderer::DrawFilledRect(const RectF& rect, Color color, const Fill& fill, float rotationDeg,
                              Vec2 pivot) {
    if (color.a == 0 || rect.w <= 0.f || rect.h <= 0.f) return;
    const float amount = fill.method == FillMethod::None ? 1.f : std::clamp(fill.amount, 0.f, 1.f);
    if (amount <= 0.f) return;
    // Taken from the whole rectangle, so a partial fill turns about the same point as a full one.
    const Vec2 about{rect.x + pivot.x * rect.w, rect.y + pivot.y * rect.h};
    const float rad = rotationDeg * std::numbers::pi_v<float> / 180.f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    auto turned = [&](Vec2 p) {
        const Vec2 d = p - about;
        return Vec2{about.x + d.x * cs - d.y * sn, about.y + d.x * sn + d.y * cs};
    };
    m_FillVerts.clear();
    m_FillIndices.clear();
    if (fill.method == FillMethod::Radial360 && amount < 1.f) {
        RadialOutline(rect.w, rect.h, fill, amount, m_FillOutline);
        const Vec2 centre = rect.center();
        m_FillVerts.push_back({turned(centre), color});
        for (const Vec2& p : m_FillOutline)
            m_FillVerts.push_back({turned(centre + p), color});
        // A quarter sweep of a square from the top has three outline points, so two triangles: 0,
        // 1, 2 and 0, 2, 3.
        for (int i = 1; i + 1 < int(m_FillVerts.size()); ++i)
            m_FillIndices.insert(m_FillIndices.end(), {0, i, i + 1});
        DrawPolygon(m_FillVerts, m_FillIndices);
        return;
    }
    RectF part = rect;
    if (fill.method == FillMethod::Horizontal) {
        part.w = rect.w * amount;
        // Keeps the right edge in place: x = 10, w = 100 and amount 0.25 give w = 25 at x = 85.
        if (fill.origin == 1) part.x = rect.right() - part.w;
    } else if (fill.method == FillMethod::Vertical) {
        part.h = rect.h * amount;
        if (fill.origin != 1) part.y = rect.bottom() - part.h; // from the bottom
    }
    if (rotationDeg == 0.f) {
        DrawRect(part, color);
        return;
    }
    for (const Vec2 p : {Vec2{part.x, part.y}, Vec2{part.right(), part.y}, Vec2{part.right(), part.bottom()},
                         Vec2{part.x, part.bottom()}})
        m_FillVerts.push_back({turned(p), color});
    m_FillIndices.insert(m_FillIndices.end(), {0, 1, 2, 0, 2, 3});
    DrawPolygon(m_FillVerts, m_FillIndices);
}

} // namespace edgefall::gfx
