/*
 * Checks the stage rules with plain numbers, without a scene or saved data: titles, the resume
 * point, rebirth targets, the resolving of a requested major stage, and which majors fade. Indices
 * count from zero, while titles and stage numbers shown to the player count from one.
 */
#include "stage/StageRules.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

TEST(StageRules, TitleCountsFromOneAndTurnsToChaosPastTheTable) {
    EXPECT_EQ(StageRules::StageTitle(0, 0, 50), "STAGE 1-1");
    EXPECT_EQ(StageRules::StageTitle(4, 9, 50), "STAGE 5-10");
    EXPECT_EQ(StageRules::StageTitle(49, 3, 50), "STAGE 50-4");
    // Index 49 is the last of 50 rows; 50 is the first one past them.
    EXPECT_EQ(StageRules::StageTitle(50, 0, 50), "CHAOS");
    EXPECT_EQ(StageRules::StageTitle(StageRules::ENDLESS_MAJOR_IDX, 5, 50), "CHAOS");
}

TEST(StageRules, SavedBossStageResumesOneStageEarlier) {
    EXPECT_EQ(StageRules::ResumeMinor(9), 8);
    EXPECT_EQ(StageRules::ResumeMinor(8), 8);
    EXPECT_EQ(StageRules::ResumeMinor(0), 0);
}

TEST(StageRules, RebirthGoesTenMajorStagesBackNotBelowZero) {
    struct Case {
        int major, expected, stageNumber;
    };
    // Major 25 goes back to index 15, shown as stage 16; 7 and 0 would fall below zero and stop at
    // 0.
    for (Case c : {Case{7, 0, 1}, Case{10, 0, 1}, Case{25, 15, 16}, Case{0, 0, 1}}) {
        EXPECT_EQ(StageRules::RebirthMajor(c.major), c.expected) << c.major;
        EXPECT_EQ(StageRules::RebirthStageNumber(c.major), c.stageNumber) << c.major;
    }
}

TEST(StageRules, MajorLoadResolvesEndlessAndGrownTables) {
    // Beating the boss of major 48 out of 50 rows asks for 49, the last row: endless from then on.
    auto last = StageRules::ResolveMajor(49, 48, 50, 49);
    EXPECT_EQ(last.major, StageRules::ENDLESS_MAJOR_IDX);
    EXPECT_EQ(last.toastKey, "TOAST_CLEAR_ALL_STAGE");
    // An endless run whose table grew goes back to the first stage not cleared.
    auto grown = StageRules::ResolveMajor(40, StageRules::ENDLESS_MAJOR_IDX, 60, 50);
    // The requested 40 is ignored; the result is the last argument, the first stage not cleared.
    EXPECT_EQ(grown.major, 50);
    EXPECT_EQ(grown.toastKey, "TOAST_UPDATE_NEW_STAGE");
    auto plain = StageRules::ResolveMajor(5, 4, 50, 0);
    EXPECT_EQ(plain.major, 5);
    EXPECT_TRUE(plain.toastKey.empty());
}

// Multiples of five fade, and zero counts as one of them.
TEST(StageRules, EveryFifthMajorFades) {
    EXPECT_TRUE(StageRules::IsFadedMajor(0));
    EXPECT_TRUE(StageRules::IsFadedMajor(5));
    EXPECT_FALSE(StageRules::IsFadedMajor(6));
    EXPECT_FALSE(StageRules::IsFadedMajor(4));
}

} // namespace
} // namespace edgefall
