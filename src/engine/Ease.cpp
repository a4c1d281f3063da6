/*
 * Turns linear progress into shaped progress, and maps curve names to enum values and back.
 * EaseValue settles the two ends itself and then picks a formula; the power and bounce families go
 * through small helpers, the others are written out in the switch. The lookups in both directions
 * scan the same NAMES table. Nothing is kept between calls.
 */
#include "engine/Ease.h"

#include "engine/Log.h"

#include <array>
#include <cmath>
#include <string>

namespace edgefall {
namespace {

constexpr float PI = 3.14159265358979323846f;

// Four parabolas of the same curvature, each meeting the next at height 1. The first reaches 1 at
// t = 1/2.75; the second dips to 0.75 at 1.5/2.75 and is back at 1 at 2/2.75; the later dips reach
// 0.9375 and 0.984375.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1.f / d1) return n1 * t * t;
    if (t < 2.f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

float InPow(float t, int p) {
    return std::pow(t, float(p));
}
float OutPow(float t, int p) {
    return 1.f - std::pow(1.f - t, float(p));
}
// Each half is the In or Out curve at half size, meeting at 0.5: with p = 2, t = 0.25 gives 2 *
// 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOutPow(float t, int p) {
    return t < 0.5f ? std::pow(2.f, float(p - 1)) * std::pow(t, float(p))
                    : 1.f - std::pow(-2.f * t + 2.f, float(p)) / 2.f;
}

struct Named {
    Ease ease;
    std::string_view name;
};

// An enumerator left out here cannot be parsed and prints as "Linear"; the array size must grow
// with the enum.
constexpr std::array<Named, 31> NAMES{{
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

} // namespace

float EaseValue(Ease ease, float t) {
    // The ends are returned exactly, since some formulas miss them: InExpo at 0 would give 2^-10,
    // about 0.001. This also keeps the Circ square roots off negative numbers.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    constexpr float c1 = BACK_OVERSHOOT;
    constexpr float c2 = c1 * 1.525f;
    // c3 - c1 is 1, so InBack ends on 1; at t = 0.5 it gives about -0.088, below the start.
    constexpr float c3 = c1 + 1.f;
    // These set the sine periods: with c4 one swing takes 0.3 of t, with c5 0.225.
    constexpr float c4 = 2.f * PI / 3.f;
    constexpr float c5 = 2.f * PI / 4.5f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.f - std::cos(t * PI / 2.f);
    case Ease::OutSine:
        return std::sin(t * PI / 2.f);
    case Ease::InOutSine:
        return -(std::cos(PI * t) - 1.f) / 2.f;
    case Ease::InQuad:
        return InPow(t, 2);
    case Ease::OutQuad:
        return OutPow(t, 2);
    case Ease::InOutQuad:
        return InOutPow(t, 2);
    case Ease::InCubic:
        return InPow(t, 3);
    case Ease::OutCubic:
        return OutPow(t, 3);
    case Ease::InOutCubic:
        return InOutPow(t, 3);
    case Ease::InQuart:
        return InPow(t, 4);
    case Ease::OutQuart:
        return OutPow(t, 4);
    case Ease::InOutQuart:
        return InOutPow(t, 4);
    case Ease::InQuint:
        return InPow(t, 5);
    case Ease::OutQuint:
        return OutPow(t, 5);
    case Ease::InOutQuint:
        return InOutPow(t, 5);
    case Ease::InExpo:
        return std::pow(2.f, 10.f * t - 10.f);
    case Ease::OutExpo:
        return 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f
                        : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
    case Ease::InCirc:
        return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                        : (std::sqrt(1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f)) + 1.f) / 2.f;
    case Ease::InBack:
        return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
        return 1.f + c3 * std::pow(t - 1.f, 3.f) + c1 * std::pow(t - 1.f, 2.f);
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2.f * t, 2.f) * ((c2 + 1.f) * 2.f * t - c2)) / 2.f
                        : (std::pow(2.f * t - 2.f, 2.f) * ((c2 + 1.f) * (t * 2.f - 2.f) + c2) + 2.f) / 2.f;
    case Ease::InElastic:
        return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * c4);
    case Ease::OutElastic:
        return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * c4) + 1.f;
    case Ease::InOutElastic:
        return t < 0.5f ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * c5)) / 2.f
                        : (std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * c5)) / 2.f + 1.f;
    case Ease::InBounce:
        // The Out curve turned around in both t and value, so the small bounces come first.
        return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
    }
    // Reached only by a value outside the enumerators, which plays as linear.
    return t;
}

std::optional<Ease> TryEaseFromName(std::string_view name) {
    // Exact match, case included: "outquad" finds nothing.
    for (const auto& n : NAMES)
        if (n.name == name) return n.ease;
    return std::nullopt;
}

Ease EaseFromName(std::string_view name) {
    if (auto e = TryEaseFromName(name)) return *e;
    // The text names OutQuad itself, so it must change along with DEFAULT_EASE.
    Log::Error("EaseFromName: unknown ease \"" + std::string(name) + "\", using OutQuad");
    return DEFAULT_EASE;
}

std::string_view EaseName(Ease ease) {
    for (const auto& n : NAMES)
        if (n.ease == ease) return n.name;
    return "Linear";
}

} // namespace edgefall
