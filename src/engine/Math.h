/*
 * Supplies the engine's 3D vector, scalar helpers and 8-bit colour blending, all as stateless
 * value code in the header. Vec2, Color and RectF are aliases of the drawing layer's types, so
 * they pass between the two without conversion.
 */
#pragma once
// Small maths of the engine: 3D vectors for transforms, and the 2D/colour types shared with the
// drawing layer.
#include "engine/gfx/Types.h"

#include <algorithm>
#include <cmath>

namespace edgefall {

using Vec2 = gfx::Vec2;
using Color = gfx::Color;
using RectF = gfx::RectF;

struct Vec3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    // Left implicit so a Vec2 can be given where a Vec3 is expected, at z 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.f) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    // Compares floats exactly; computed values that should match may differ in the last bits.
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }

    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 One() { return {1.f, 1.f, 1.f}; }
    static constexpr Vec3 Zero() { return {0.f, 0.f, 0.f}; }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.f;
inline constexpr float RAD2DEG = 180.f / PI;
constexpr float Clamp01(float v) {
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline bool Approximately(float a, float b) {
    // The tolerance is absolute while a is within 1 of zero, then grows with a: at 1000 a
    // difference of about 0.01 still passes.
    return std::fabs(a - b) <= 1e-5f * std::max(1.f, std::fabs(a));
}
} // namespace Mathf

// Lerp of every channel, alpha included.
constexpr Color LerpColor(Color a, Color b, float t) {
    auto ch = [t](std::uint8_t x, std::uint8_t y) {
        const float v = float(x) + (float(y) - float(x)) * t;
        // The cast truncates, so adding 0.5 rounds to nearest: 0 to 255 at t 0.5 gives 128. The
        // clamp keeps a t outside 0 to 1 from leaving the byte range.
        return std::uint8_t(std::clamp(v + 0.5f, 0.f, 255.f));
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}
// Channel-wise product (tints).
constexpr Color MultiplyColor(Color a, Color b) {
    auto ch = [](std::uint8_t x, std::uint8_t y) {
        // Adding 127 rounds the division to nearest, so 255 leaves the other channel unchanged and
        // 128 times 128 gives 64.
        return std::uint8_t((unsigned(x) * unsigned(y) + 127u) / 255u);
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

} // namespace edgefall
