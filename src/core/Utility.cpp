/*
 * Decides chances by a random draw and lays out one to nine enemies in columns around their
 * parent's origin.
 */
#include "core/Utility.h"

#include "engine/Log.h"
#include "engine/Random.h"

namespace edgefall::Utility {

bool CheckProbability(float prob) {
    // A prob of 1 or more succeeds on each draw, a negative one on none, and 0 only when the draw
    // is exactly 0.
    return prob >= Random::Value();
}

std::vector<Vec3> GetEnemeisPositionForCount(int count) {
    switch (count) {
    case 1:
        return {{0, 0, 0}};
    case 2:
        return {{0, 1, 0}, {0, -1, 0}};
    case 3:
        return {{0, 0, 0}, {0, 1.75f, 0}, {0, -1.75f, 0}};
    case 4:
        return {{0.875f, 1, 0}, {0.875f, -1, 0}, {-0.875f, 1, 0}, {-0.875f, -1, 0}};
    case 5:
        // Columns stand 1.75 apart and rows 2 apart; the column of two sits half a row off the
        // column of three, at y 1 and -1.
        return {{0.875f, 0, 0}, {0.875f, 2, 0}, {0.875f, -2, 0}, {-0.875f, 1, 0}, {-0.875f, -1, 0}};
    case 6:
        return {{0.875f, 0, 0},  {0.875f, 2, 0},  {0.875f, -2, 0},
                {-0.875f, 0, 0}, {-0.875f, 2, 0}, {-0.875f, -2, 0}};
    case 7:
        return {{0, 0, 0},      {0, 2, 0},      {0, -2, 0},     {1.75f, 1, 0},
                {1.75f, -1, 0}, {-1.75f, 1, 0}, {-1.75f, -1, 0}};
    case 8:
        return {{0, 0, 0},     {0, 2, 0},      {0, -2, 0},     {1.75f, 0, 0},
                {1.75f, 2, 0}, {1.75f, -2, 0}, {-1.75f, 1, 0}, {-1.75f, -1, 0}};
    case 9:
        return {{0, 0, 0},      {0, 2, 0},      {0, -2, 0},     {1.75f, 0, 0},  {1.75f, 2, 0},
                {1.75f, -2, 0}, {-1.75f, 0, 0}, {-1.75f, 2, 0}, {-1.75f, -2, 0}};
    default:
        Log::Error("EnemyController::GetEnemiesPositionForCount - 잘못된 count 값이 입력됐음.");
        return {};
    }
}

} // namespace edgefall::Utility
