#pragma once
// The arithmetic of stage progression, apart from the objects that show it, so the flow's
// decisions can be checked without a scene.
#include <cstdint>
#include <string>
#include <string_view>

namespace edgefall::StageRules {

inline constexpr int32_t BOSS_STAGE_IDX = 9;
// Major index of the endless stage played once every authored stage is cleared.
inline constexpr int32_t ENDLESS_MAJOR_IDX = 99;
inline constexpr int32_t REBIRTH_STEP = 10;
// Every fifth major stage opens with a fade and a new background.
inline constexpr int32_t FADED_MAJOR_PERIOD = 5;

// "STAGE {major+1}-{minor+1}", or "CHAOS" past the authored stages.
std::string StageTitle(int32_t major, int32_t minor, int32_t stageCount);

// A boss stage is never resumed directly: the saved minor 9 plays the stage before it.
inline int32_t ResumeMinor(int32_t savedMinor) {
    return savedMinor == BOSS_STAGE_IDX ? BOSS_STAGE_IDX - 1 : savedMinor;
}

inline int32_t RebirthMajor(int32_t major) {
    return major - REBIRTH_STEP < 0 ? 0 : major - REBIRTH_STEP;
}

// The stage number (1-based) the rebirth offer leads to.
inline int32_t RebirthStageNumber(int32_t major) {
    return RebirthMajor(major) + 1;
}

inline bool IsFadedMajor(int32_t major) {
    return major % FADED_MAJOR_PERIOD == 0;
}

// Where a major-stage load lands, and the toast it shows ("" for none).
struct MajorTarget {
    int32_t major = 0;
    std::string_view toastKey;
};

// requested: the major asked for; current: the major on the field; notClearedIdx: the first
// stage row not yet cleared (only read when the table has grown past an endless run).
MajorTarget ResolveMajor(int32_t requested, int32_t current, int32_t stageCount, int32_t notClearedIdx);

} // namespace edgefall::StageRules
