#pragma once
// Reward presentation: a burst of icons that scatter and fly to a counter, and the count-up of
// a shown total. The credit comes 1.5 s after the burst, whatever the icon count.
#include "core/BigInteger.h"
#include "engine/Math.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace edgefall {

class Text;
class Transform;
struct Prefab;

namespace ShopUtil {

inline constexpr float SPREAD_RADIUS = 300.f; // in the root's local units
inline constexpr float DEG_TO_RAD = 0.017453292f;
inline constexpr float FADE_IN = 0.3f;
inline constexpr float SCATTER = 0.3f;
inline constexpr float WAIT_MIN = 0.5f;
inline constexpr float WAIT_MAX = 1.f;
inline constexpr float FLY = 0.7f;
inline constexpr float LINGER = 1.f;
inline constexpr float CREDIT_DELAY = 1.5f;
inline constexpr int32_t COUNT_FRAMES = 60;

// start: a battle-field (world) position, seen through the main camera (the canvas position
// itself when there is no camera); the world origin is the middle of the screen. The icons then
// scatter within SPREAD_RADIUS of the root's middle; end: a canvas position (a status-bar counter).
// Icons come from the scene's object pool and go back to it after the flight.
void SpreadIcons(int32_t count, const Prefab* iconTemplate, Transform* root, Vec3 start, Vec3 end,
                 std::function<void()> increaseCallback);
// The same flight, crediting by broadcasting creditEvent (an EventId constant) with amount. The
// amount waits in a reused slot, so a burst in steady play allocates nothing.
void SpreadIcons(int32_t count, const Prefab* iconTemplate, Transform* root, Vec3 start, Vec3 end,
                 std::string_view creditEvent, const BigInteger& amount);

// Canvas position of a world point through the main camera (unchanged without a camera).
Vec3 WorldToCanvas(Vec3 world);

// Counts the text up from prev to target, about 60 frames for any amount of 60 or more, one
// frame per unit below; finishAction runs on the step after the last number.
Routine PointCounterUp(BigInteger prevValue, BigInteger targetValue, Text* target,
                       std::function<void()> finishAction);

} // namespace ShopUtil

} // namespace edgefall
