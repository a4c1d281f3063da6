/*
 * Checks what opening the leaderboard sends to the cloud service. A recording service takes the
 * place of the real one and writes each post and each opening, in order, into a list that the test
 * owns. The controller reads the record from the shared game data, so the state is reset around
 * each test and the service is swapped back before the list goes away.
 */
#include "ui/LeaderboardController.h"

#include "core/BigInteger.h"
#include "data/CloudServiceManager.h"
#include "data/DatabaseManager.h"
#include "engine/GameObject.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace edgefall {
namespace {

// Kept apart from the service, because the service is handed over to the manager while the test
// still has to read and clear the list.
struct Calls {
    std::vector<std::string> seen;
};

class RecordingService final : public ICloudService {
  public:
    explicit RecordingService(Calls& calls) : m_Calls(calls) {}
    void Initialize() override {}
    void SignIn(Callback, Callback) override {}
    void SignOut() override {}
    void PostToLeaderBoard(std::string_view key, int32_t value) override {
        m_Calls.seen.push_back("post " + std::string(key) + " " + std::to_string(value));
    }
    void ShowLeaderboard() override { m_Calls.seen.push_back("show"); }
    void SaveToCloud(std::span<const uint8_t>) override {}
    void LoadFromCloud(LoadedCallback, Callback) override {}

  private:
    Calls& m_Calls;
};

class LeaderboardControllerTest : public ::testing::Test {
  protected:
    LeaderboardControllerTest() {
        testing::ResetGameState();
        CloudServiceManager::Instance().SetService(std::make_unique<RecordingService>(calls));
    }
    // The recorder refers to the list in this fixture, so it is taken out of the manager here,
    // before the members are destroyed.
    ~LeaderboardControllerTest() override {
        CloudServiceManager::Instance().SetService(nullptr);
        testing::ResetGameState();
    }
    Calls calls;
    testing::World world;
};

// No record yet: nothing posted, the board not opened. A record is posted under "max_damage" as a
// 32-bit score, clamped at the top rather than wrapped, then the board opens.
TEST_F(LeaderboardControllerTest, PostsTheRecordAsAThirtyTwoBitScoreThenOpensTheBoard) {
    auto* controller = GameObject::Create("Leaderboard")->AddComponent<LeaderboardController>();
    auto& dungeon = DatabaseManager::Instance().maxDamageDungeonData();
    struct Case {
        BigInteger record;
        std::vector<std::string> seen;
    };
    // 2^40 has 32 zero low bits, so a plain cut to 32 bits would post 0; the clamp posts
    // 2147483647. The last record does not fit 64 bits either and is clamped the same way.
    const Case cases[] = {
        {BigInteger(0), {}},
        {BigInteger(1001), {"post max_damage 1001", "show"}},
        {BigInteger(std::numeric_limits<int32_t>::max()), {"post max_damage 2147483647", "show"}},
        {BigInteger(int64_t(1) << 40), {"post max_damage 2147483647", "show"}},
        {*BigInteger::TryParse("100000000000000000000000000000"), {"post max_damage 2147483647", "show"}},
    };
    for (const Case& c : cases) {
        // The controller and the recorder are shared by all the cases, so the list must start
        // empty for each.
        calls.seen.clear();
        dungeon.record(c.record);
        controller->ShowLeaderboard();
        EXPECT_EQ(calls.seen, c.seen) << c.record.ToString();
    }
}

// The offline service is never signed in: opening its board asks the player to sign in.
TEST(OfflineLeaderboard, AsksThePlayerToSignIn) {
    testing::ResetGameState();
    std::vector<std::string> notices;
    // With no service given, the manager still answers, through the offline one.
    CloudServiceManager::Instance().SetService(nullptr);
    CloudServiceManager::Instance().SetNotice([&](std::string_view key) { notices.emplace_back(key); });
    CloudServiceManager::Instance().ShowLeaderboard();
    // The notice callback refers to a local list, so it must be removed before the test returns.
    CloudServiceManager::Instance().SetNotice(nullptr);
    EXPECT_EQ(notices, std::vector<std::string>{"TOAST_LEADERBOARD_LOGIN"});
}

} // namespace
} // namespace edgefall
