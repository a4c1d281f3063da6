#pragma once
// The probability test of the battle code and the formation of enemies on the field.
#include "engine/Math.h"

#include <vector>

namespace edgefall::Utility {

// Draws r uniformly in [0, 1] (both ends possible) and succeeds when prob >= r.
bool CheckProbability(float prob);
// Local positions under the enemies' parent for 1 to 9 enemies; any other count logs an error
// and gives an empty list.
std::vector<Vec3> GetEnemeisPositionForCount(int count);

} // namespace edgefall::Utility
