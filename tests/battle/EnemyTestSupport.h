/*
 * Shared fixture for battle tests that need enemies. SetUp() clears the global game state, hooks
 * the recorder to the event manager, builds the scene from camera to enemy field and runs one
 * frame, so a test starts with refs filled. Tests then create enemies or drops, step world, and
 * ask log and Played() what happened.
 */
#pragma once
// A world with the real content, a camera, the interface root, a silent sound player and the
// whole enemy part of the main scene, plus a recorder of the events enemies and drops send.
#include "app/SoundManager.h"
#include "battle/Enemy.h"
#include "battle/EnemyBuilder.h"
#include "battle/EnemyController.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "data/DatabaseManager.h"
#include "data/GameDatabase.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Prefab.h"
#include "engine/UIRect.h"
#include "engine/audio/NullAudio.h"
#include "scenes/EnemySetup.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <string>
#include <vector>

namespace edgefall::testing {

// Keeps events in arrival order, stamped with the game time of their delivery, so tests can check
// when something happened as well as how often. Ids that SetUp() does not subscribe to are not
// recorded, and their count stays 0.
struct EventLog {
    struct Entry {
        // An owned copy, since the callback receives only a string_view.
        std::string id;
        EventParam param;
        float time;
    };
    std::vector<Entry> entries;
    int Count(std::string_view id) const {
        int n = 0;
        for (const auto& e : entries)
            n += e.id == id ? 1 : 0;
        return n;
    }
    // Gives the newest entry with the id, or null when there is none. The pointer leads into the
    // vector, so a later event may invalidate it; read it before stepping the world again.
    const Entry* Last(std::string_view id) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->id == id) return &*it;
        return nullptr;
    }
};

class EnemyWorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The managers are singletons shared by the tests of one process, so the state is cleared
        // before anything is built on it.
        testing::ResetGameState();

        auto cb = [this](std::string_view id, const void*, const EventParam& p) {
            log.entries.push_back({std::string(id), p, Time::time()});
        };
        for (auto id :
             {EventId::ENEMY_NORMAL_DEAD, EventId::ENEMY_BOSS_DEAD, EventId::ENEMY_POST_DYING_NORMAL,
              EventId::ENEMY_POST_DYING_BOSS, EventId::DROP_ITEM_SINGLE, EventId::DROP_ITEM_MULTIPLE,
              EventId::ADD_GOLD_WITH_FEEDBACK, EventId::COUNTER_UP_ADD_RUBY, EventId::START_FEVER_MODE,
              EventId::END_FEVER_MODE})
            EventManager::Instance().Listen(id, &log, cb);

        GameObject* cam = world.Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();

        sound = world.Add<SoundManager>("Sound");
        // Set before Awake(), so the player has its device from the start.
        sound->m_Device = &device;
        sound->Awake();
        for (const char* id : {"disappear", "coin_collect"})
            device.LoadClip(id, std::string(EDGEFALL_SOURCE_DIR) + "/assets/sound/" + id + ".wav");
        sound->m_EnemySoundDic["disappear"] = SoundClip{"disappear", 0.5f};
        sound->m_UISoundDic["coin_collect"] = SoundClip{"coin_collect", 0.2f};

        GameObject* canvasGo = world.Create("Canvas");
        canvasGo->SetTag("RootUI");
        canvasGo->AddComponent<Canvas>();
        canvas = &canvasGo->transform();
        GameObject* goldEnd = world.Create("GoldDestination", canvas);
        goldEnd->SetTag("GoldDestination");
        GameObject* rubyEnd = world.Create("RubyDestination", canvas);
        rubyEnd->SetTag("RubyDestination");
        rubyEnd->transform().SetLocalPosition({580.f, 56.f, 0.f});

        field = &world.Create("BattleField")->transform();
        refs = BuildEnemyField({.field = field, .canvas = canvas, .rubyIcon = &rubyIcon});
        world.Step();
    }
    // Runs while the fixture's members still exist, which matters because the recorder callback
    // holds this.
    void TearDown() override { testing::ResetGameState(); }

    EnemyInfo Info(int index = 0) {
        EnemyInfo info = DatabaseManager::Instance().FindEnemyDataAt(index).info;
        // Fixed rewards on top of a real content row keep expected payouts such as 70 or 140 gold
        // independent of the tables.
        info.rewardGold = 7;
        info.rewardRuby = 25;
        return info;
    }
    // A normal enemy with exactly this health, on its first frame already.
    Enemy* MakeNormal(int health) {
        // The base of 100 is a throwaway: building draws a random health, which SetHealth() then
        // replaces as both current and maximum value, leaving the gauge full.
        Enemy* e = refs.builder->BuildNormal(Info(), 100.0, 1);
        e->SetHealth(health, health);
        world.Step();
        return e;
    }
    int Played(std::string_view id) const {
        int n = 0;
        for (const auto& c : device.calls())
            n += (c.kind == audio::NullAudio::CallKind::OneShot && c.id == id) ? 1 : 0;
        return n;
    }

    // Members are destroyed in reverse order of declaration, so this one must stay above world.
    audio::NullAudio device; // outlives the world, whose sound player uses it to the end
    World world;
    Prefab rubyIcon{"RubyIcon", [](GameObject& go) { go.AddComponent<UIRect>()->SetSize({40.f, 40.f}); }};
    SoundManager* sound = nullptr;
    Camera* camera = nullptr;
    Transform* canvas = nullptr;
    Transform* field = nullptr;
    EnemyFieldRefs refs;
    EventLog log;
};

} // namespace edgefall::testing
