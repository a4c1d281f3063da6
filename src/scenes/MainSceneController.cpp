#include "scenes/MainSceneController.h"

#include "app/LoginController.h"
#include "data/DatabaseManager.h"
#include "dungeon/MaxDamageDungeonController.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "progression/LevelUpController.h"
#include "progression/UnlockViewController.h"
#include "scenes/CloudChoiceWindow.h"
#include "scenes/LeaderboardWindow.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenSetup.h"
#include "scenes/TimeAwayWindow.h"
#include "scenes/TutorialController.h"
#include "stage/StageController.h"
#include "ui/Toast.h"

#include <string>

namespace edgefall {

void MainSceneController::Start() {
    Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    // A screen asked for at start is what is to be seen: the tutorial would cover it.
    m_ScreenPending = !scenes::ScreenAtStart().empty();
    if (!m_ScreenPending && PlayerPrefs::GetInt(TutorialController::PREF_KEY, 0) != 1 && m_TutorialController)
        m_TutorialController->Show(true);
    if (m_LoginController) m_LoginController->RefreshLoginButton();
    if (!m_StageController) m_StageController = FindObjectOfType<StageController>(true);
    // A save that could not be read is not written over in this run: the player must know that
    // this session's play will not be kept, and hears it again every minute.
    if (!DatabaseManager::Instance().SaveProblem().empty())
        InvokeRepeating(
            "SaveProblem", [] { Toast::ShowWithLocalizationKey("TOAST_SAVE_UNREADABLE"); }, 0.5f,
            SAVE_PROBLEM_REMINDER);
}

void MainSceneController::Update() {
    if (!m_ScreenPending) return;
    // Every component has started by the first update, the book's grids and the lists' rows too.
    m_ScreenPending = false;
    OpenScreenAtStart();
}

void MainSceneController::LateUpdate() {
    UserData& user = DatabaseManager::Instance().userData();
    user.playTime(user.playTime() + Time::deltaTime());
    m_SinceAutosave += Time::deltaTime();
    if (m_SinceAutosave < AUTOSAVE_INTERVAL) return;
    // A fade saves in its dark middle with the field half torn down; the minute waits for its end.
    if (m_StageController && m_StageController->isFading()) return;
    auto& db = DatabaseManager::Instance();
    // A save that cannot be written over refuses anyway; trying each minute would only fill the log.
    if (db.SaveProblem().empty()) {
        db.Save();
        ++m_Autosaves;
    }
    // The minutes keep their beat: a save held back by a fade does not push back the ones after
    // it, but a long stall is not made up with a burst of saves.
    m_SinceAutosave -= AUTOSAVE_INTERVAL;
    if (m_SinceAutosave >= AUTOSAVE_INTERVAL) m_SinceAutosave = 0.0;
}

void MainSceneController::OpenScreenAtStart() {
    const std::string_view name = scenes::ScreenAtStart();
    if (const int tab = scenes::ScreenTabIndex(name); tab >= 0) {
        if (m_Screens) m_Screens->Open(tab);
    } else if (name == "dungeon-result") {
        // A look at the window alone: a made-up total over the stored record, nothing paid or kept.
        if (auto* dungeon = FindObjectOfType<MaxDamageDungeonController>(true)) {
            dungeon->UpdateAccumDamage(DatabaseManager::Instance().maxDamageDungeonData().record() +
                                       BigInteger(1234567));
            dungeon->ShowResult();
        }
    } else if (name == "leaderboard") {
        // A look at the window alone: made-up entries, the player's among them; nothing is posted.
        if (auto* board = FindObjectOfType<LeaderboardWindowController>(true))
            board->Show({{"haneul", 98765432, 1798120800000},
                         {"jiwoo", 4567890, 1798117200000},
                         {"minjun", 1234567, 1798030800000},
                         {"sora", 99000, 1797944400000}},
                        "jiwoo");
    } else if (name == "cloud-choice") {
        // A look at the window alone: made-up games; either answer only closes it.
        if (auto* choice = FindObjectOfType<CloudChoiceWindowController>(true))
            // The cloud's is a save from before saves kept their time: only the server dates it.
            choice->Show({.level = 42,
                          .maxMajorStageIdx = 7,
                          .majorStageIdx = 7,
                          .minorStageIdx = 3,
                          .gold = "1234567",
                          .playTime = 3 * 3600 + 12 * 60 + 30,
                          .savedAtMs = 378056400000.0, // 2026-12-24 15:40
                          .savedAt = {}},
                         {.level = 37,
                          .maxMajorStageIdx = 6,
                          .majorStageIdx = 6,
                          .minorStageIdx = 0,
                          .gold = "890123",
                          .playTime = 2 * 3600 + 47 * 60,
                          .savedAt = "2026-12-23 21:05"},
                         [](bool) {});
    } else if (name == "away" || name == "catching-up") {
        // A look alone: made-up gains, or the bar stopped at made-up progress; nothing is played.
        if (auto* away = FindObjectOfType<TimeAwayWindowController>(true)) {
            if (name == "away")
                away->Show(TimeAwayWindowController::MadeUpGains());
            else
                away->ShowProgress(3 * 3600.0 + 12 * 60.0, 8 * 3600.0);
        }
    } else if (name == "levelup") {
        if (m_LevelUpController) m_LevelUpController->ShowLevelUp(2);
    } else if (name == "debug") {
        // The debug panel's own set-up shows it.
    } else if (name == "tutorial") {
        if (m_TutorialController) m_TutorialController->Show(true);
    } else if (name == "unlock") {
        if (m_UnlockViewController && DatabaseManager::Instance().GetTotalSwordCount() > 1)
            m_UnlockViewController->ShowSwordUnlock(DatabaseManager::Instance().FindSwordDataAt(1).info);
    } else {
        Log::Warning("MainSceneController::OpenScreenAtStart - no screen is called " + std::string(name));
    }
}

void MainSceneController::OnApplicationPause(bool paused) {
    if (paused) DatabaseManager::Instance().Save();
}

} // namespace edgefall
