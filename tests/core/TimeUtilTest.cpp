#include "core/TimeUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <tuple>

namespace edgefall {
namespace {

using namespace std::chrono;

constexpr int64_t EPOCH_2015_MS = 1420070400000LL;

// Pins the clock and the time zone for one test and restores both afterwards.
class TimeUtilTest : public ::testing::Test {
  protected:
    void SetZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    void SetNowUtcMs(double ms) {
        TimeUtil::SetClock([ms] {
            return system_clock::time_point(
                duration_cast<system_clock::duration>(duration<double, std::milli>(ms)));
        });
    }
    void SetUp() override {
        const char* old = std::getenv("TZ");
        m_HadTz = old != nullptr;
        if (old) m_OldTz = old;
        SetZone("UTC0");
    }
    void TearDown() override {
        TimeUtil::SetClock({});
        if (m_HadTz)
            setenv("TZ", m_OldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    bool m_HadTz = false;
    std::string m_OldTz;
};

TEST_F(TimeUtilTest, MillisecondsCountFromTheEpochWithFractions) {
    SetNowUtcMs(double(EPOCH_2015_MS) + 1234.5);
    EXPECT_DOUBLE_EQ(TimeUtil::CurrentMilliseconds(), 1234.5);
    EXPECT_TRUE(TimeUtil::IsBeforeCurrentTime(1234.0));
    EXPECT_FALSE(TimeUtil::IsBeforeCurrentTime(1234.5));
}

TEST_F(TimeUtilTest, LocalOffsetChangeBetweenEpochAndNowShiftsTheValue) {
    // Central Europe: winter +1 h at the epoch, summer +2 h in July, so local readings differ
    // from the real span by one hour.
    SetZone("CET-1CEST,M3.5.0,M10.5.0/3");
    const double julyUtc = double(EPOCH_2015_MS) + 200.0 * 86400000.0; // 20 July 2015
    SetNowUtcMs(julyUtc);
    EXPECT_DOUBLE_EQ(TimeUtil::CurrentMilliseconds(), 200.0 * 86400000.0 + 3600000.0);
}

TEST_F(TimeUtilTest, CurrentSecondsRoundsHalvesToEven) {
    const struct {
        double ms;
        int32_t seconds;
    } cases[] = {{10500.0, 10}, {11500.0, 12}, {10499.9, 10}, {10500.1, 11}, {0.0, 0}};
    for (const auto& c : cases) {
        SetNowUtcMs(double(EPOCH_2015_MS) + c.ms);
        EXPECT_EQ(TimeUtil::CurrentSeconds(), c.seconds) << c.ms;
    }
}

TEST_F(TimeUtilTest, TodayIsTheLocalDateAsNumber) {
    // 5 March 2024 12:00 UTC.
    const double noon = 1709640000000.0;
    SetNowUtcMs(noon);
    EXPECT_EQ(TimeUtil::Today(), 20240305);
    // 23:30 UTC is already the next day east of Greenwich.
    SetZone("JST-9");
    SetNowUtcMs(noon + 11.5 * 3600000.0);
    EXPECT_EQ(TimeUtil::Today(), 20240306);
}

TEST_F(TimeUtilTest, SplittingSpans) {
    EXPECT_EQ(TimeUtil::ToSeconds(1, 2, 5), 3725);
    int32_t h, m, s;
    TimeUtil::FromSecond(3725, h, m, s);
    EXPECT_EQ((std::tuple{h, m, s}), (std::tuple{1, 2, 5}));
    TimeUtil::FromSecond(90061, h, m, s); // 1 day 1:01:01, the day is dropped
    EXPECT_EQ((std::tuple{h, m, s}), (std::tuple{1, 1, 1}));
    TimeUtil::FromSecond(3725, m, s); // the hour is dropped
    EXPECT_EQ((std::tuple{m, s}), (std::tuple{2, 5}));
    // A span past 32 bits (about 95 years) still splits into its parts.
    TimeUtil::FromSecond(int64_t(3000000000) + 3725, h, m, s);
    EXPECT_EQ((std::tuple{h, m, s}), (std::tuple{6, 22, 5}));
}

} // namespace
} // namespace edgefall
