/*
 * Builds a small scene by hand and connects its components through their fields, as a loaded scene
 * would. A test first changes the player record, then calls StartScene, whose step lets the
 * controller read that record. From there it sends events with Broadcast and reads the results
 * from the record, the component pointers, the collected event ids or the sound device. The game
 * state behind the singletons is shared between tests, so it is reset both before and after each
 * one.
 */
#pragma once
// A world with the real content, a fresh player record and the currency controller wired to a
// status bar of plain texts, a toast and a recording sound device.
#include "app/LocalizationManager.h"
#include "app/SoundManager.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "data/DatabaseManager.h"
#include "data/GameDatabase.h"
#include "engine/CanvasGroup.h"
#include "engine/Text.h"
#include "engine/audio/NullAudio.h"
#include "progression/ArmoryController.h"
#include "progression/CurrencyManager.h"
#include "progression/LevelUpController.h"
#include "progression/UserDataArea.h"
#include "progression/UserDataController.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/CounterFeedback.h"
#include "ui/LevelProgressBar.h"
#include "ui/Toast.h"

#include <string>
#include <vector>

namespace edgefall::testing {

class ProgressionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Comes first: everything below, listeners included, is set up on the fresh state.
        testing::ResetGameState();

        // Keeps the ids only, in order of arrival; the payloads are ignored. The address of events
        // is the listener key.
        auto cb = [this](std::string_view id, const void*, const EventParam&) { events.emplace_back(id); };
        for (auto id : {EventId::UPDATE_FORGE_NOTI, EventId::UPDATE_ARMORY_NOTI, EventId::COUNTER_UP_ADD_GOLD,
                        EventId::COUNTER_UP_ADD_RUBY})
            EventManager::Instance().Listen(id, &events, cb);

        sound = world.Add<SoundManager>("Sound");
        // The device is handed over before Awake is called by hand, so the manager has it by then.
        sound->m_Device = &device;
        sound->Awake();
        // Registers the two interface sounds under their own ids, the ids a test passes to Played.
        for (const char* id : {"ui_click_upgrade", "ui_level_up"})
            sound->m_UISoundDic[id] = SoundClip{id, 0.f};

        toast = world.Add<Toast>("Toast");
        toast->m_Text = toast->gameObject().AddComponent<Text>();
        toast->m_CanvasGroup = toast->gameObject().AddComponent<CanvasGroup>();

        area = world.Add<UserDataArea>("UserDataArea");
        area->m_GoldText = world.Add<Text>("Gold");
        area->m_RubyText = world.Add<Text>("Ruby");
        area->m_GoldUpFeedback = world.Add<CounterFeedback>("GoldFeedback");
        bar = world.Add<LevelProgressBar>("LevelBar");
        bar->m_LevelText = world.Add<Text>("Level");
        area->m_LevelProgressBar = bar;

        armory = world.Add<ArmoryController>("Armory");
        levelUp = world.Add<LevelUpController>("LevelUp");
        controller = world.Add<UserDataController>("UserDataController");
        // These links must be in place before the first world step, because the controller's Start
        // already uses them to show the record.
        controller->m_UserDataArea = area;
        controller->m_ArmoryController = armory;
        controller->m_LevelUpController = levelUp;
        // Shares the controller's game object instead of getting one of its own.
        currency = controller->gameObject().AddComponent<CurrencyManager>();
        currency->m_UserDataController = controller;
    }
    void TearDown() override { testing::ResetGameState(); }

    UserData& user() { return DatabaseManager::Instance().userData(); }
    void Broadcast(std::string_view id, const EventParam& p) { EventManager::Instance().Broadcast(id, p); }
    // Counts one-shot calls with this id; other kinds of device calls do not count.
    int Played(std::string_view id) const {
        int n = 0;
        for (const auto& c : device.calls())
            n += (c.kind == audio::NullAudio::CallKind::OneShot && c.id == id) ? 1 : 0;
        return n;
    }
    // Starts the controller (its Start shows the record) after the test has set the record up.
    void StartScene() {
        world.Step();
        // Drops the ids raised while starting, so a test sees only what its own actions cause.
        events.clear();
    }

    audio::NullAudio device; // outlives the scene, whose sound manager stops the music
    World world;
    // The world holds these objects; the pointers are shortcuts, valid after SetUp.
    SoundManager* sound = nullptr;
    Toast* toast = nullptr;
    UserDataArea* area = nullptr;
    LevelProgressBar* bar = nullptr;
    ArmoryController* armory = nullptr;
    LevelUpController* levelUp = nullptr;
    UserDataController* controller = nullptr;
    CurrencyManager* currency = nullptr;
    std::vector<std::string> events;
};

} // namespace edgefall::testing
