#pragma once
// Small value types of the drawing layer. Canvas coordinates: 720 x 1280 reference pixels,
// origin top-left, y down.
#include <algorithm>
#include <cstdint>

namespace edgefall::gfx {

inline constexpr int CANVAS_WIDTH = 720;
inline constexpr int CANVAS_HEIGHT = 1280;

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct RectF {
    float x = 0.f;
    float y = 0.f;
    float w = 0.f;
    float h = 0.f;

    constexpr float right() const { return x + w; }
    constexpr float bottom() const { return y + h; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr bool operator==(const RectF&) const = default;
};

// A size in whole pixels.
struct Size {
    int w = 0;
    int h = 0;
    constexpr bool operator==(const Size&) const = default;
};

struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    static constexpr Color Rgb(std::uint32_t rrggbb) {
        return {std::uint8_t(rrggbb >> 16), std::uint8_t(rrggbb >> 8), std::uint8_t(rrggbb), 255};
    }
    static constexpr Color Rgba(std::uint32_t rrggbbaa) {
        return {std::uint8_t(rrggbbaa >> 24), std::uint8_t(rrggbbaa >> 16), std::uint8_t(rrggbbaa >> 8),
                std::uint8_t(rrggbbaa)};
    }
    // Opacity groups multiply into the alpha.
    constexpr Color Faded(float opacity) const {
        const float o = std::clamp(opacity, 0.f, 1.f);
        return {r, g, b, std::uint8_t(float(a) * o + 0.5f)};
    }
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color WHITE{255, 255, 255, 255};
inline constexpr Color BLACK{0, 0, 0, 255};
inline constexpr Color TRANSPARENT{0, 0, 0, 0};
inline constexpr Color MAGENTA{255, 0, 255, 255};

// The keys the game reacts to; the platform maps its own codes to these. A game controller's
// buttons come as keys of their own (Pad...), its left stick as the d-pad's four.
enum class Key : unsigned char {
    Escape,
    Enter,
    Space,
    Tab,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    F11,
    F12,
    Shift, // either shift key, held for Shift+Tab
    PadA,
    PadB,
    PadX,
    PadY,
    PadLeftShoulder,
    PadRightShoulder,
    PadStart,
    PadBack,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    Count
};

} // namespace edgefall::gfx
