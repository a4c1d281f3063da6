#pragma once
// The one seeded generator of the game. Every random draw of the game goes through it, so a run
// is repeated exactly by its seed. Ranges include both ends, for integers and floats alike.
#include <cstdint>

namespace edgefall::Random {

void Seed(uint64_t seed);
uint64_t NextU64();
int Range(int minInclusive, int maxInclusive);
float Range(float minInclusive, float maxInclusive);
// Uniform in [0, 1], both ends possible.
float Value();

} // namespace edgefall::Random
