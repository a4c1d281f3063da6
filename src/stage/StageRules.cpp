/*
 * Names a stage for display and settles which major stage a load lands on.
 */
#include "stage/StageRules.h"

#include <fmt/format.h>

namespace edgefall::StageRules {

std::string StageTitle(int32_t major, int32_t minor, int32_t stageCount) {
    if (major >= stageCount) return "CHAOS";
    return fmt::format("STAGE {0}-{1}", major + 1, minor + 1);
}

MajorTarget ResolveMajor(int32_t requested, int32_t current, int32_t stageCount, int32_t notClearedIdx) {
    // With 50 rows, a request for 49 already goes endless; 48 is the highest kept.
    if (requested >= stageCount - 1) return {ENDLESS_MAJOR_IDX, "TOAST_CLEAR_ALL_STAGE"};
    if (current == ENDLESS_MAJOR_IDX) return {notClearedIdx, "TOAST_UPDATE_NEW_STAGE"};
    return {requested, {}};
}

} // namespace edgefall::StageRules
