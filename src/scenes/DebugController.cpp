/*
 * Builds a table of labelled actions once and draws it as an immediate-mode panel of buttons.
 * Drawing just remembers the clicked action, and the next Update runs it; Press finds an action by
 * its label and runs it at once. Most actions call a scene controller through a reference checked
 * at that moment, broadcast a game event, or go to the database or cloud service. A separate
 * switch listens for F12, makes the panel the first time and afterwards flips its visibility flag.
 */
#include "scenes/DebugController.h"

#include "app/LogScript.h"
#include "battle/EnemyController.h"
#include "battle/SwordController.h"
#include "core/BigInteger.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/EventParam.h"
#include "data/CloudServiceManager.h"
#include "data/DatabaseManager.h"
#include "data/PriceType.h"
#include "dungeon/MaxDamageDungeonController.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "scenes/Scenes.h"
#include "shop/ShopController.h"
#include "stage/StageController.h"
#include "ui/Toast.h"

#include <algorithm>
#include <spdlog/fmt/fmt.h>

namespace edgefall {
namespace {

// Build deals these out over two rows of three, so more than six slots would need another row
// there.
constexpr int WEAPON_SLOTS = 6;
constexpr float MARGIN = 8.f;
// The console's scrolling area, in reference pixels: below the panel, or beside it on a screen
// too short for that.
constexpr float LOG_WIDTH = 560.f;
constexpr float LOG_HEIGHT = 220.f;
// Serves twice: with less height than this the console tries to move beside the panel, and it is
// also the least height it is drawn with.
constexpr float LOG_MIN_HEIGHT = 80.f;
constexpr float LOG_CHROME = 72.f; // its title and buttons, above the area

bool s_PanelAtStart = false;

void Broadcast(std::string_view id, const EventParam& param = {}) {
    EventManager::Instance().Broadcast(id, param);
}

// A reference the scene did not set: the button says so and does nothing.
template <class T> T* Need(T* ref, const char* what, std::string_view label) {
    // The reference is returned as it came, so callers can test it and use it in one if. The label
    // goes into the log to show which button was pressed.
    if (!ref)
        Log::Warning(fmt::format("DebugController - \"{}\" needs the {}, which is not set", label, what));
    return ref;
}

} // namespace

namespace scenes {
// Just stores the flag for whoever asks through DebugPanelAtStart; it opens nothing and has no
// effect on a panel that exists.
void SetDebugPanelAtStart(bool shown) {
    s_PanelAtStart = shown;
}
bool DebugPanelAtStart() {
    return s_PanelAtStart;
}
} // namespace scenes

void DebugController::Awake() {
    // The table is built before the panel joins the overlay, so the first drawing pass already
    // finds its buttons.
    Build();
    Overlay::Add(this);
}

void DebugController::OnDestroy() {
    Overlay::Remove(this);
    // A click not yet acted on is dropped with the panel.
    m_Clicked = nullptr;
}

void DebugController::Update() {
    // Clicks are read in the drawing pass, at the very end of a frame; the game acts on them in
    // its next update, where everything it calls expects to run.
    const Action* clicked = m_Clicked;
    // Cleared before the action runs, so one click runs once. Nothing here touches the panel after
    // the call, which matters for actions that load another scene.
    m_Clicked = nullptr;
    if (clicked && clicked->run) clicked->run();
}

float DebugController::PanelScale(float screenWidth, float screenHeight) {
    // Whole-number division keeps the scale an integer: a screen 2.5 reference widths by 3
    // reference heights gets min(2, 3) = 2. A screen smaller than the reference still gets 1.
    const int sx = std::max(1, int(screenWidth) / REFERENCE_WIDTH);
    const int sy = std::max(1, int(screenHeight) / REFERENCE_HEIGHT);
    return float(std::min(sx, sy));
}

const DebugController::Action* DebugController::Find(std::string_view label) const {
    // The match is exact and the first one in building order wins, so labels should stay unique
    // across sections. Section headings are not searched.
    for (const Section& s : m_Sections)
        for (const auto& row : s.rows)
            for (const Action& a : row)
                if (a.label == label) return &a;
    return nullptr;
}

bool DebugController::Press(std::string_view label) {
    const Action* a = Find(label);
    if (!a) {
        Log::Warning(fmt::format("DebugController - no button \"{}\"", label));
        return false;
    }
    // Runs straight away, without the wait for Update that a click has, so the caller must be at a
    // point where game code may run.
    if (a->run) a->run();
    // True means the button exists, not that its action worked: one whose controller is not set
    // logs a warning and still returns true here.
    return true;
}

void DebugController::DrawOverlay(ImmediateUI& ui) {
    const Vec2 screen = ui.displaySize();
    const float scale = PanelScale(screen.x, screen.y);
    if (ui.BeginWindow("Debug", {MARGIN, MARGIN}, scale)) {
        for (const Section& s : m_Sections) {
            if (!s.label.empty()) ui.Label(s.label.c_str());
            for (const auto& row : s.rows) {
                for (std::size_t i = 0; i < row.size(); ++i) {
                    // Keeps the buttons of one row on one line; the first of each row starts a new
                    // line.
                    if (i > 0) ui.SameLine();
                    // The pointer leads into m_Sections, so the table must not be rebuilt between
                    // this click and the next Update.
                    if (ui.Button(row[i].label.c_str())) m_Clicked = &row[i];
                }
            }
        }
    }
    // Called whatever BeginWindow returned, as immediate-mode windows need their begin and end
    // paired.
    ui.EndWindow();
    if (!m_LogScript) return;
    // Read right after the panel has ended and before the console is drawn, while the last window
    // is still the panel.
    const RectF panel = ui.lastWindow();
    Vec2 at{MARGIN, panel.bottom() + MARGIN};
    float width = std::min(LOG_WIDTH, screen.x / scale - 4.f * MARGIN);
    // Positions are in screen pixels and sizes in reference pixels, hence the division. With a
    // screen 1080 high, at.y = 508 and a scale of 2, (1080 - 508 - 8) / 2 - 72 leaves 210.
    float height = (screen.y - at.y - MARGIN) / scale - LOG_CHROME;
    // Moves beside the panel if at least half the console's normal width, 280 reference pixels, is
    // free there. Otherwise it stays below, at the least height.
    if (height < LOG_MIN_HEIGHT && screen.x - panel.right() >= (LOG_WIDTH * 0.5f) * scale) {
        at = {panel.right() + MARGIN, MARGIN};
        width = std::min(LOG_WIDTH, (screen.x - at.x - MARGIN) / scale - 2.f * MARGIN);
        height = (screen.y - 2.f * MARGIN) / scale - LOG_CHROME;
    }
    // A height of 210 passes unchanged, 300 becomes 220 and 40 becomes 80.
    m_LogScript->Draw(ui, at, {width, std::clamp(height, LOG_MIN_HEIGHT, LOG_HEIGHT)}, scale);
}

void DebugController::Build() {
    // Starting from an empty table means a second call would replace the buttons, not double them.
    m_Sections.clear();

    Section weapons{"Loading Weapon", {}};
    for (int row = 0; row < 2; ++row) {
        std::vector<Action> actions;
        // Row 0 holds slots 0 to 2 and row 1 slots 3 to 5. Labels count from 1, so "Next Weapon 4"
        // loads slot 3.
        for (int i = row * 3; i < row * 3 + 3 && i < WEAPON_SLOTS; ++i) {
            std::string label = fmt::format("Next Weapon {}", i + 1);
            // Slot and label are copied into the action, since both loop variables are gone by the
            // time it runs.
            actions.push_back({label, [this, i, label] {
                                   if (auto* s = Need(m_SwordController, "sword controller", label))
                                       s->LoadNextSwordForDebugging(i);
                               }});
        }
        weapons.rows.push_back(std::move(actions));
    }
    m_Sections.push_back(std::move(weapons));

    // Makes an action from a StageController method. The controller is looked up when the action
    // runs, so it may be set after Build. The label is kept as a bare pointer, so pass a string
    // literal.
    auto stage = [this](const char* label, void (StageController::*step)()) {
        return Action{label, [this, label, step] {
                          if (auto* s = Need(m_StageController, "stage controller", label)) (s->*step)();
                      }};
    };
    m_Sections.push_back({"Loading Stage",
                          {{stage("Prev Major Stage", &StageController::LoadPrevStageForDebugging),
                            stage("Next Major Stage", &StageController::LoadNextStageForDebugging)},
                           {stage("Prev Monor Stage", &StageController::LoadPrevMinorStageForDebugging),
                            stage("Next Monor Stage", &StageController::LoadNextMinorStageForDebugging)}}});

    // An empty heading makes DrawOverlay skip the label, so these buttons follow the stage ones
    // directly.
    m_Sections.push_back({"",
                          {{{"Start Fever Mode", [] { Broadcast(EventId::START_FEVER_MODE); }},
                            {"Kill Current Enemy", [this] {
                                 if (auto* e =
                                         Need(m_EnemyController, "enemy controller", "Kill Current Enemy"))
                                     e->KillCurrentEnemy();
                             }}}}});

    // The same idea for the shop: both purchase methods share a signature, so one helper serves
    // the two buttons.
    auto buyGold = [this](const char* label, void (ShopController::*buy)(PriceType, const BigInteger&)) {
        return Action{label, [this, label, buy] {
                          if (auto* s = Need(m_ShopController, "shop controller", label))
                              (s->*buy)(PriceType::RUBY, BigInteger(0));
                      }};
    };
    m_Sections.push_back(
        {"User Data",
         {{{"Add Gold 592876", [] { Broadcast(EventId::ADD_GOLD, BigInteger(593412352152876LL)); }},
           {"Use Gold 34654", [] { Broadcast(EventId::USE_GOLD, BigInteger(34654)); }}},
          {{"Add Ruby 262", [] { Broadcast(EventId::ADD_RUBY, BigInteger(262)); }},
           {"Use Ruby 85", [] { Broadcast(EventId::USE_RUBY, BigInteger(85)); }}},
          {buyGold("Buy Gold1", &ShopController::BuyGold1),
           buyGold("Buy Gold2", &ShopController::BuyGold2)}}});

    m_Sections.push_back({"Item", {{{"Drop Item", [] {
                                         Broadcast(EventId::DROP_ITEM_MULTIPLE,
                                                   EventParam::Pair(BigInteger(10000), BigInteger(1)));
                                     }}}}});

    m_Sections.push_back({"Book",
                          {{{"Unlock All Sword", [] { DatabaseManager::Instance().UnlockAllSword(); }},
                            {"Unlock All Enemies", [] { DatabaseManager::Instance().UnlockAllEnemy(); }}},
                           {{"Load Next Enemy",
                             [this] {
                                 if (auto* e = Need(m_EnemyController, "enemy controller", "Load Next Enemy"))
                                     e->LoadNextEnemyForDebugging();
                             }}},
                           {stage("Save Enemy Data", &StageController::SaveCurrentStage),
                            stage("Restore Enemy Data", &StageController::RestoreStage)}}});

    m_Sections.push_back(
        {"Cloud",
         {{{"Login",
            [] {
                // The answers may come after the panel is gone: they hold nothing of it.
                CloudServiceManager::Instance().SignIn([] { Toast::Show("로그인 성공!"); },
                                                       [] { Toast::Show("로그인 실패..."); });
            }},
           {"Logout", [] { CloudServiceManager::Instance().SignOut(); }}},
          {{"Post to leaderboard", [] { CloudServiceManager::Instance().PostToMaxStageLeaderBoard(5); }},
           {"Show leaderboard", [] { CloudServiceManager::Instance().ShowLeaderboard(); }}},
          {{"Save Data to Cloud",
            [] {
                Log::Info("Save Data to Cloud");
                DatabaseManager::Instance().SaveToCloud();
            }},
           {"Load Data from Cloud", [] {
                Log::Info("Load Data from Cloud");
                // Loading the main scene again makes it start from the loaded data. Neither
                // callback captures the panel, which may go away with the old scene.
                DatabaseManager::Instance().LoadFromCloud([] { SceneManager::LoadScene(scenes::MAIN_SCENE); },
                                                          [] {});
            }}}}});

    // No rows, so just the heading is drawn, above the max-damage section.
    m_Sections.push_back({"Dungeon", {}});
    m_Sections.push_back({"Max Damage", {{{"Show Result", [this] {
                                               if (auto* d =
                                                       Need(m_MaxDamageDungeonController,
                                                            "max-damage dungeon controller", "Show Result"))
                                                   d->ShowResult();
                                           }}}}});
}

void DebugPanelSwitch::Update() {
    // Reacts to the key going down, so holding it does not make the panel flicker.
    if (!Input::GetKeyDown(Key::F12)) return;
    // The first press makes the panel and leaves its flag as made; toggling begins with the
    // second.
    if (!m_Panel) {
        Open();
        return;
    }
    m_Panel->m_ShowDebugUI = !m_Panel->m_ShowDebugUI;
}

DebugController* DebugPanelSwitch::Open() {
    // Makes the panel once and returns the same one afterwards. Without a maker, or if the maker
    // gives none, the result is null and a later call tries again.
    if (!m_Panel && m_Make) m_Panel = m_Make();
    return m_Panel;
}

} // namespace edgefall
