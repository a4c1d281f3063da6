// The per-minute record: a header and a row each game minute, the damage per second of the minute
// exact for any size, the boss fail streak per stage, and no allocation between rows.
#define EDGEFALL_ALLOCATION_COUNTER_READ_ONLY
#include "scenes/RunCsv.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/RunStats.h"
#include "data/DatabaseManager.h"
#include "data/UserData.h"
#include "support/CountingNew.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace edgefall {
namespace {

using testing::World;

class RunCsvTest : public ::testing::Test {
  protected:
    RunCsvTest() {
        testing::ResetGameState();
        m_World = std::make_unique<World>();
        std::filesystem::create_directories(m_World->dataDir());
        m_Path = m_World->dataDir() + "/run.csv";
    }
    ~RunCsvTest() override {
        m_World.reset();
        testing::ResetGameState();
    }

    std::vector<std::string> Lines() const {
        std::ifstream in(m_Path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    // Frames of play: each polls after its step, as the game's loop does.
    template <class Each> void Play(int frames, Each&& each) {
        for (int i = 0; i < frames; ++i) {
            each(i);
            m_World->Step();
            m_Csv.Poll();
        }
    }

    std::unique_ptr<World> m_World;
    std::string m_Path;
    scenes::RunCsv m_Csv;
};

TEST_F(RunCsvTest, WritesAMinutesDamagePerSecondAndTheStateEachGameMinute) {
    auto& user = DatabaseManager::Instance().userData();
    user.gold(BigInteger::Pow(10, 30) + BigInteger(7));
    user.ruby(BigInteger(42));
    user.level(3);
    user.majorStageIdx(4);
    user.minorStageIdx(9);
    ASSERT_TRUE(m_Csv.Open(m_Path, nullptr));
    auto& events = EventManager::Instance();
    // Minute 1: 100 a frame, 360000 in all. Minute 2: one hit past the 64-bit range.
    Play(60 * 60, [&](int) { events.Broadcast(EventId::ADD_DAMAGE, EventParam(BigInteger(100))); });
    const BigInteger huge = BigInteger::Pow(10, 40) + BigInteger(59);
    Play(60 * 60, [&](int i) {
        if (i == 10) events.Broadcast(EventId::ADD_DAMAGE, EventParam(huge));
    });
    Play(60 * 30, [](int) {}); // half a minute more writes nothing
    EXPECT_EQ(Lines().size(), 3u);
    RunStats::Current().bossesCleared = 2;
    RunStats::Current().bossesFailed = 1;
    Play(60 * 30, [](int) {});

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "t,stage,level,gold,rubies,dps,bossesCleared,bossesFailed,failStreak");
    const std::string gold = (BigInteger::Pow(10, 30) + BigInteger(7)).ToString();
    EXPECT_EQ(lines[1], "60,5-10,3," + gold + ",42,6000,0,0,0");
    EXPECT_EQ(lines[2], "120,5-10,3," + gold + ",42," + (huge / BigInteger(60)).ToString() + ",0,0,0");
    EXPECT_EQ(lines[3], "180,5-10,3," + gold + ",42,0,2,1,0");
    EXPECT_EQ(m_Csv.rows(), 3);
}

// Fails in a row of one stage's boss; a clear ends the streak, and so does a fail at another stage.
TEST_F(RunCsvTest, TheFailStreakIsOneBossesFailsSinceItWasLastBeaten) {
    ASSERT_TRUE(m_Csv.Open(m_Path, nullptr));
    auto& user = DatabaseManager::Instance().userData();
    RunStats& run = RunStats::Current();
    struct Step {
        int major;
        int64_t cleared, failed;
        int64_t streak; // in the row of the minute
    };
    const Step steps[] = {
        {6, 0, 3, 3},  // three fails at stage 7
        {6, 0, 7, 7},  // four more: a wall
        {6, 1, 7, 0},  // beaten
        {7, 1, 9, 2},  // two at stage 8
        {3, 1, 10, 1}, // one at stage 4 (a step back): a streak of its own
    };
    for (const Step& s : steps) {
        user.majorStageIdx(s.major);
        run.bossesCleared = s.cleared;
        run.bossesFailed = s.failed;
        Play(60 * 60, [](int) {});
    }
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1 + std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const std::string& line = lines[i + 1];
        EXPECT_EQ(line.substr(line.rfind(',') + 1), std::to_string(steps[i].streak)) << line;
    }
}

// A frame that passes several minutes at once writes one row, at the last minute reached, with
// the damage spread over the whole span; the rows then go on a minute apart.
TEST_F(RunCsvTest, ALongStepWritesOneRowForTheMinutesItPassed) {
    ASSERT_TRUE(m_Csv.Open(m_Path, nullptr));
    Play(60 * 60, [](int) {});
    EventManager::Instance().Broadcast(EventId::ADD_DAMAGE, EventParam(BigInteger(300 * 1000)));
    m_World->Step(1, 300.f);
    m_Csv.Poll();
    Play(60 * 60, [](int) {});
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    auto field = [](const std::string& line, int n) {
        std::stringstream in(line);
        std::string f;
        for (int i = 0; i <= n; ++i)
            std::getline(in, f, ',');
        return f;
    };
    EXPECT_EQ(field(lines[1], 0), "60");
    EXPECT_EQ(field(lines[2], 0), "360");
    EXPECT_EQ(field(lines[2], 5), "1000");
    EXPECT_EQ(field(lines[3], 0), "420");
}

TEST_F(RunCsvTest, AnUnwritableFileIsRefusedWithItsReason) {
    std::string error;
    EXPECT_FALSE(m_Csv.Open(m_World->dataDir() + "/no/such/folder/run.csv", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(m_Csv.isOpen());
    m_Csv.Poll(); // closed: nothing to do, nothing breaks
}

// Hits of any size and the polls between rows allocate nothing; only the row frame may.
TEST_F(RunCsvTest, FramesBetweenRowsAllocateNothing) {
    ASSERT_TRUE(m_Csv.Open(m_Path, nullptr));
    auto& events = EventManager::Instance();
    const BigInteger small(123456), big = BigInteger::Pow(10, 150);
    auto hit = [&](int i) { events.Broadcast(EventId::ADD_DAMAGE, EventParam(i % 2 ? small : big)); };
    Play(60 * 60 + 5, hit); // warm: the first row and the big-number scratch
    long between = 0;
    int rowFrames = 0;
    for (int i = 0; i < 60 * 60; ++i) {
        const int rows = m_Csv.rows();
        g_Allocations = 0;
        g_Counting = true;
        hit(i);
        m_World->Step();
        m_Csv.Poll();
        g_Counting = false;
        if (m_Csv.rows() != rows) {
            ++rowFrames;
            continue;
        }
        between += g_Allocations.load();
    }
    EXPECT_EQ(rowFrames, 1);
    EXPECT_EQ(between, 0);
}

} // namespace
} // namespace edgefall
