#pragma once
// The standard Penner easing curves.
#include <optional>
#include <string_view>

namespace edgefall {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;
inline constexpr float BACK_OVERSHOOT = 1.70158f;

// t in [0, 1]; 0 maps to 0 and 1 to 1 (Back and Elastic leave the range in between).
float EaseValue(Ease ease, float t);
// "OutQuad" -> Ease::OutQuad; unknown names give nullopt.
std::optional<Ease> TryEaseFromName(std::string_view name);
// Unknown names log an error and give the default ease.
Ease EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

} // namespace edgefall
