#pragma once
// What the builders of "1.Main" hand each other: every reference a later builder (or a component
// set up by one) needs, filled in build order. The battle builders come after the field and the
// canvas exist and before the scene controller, which wires the start-up hooks.
#include "engine/Math.h"

#include <string>

namespace edgefall {

class BattleController;
class Button;
class Camera;
class GameObject;
class Image;
class LoginController;
class MainSceneController;
class ObjectPool;
class SpriteRenderer;
class StageController;
class Text;
class Transform;
class TutorialController;
class View;
class LevelUpController;
class UnlockViewController;
class DungeonController;
class MaxDamageDungeonController;
class SettingController;
class SwordController;
class EnemyController;
class ShopController;

namespace scenes {

class MainScreens;

// Screen bands of the main scene, in canvas pixels (720 x 1280, y down).
inline constexpr float STATUS_BAR_HEIGHT = 112.f;
inline constexpr float FIELD_TOP = STATUS_BAR_HEIGHT;
inline constexpr float FIELD_BOTTOM = 880.f;
// Rows of the bottom panel, in its own pixels from its top edge: the skill buttons, the running
// boosts' badges (kept off the field, where they would cover the fight) and the menu buttons.
inline constexpr float PANEL_SKILLS_Y = 80.f;
inline constexpr float PANEL_BOOSTS_Y = 166.f;
inline constexpr float PANEL_BOOST_HEIGHT = 36.f;
inline constexpr float PANEL_BUTTONS_Y = 226.f;
inline constexpr float PANEL_BUTTON_HEIGHT = 64.f;
// World units per canvas pixel of the main camera (orthographic size 6.4 over 640 px).
inline constexpr float PIXELS_PER_UNIT = 100.f;

struct MainSceneRefs {
    // World.
    Camera* camera = nullptr;
    Transform* field = nullptr;           // root of the battle field, centred on it
    SpriteRenderer* background = nullptr; // the current stage's background
    Vec2 fieldSize;                       // world units
    // Interface.
    Transform* canvas = nullptr;       // tagged "RootUI"
    Transform* screenCanvas = nullptr; // over it: the screens, the tab bar and the reward flights
    Transform* windowCanvas = nullptr; // over those: windows, notices, the fade
    Transform* statusBar = nullptr;
    Text* goldText = nullptr;
    Text* rubyText = nullptr;
    Text* levelText = nullptr;
    Transform* bottomPanel = nullptr; // below the field: menus go here
    GameObject* loginButtonGO = nullptr;
    GameObject* logoutButtonGO = nullptr;
    Button* loginButton = nullptr;
    LoginController* loginController = nullptr;
    View* tutorialView = nullptr;
    TutorialController* tutorialController = nullptr;
    Button* dungeonButton = nullptr;
    GameObject* leaderboardButtonGO = nullptr;
    ObjectPool* objectPool = nullptr;
    // The battle, once built.
    BattleController* battleController = nullptr;
    StageController* stageController = nullptr;
    Image* fadeImage = nullptr;
    MainSceneController* sceneController = nullptr;
    // The screens over the bottom of the field, and the windows SetScreenAtStart opens.
    MainScreens* screens = nullptr;
    LevelUpController* levelUpController = nullptr;
    UnlockViewController* unlockViewController = nullptr;
    DungeonController* dungeonController = nullptr;
    MaxDamageDungeonController* maxDamageDungeonController = nullptr;
    SettingController* settingController = nullptr;
    SwordController* swordController = nullptr;
    EnemyController* enemyController = nullptr;
    ShopController* shopController = nullptr;
};

// The builders, in the order BuildMainScene runs them.
void BuildCamera(MainSceneRefs& refs);
void BuildBattleField(MainSceneRefs& refs);
void BuildCanvas(MainSceneRefs& refs);
void BuildStatusBar(MainSceneRefs& refs);
void BuildBottomPanel(MainSceneRefs& refs);
void BuildLoginButtons(MainSceneRefs& refs);
void BuildStageButtons(MainSceneRefs& refs);
void BuildObjectPool(MainSceneRefs& refs);
// The tutorial window, hidden; on the window canvas, over the screens.
void BuildTutorial(MainSceneRefs& refs);
// Progression, swords, enemies and drops, the stage flow, the shop and the screens, wired together.
void BuildBattle(MainSceneRefs& refs);
// The developer's panel and log console over everything (shown with --debug or F12).
void BuildDebugPanel(MainSceneRefs& refs);
void BuildSceneController(MainSceneRefs& refs);

// The background key of the player's current major stage (the last row past the end); empty
// when there are no stages.
std::string CurrentStageBackground();

} // namespace scenes
} // namespace edgefall
