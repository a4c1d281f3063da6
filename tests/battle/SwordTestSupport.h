/*
 * Sword tests derive from one of two fixtures here, which put a world, a canvas and global hooks
 * in place before the test body runs. Hits made by the test then come back as data: sounds land in
 * the recorder's list, and the gold, damage, exp and fever events land in the hit log. Both hooks
 * point into the fixture object, so they are good only for its lifetime. The second fixture builds
 * on the first, since its sword field hangs from the same canvas.
 */
#pragma once
// Shared set-up of the sword tests: a fresh world and database, a sound recorder in place of the
// scene's sound player, and listeners that record what a hit sends.
#include "battle/BattleSound.h"
#include "battle/NormalEnemy.h"
#include "battle/Sword.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "data/DatabaseManager.h"
#include "data/GameDatabase.h"
#include "engine/Canvas.h"
#include "scenes/SwordSetup.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <string>
#include <vector>

namespace edgefall::testing {

class SoundRecorder final : public IBattleSound {
  public:
    struct Play {
        std::string table;
        std::string key;
        int32_t limit;
        bool bypass;
    };
    void PlayPlayerEffect(std::string_view key, int32_t maxPlayCount, bool alwaysPlayable) override {
        plays.push_back({"player", std::string(key), maxPlayCount, alwaysPlayable});
    }
    void PlayImpact(std::string_view key, int32_t maxPlayCount, bool alwaysPlayable) override {
        plays.push_back({"hits", std::string(key), maxPlayCount, alwaysPlayable});
    }
    void PlayUIEffect(std::string_view key, int32_t maxPlayCount) override {
        // This call has no bypass argument, so the entry is stored with bypass set to true.
        plays.push_back({"ui", std::string(key), maxPlayCount, true});
    }
    // Matches from position 0 only and across all three tables: with "hit" as prefix, "hit_1"
    // counts and "big_hit" does not. An empty prefix counts every play.
    int Count(std::string_view prefix) const {
        int n = 0;
        for (const Play& p : plays)
            if (p.key.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    std::vector<Play> plays;
};

struct HitLog {
    std::vector<BigInteger> gold, damage;
    std::vector<int32_t> exp;
    int fever = 0;
};

class SwordWorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::ResetGameState();
        BattleSound::Set(&sound);
        // The payload is dereferenced unchecked, so gold and damage must be sent with a big
        // integer and exp with an int.
        auto cb = [this](std::string_view id, const void*, const EventParam& p) {
            if (id == EventId::ADD_GOLD)
                hits.gold.push_back(*p.AsBig());
            else if (id == EventId::ADD_DAMAGE)
                hits.damage.push_back(*p.AsBig());
            else if (id == EventId::ADD_EXP)
                hits.exp.push_back(*p.AsInt());
            else if (id == EventId::FEEL_FEVER_GAUGE)
                ++hits.fever;
        };
        // The address of the log is the listener identity for all four ids.
        for (auto id : {EventId::ADD_GOLD, EventId::ADD_EXP, EventId::ADD_DAMAGE, EventId::FEEL_FEVER_GAUGE})
            EventManager::Instance().Listen(id, &hits, cb);
        canvas = world.Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override { testing::ResetGameState(); }

    // The world is stepped once before the sword is handed out; MakeEnemy does not step, so a test
    // that needs that does it itself.
    Sword* MakeSword(const char* name = "Sword") {
        Sword* sword = CreateSword(nullptr, name, SwordPlacement{}, &canvas->transform());
        world.Step();
        return sword;
    }
    NormalEnemy* MakeEnemy(int health, const char* name = "Enemy") {
        auto* enemy = world.Add<NormalEnemy>(name);
        enemy->SetHealth(health, health);
        return enemy;
    }

    World world;
    SoundRecorder sound;
    HitLog hits;
    GameObject* canvas = nullptr;
};

// The main scene's sword field with three main swords, built and started.
class SwordFieldTest : public SwordWorldTest {
  protected:
    // The base set-up must come first, because it creates the canvas whose transform is passed on
    // here.
    void SetUp() override {
        SwordWorldTest::SetUp();
        refs = BuildSwordField(
            {.field = nullptr, .canvas = &canvas->transform(), .camera = nullptr, .mainSwordCount = 3});
        world.Step();
    }
    SwordFieldRefs refs;
};

} // namespace edgefall::testing
