/*
 * Checks the enemy positions given for a count, both ends of the probability check, and how a
 * stored setting takes over from the default.
 */
#include "core/Utility.h"
#include "core/StaticParams.h"
#include "engine/Log.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

using namespace edgefall;

TEST(Utility, FormationTableForEveryCount) {
    for (int count = 1; count <= 9; ++count) {
        const auto p = Utility::GetEnemeisPositionForCount(count);
        // Stops the test on a wrong size, so five[3] and eight[6] below stay in range.
        ASSERT_EQ(p.size(), size_t(count));
        for (const auto& v : p)
            EXPECT_EQ(v.z, 0.f);
    }
    const auto five = Utility::GetEnemeisPositionForCount(5);
    EXPECT_EQ(five[3], Vec3(-0.875f, 1.f, 0.f));
    const auto eight = Utility::GetEnemeisPositionForCount(8);
    EXPECT_EQ(eight[6], Vec3(-1.75f, 1.f, 0.f));
    for (int bad : {0, 10, -1}) {
        // A new capture for each count, so the error logged for 0 can't pass the check for 10.
        Log::Capture cap;
        EXPECT_TRUE(Utility::GetEnemeisPositionForCount(bad).empty());
        EXPECT_TRUE(cap.Contains(
            Log::Level::Error, "EnemyController::GetEnemiesPositionForCount - 잘못된 count 값이 입력됐음."));
    }
}

TEST(Utility, ProbabilityOneAlwaysPasses) {
    Random::Seed(7);
    int zeroHits = 0;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_TRUE(Utility::CheckProbability(1.f));
        zeroHits += Utility::CheckProbability(0.f);
    }
    EXPECT_LE(zeroHits, 1); // only an exact 0 draw
}

TEST(StaticParams, DefaultUntilWrittenThenStored) {
    EXPECT_TRUE(StaticParams::GetValue(StaticParams::VIBRATION, true));
    EXPECT_FALSE(StaticParams::HasKey(StaticParams::VIBRATION)); // the default is not stored
    StaticParams::SetValue(StaticParams::VIBRATION, false);
    // The default passed is the opposite of the stored value, so returning it by mistake would
    // show.
    EXPECT_FALSE(StaticParams::GetValue(StaticParams::VIBRATION, true));
    StaticParams::SetValue(StaticParams::VIBRATION, true);
    EXPECT_TRUE(StaticParams::GetValue(StaticParams::VIBRATION, false));
    // Leaves no stored value behind, which the first checks need if the test runs again in this
    // process.
    StaticParams::DeleteValue(StaticParams::VIBRATION);
    EXPECT_FALSE(StaticParams::HasKey(StaticParams::VIBRATION));
}
