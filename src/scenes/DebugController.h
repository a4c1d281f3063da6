#pragma once
// The developer's panel of "1.Main": labelled buttons over the game that jump between stages,
// swap swords, hand out currency, unlock the book, drive the cloud service and show the dungeon
// result, with the log console beside it. The buttons are data (sections of rows of label and
// action): the overlay pass draws them, and tests press them by label without a window.
//
// The panel is made only when asked for (--debug, --show debug) or by the first F12, and is shown
// from then on, as a new panel always is; F12 then hides and shows it. A game that never asks
// for it pays for neither the panel nor an overlay frame.
#include "engine/Component.h"
#include "engine/Overlay.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace edgefall {

class StageController;
class SwordController;
class EnemyController;
class UnlockViewController;
class ShopController;
class DungeonController;
class MaxDamageDungeonController;
class LogScript;

class DebugController final : public Component, public IOverlayDrawer {
  public:
    static constexpr int REFERENCE_WIDTH = 720;
    static constexpr int REFERENCE_HEIGHT = 1280;

    struct Action {
        std::string label;
        std::function<void()> run;
    };
    struct Section {
        std::string label; // empty: no heading
        std::vector<std::vector<Action>> rows;
    };

    // ---- Set in the scene. ----
    StageController* m_StageController = nullptr;
    SwordController* m_SwordController = nullptr;
    EnemyController* m_EnemyController = nullptr;
    UnlockViewController* m_UnlockViewController = nullptr;
    ShopController* m_ShopController = nullptr;
    DungeonController* m_DungeonController = nullptr;
    MaxDamageDungeonController* m_MaxDamageDungeonController = nullptr;
    LogScript* m_LogScript = nullptr; // drawn beside the panel; may be null
    bool m_ShowDebugUI = true;

    void Awake() override;     // creation: the sections, and the overlay pass
    void Update() override;    // a button clicked in the last pass runs here
    void OnDestroy() override; // out of the overlay pass

    const std::vector<Section>& sections() const { return m_Sections; }
    // Runs the button with this label at once; false (and a warning) when there is none.
    bool Press(std::string_view label);

    // Reference pixels to screen pixels, whole steps only (a 1440 x 2560 screen draws at 2),
    // never below 1: a screen narrower than the reference would otherwise draw the panel at 0.
    // One factor for both directions, the smaller, so the text keeps its shape.
    static float PanelScale(float screenWidth, float screenHeight);

    bool overlayShown() const override { return m_ShowDebugUI; }
    void DrawOverlay(ImmediateUI& ui) override;

  private:
    void Build();
    const Action* Find(std::string_view label) const;

    std::vector<Section> m_Sections;
    const Action* m_Clicked = nullptr; // in the last pass, run in the next Update
};

// Makes the panel on the first F12 and shows or hides it on the next ones.
class DebugPanelSwitch final : public Component {
  public:
    // Builds the panel; set in the scene.
    std::function<DebugController*()> m_Make;

    void Update() override; // F12
    // The panel, made and shown now if it is not there yet.
    DebugController* Open();
    DebugController* panel() const { return m_Panel; }

  private:
    DebugController* m_Panel = nullptr;
};

namespace scenes {
// --debug: "1.Main" opens with the panel shown.
void SetDebugPanelAtStart(bool shown);
bool DebugPanelAtStart();
} // namespace scenes

} // namespace edgefall
