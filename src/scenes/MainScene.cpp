// "1.Main": the whole game. The scene's own frame (camera, field, canvas, status bar, bottom
// panel, login buttons, pool, tutorial, scene controller) around the battle: swords, enemies and
// drops, the stage flow, progression and the shop, wired to each other here.
#include "app/CameraResolution.h"
#include "app/LocalizedText.h"
#include "app/LoginController.h"
#include "battle/BattleController.h"
#include "battle/SwordController.h"
#include "data/CloudServiceManager.h"
#include "data/DatabaseManager.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "scenes/CloudChoiceWindow.h"
#include "scenes/EnemySetup.h"
#include "scenes/KeyboardShortcuts.h"
#include "scenes/LeaderboardWindow.h"
#include "scenes/MainSceneController.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/ProgressionSetup.h"
#include "scenes/SceneBuild.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenSetup.h"
#include "scenes/ShopSetup.h"
#include "scenes/SignInWindow.h"
#include "scenes/StageSetup.h"
#include "scenes/SwordSetup.h"
#include "scenes/TimeAwayWindow.h"
#include "scenes/TutorialController.h"
#include "shop/ShopController.h"
#include "stage/StageController.h"
#include "ui/LeaderboardController.h"
#include "ui/ObjectPool.h"
#include "ui/Toast.h"
#include "ui/View.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>

namespace edgefall::scenes {
namespace {

// Builds the main scene by running the builders in a fixed order over one MainSceneRefs that lives
// only for the build: each creates its objects, wires in what earlier builders left there and
// stores what later ones need. BuildBattle is the hub, passing each part's outputs to the next and
// then setting the controllers' pointers to one another. Since a builder copies pointers as they
// stand when it runs, calling it too early leaves nulls in the components. Click listeners run
// long after the build, so they hold a Handle, not the refs.
constexpr Color SKY{30, 34, 52, 255};
// Alpha 235 of 255 is about 92 percent opaque, so the stage art under the status bar shows through
// faintly. The bottom panel's 255 hides it.
constexpr Color BAR{18, 17, 28, 235};
constexpr Color PANEL{28, 26, 40, 255};
constexpr Color PILL{44, 41, 62, 255};
constexpr Color TEXT = TEXT_COLOR;
constexpr Color LABEL = LABEL_COLOR;
constexpr Color BUTTON = BUTTON_COLOR;

// Canvas y (pixels, down) to world y (units, up) for the main camera at the origin.
float CanvasToWorldY(float canvasY) {
    // Measures from mid-screen and flips the axis. On the 1280 px canvas, y 0 gives 6.4, 640 gives
    // 0 and 1280 gives -6.4. It holds only while the camera stays at the origin with the
    // orthographic size BuildCamera sets.
    return (float(gfx::CANVAS_HEIGHT) * 0.5f - canvasY) / PIXELS_PER_UNIT;
}

// One currency group of the status bar: an icon, a small label and the value.
Text* MakeCurrency(Transform* bar, const char* name, float x, const char* icon, Color iconTint,
                   const char* labelKey) {
    // x is the pill's centre, measured from the bar's left edge. The children below are placed
    // from the pill's own centre, so moving x carries the whole group.
    GameObject* pill = MakeRect(name, bar, {x, STATUS_BAR_HEIGHT * 0.5f}, {250.f, 76.f});
    auto* back = pill->AddComponent<Image>();
    back->color = PILL;
    // Half of the 76 px height, which makes the ends full half circles; change the two together.
    back->cornerRadius = 38.f;
    back->raycastTarget = false;
    Transform* t = &pill->transform();
    MakeImage("Icon", t, {-90.f, 0.f}, {56.f, 56.f}, icon, iconTint);
    // Created without text because Localize supplies it from labelKey.
    Localize(MakeText("Label", t, {30.f, -18.f}, {170.f, 28.f}, "", 21.f, LABEL, gfx::HAlign::Left),
             labelKey);
    // Same x and width as the label above, so both left-aligned texts begin on one line, 55 px
    // left of the pill's centre and clear of the icon, which ends at -62. Only this text is
    // returned, since it is the part that changes in play.
    return MakeText("Value", t, {30.f, 12.f}, {170.f, 40.f}, "0", 32.f, TEXT, gfx::HAlign::Left);
}

// A menu button for the panel's last row. At 216 px wide on centres 126, 360 and 594 the buttons
// cover 18 to 234, 252 to 468 and 486 to 702, an even 18 px gap on the 720 px canvas; a new width
// needs new centres.
GameObject* MakeButton(Transform* parent, const char* name, Vec2 position, const char* key) {
    return &MakeLabelButton(name, parent, position, {216.f, PANEL_BUTTON_HEIGHT}, BUTTON, key, 28.f, 18.f,
                            TEXT)
                ->gameObject();
}

} // namespace

std::string CurrentStageBackground() {
    auto& db = DatabaseManager::Instance();
    const int count = db.GetTotalStagesCount();
    // Must come before the clamp: with no stages its upper bound would be -1, below the lower one,
    // which std::clamp does not allow.
    if (count <= 0) return {};
    // A player past the end keeps the last stage's art: with 5 stages, index 5 becomes 4.
    const int idx = std::clamp(db.userData().majorStageIdx(), 0, count - 1);
    return db.FindStageDataAt(idx).info.bgPrefab;
}

void BuildCamera(MainSceneRefs& refs) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    refs.camera = go->AddComponent<Camera>();
    // The orthographic size is half the visible height: 1280 * 0.5 / 100 = 6.4 units. This makes
    // one canvas pixel 0.01 units, the scale CanvasToWorldY and the field's size rely on.
    refs.camera->orthographicSize = float(gfx::CANVAS_HEIGHT) * 0.5f / PIXELS_PER_UNIT;
    refs.camera->backgroundColor = SKY;
    go->AddComponent<CameraResolution>();
}

void BuildBattleField(MainSceneRefs& refs) {
    // The band between the bars in world units: 720 / 100 = 7.2 wide and (880 - 112) / 100 = 7.68
    // high.
    refs.fieldSize = {float(gfx::CANVAS_WIDTH) / PIXELS_PER_UNIT,
                      (FIELD_BOTTOM - FIELD_TOP) / PIXELS_PER_UNIT};
    GameObject* field = GameObject::Create("BattleField");
    // The band's middle is canvas y 496, so the field's root sits at world y (640 - 496) / 100 =
    // 1.44, above the camera's centre because the bottom panel is taller than the status bar.
    field->transform().SetPosition({0.f, CanvasToWorldY((FIELD_TOP + FIELD_BOTTOM) * 0.5f), 0.f});
    refs.field = &field->transform();

    // The stage art is drawn for the whole portrait screen; it lies under the bars, and the part
    // between them is the field. Stretching it into the field alone would distort it.
    GameObject* bg = GameObject::Create("Background");
    // Not a child of the field: it stays at the world origin, centred on the camera, while the
    // field's root is shifted up.
    refs.background = bg->AddComponent<SpriteRenderer>();
    refs.background->sprite = CurrentStageBackground();
    // A little larger than the screen, so a camera shake never shows its edges.
    constexpr float OVERSCAN = 1.05f;
    // 7.56 by 13.44 units against a view of 7.2 by 12.8, which leaves a margin of 0.18 units at
    // each side and 0.32 at top and bottom. A shake that moves the camera further than that needs
    // a larger OVERSCAN.
    refs.background->size = {OVERSCAN * float(gfx::CANVAS_WIDTH) / PIXELS_PER_UNIT,
                             OVERSCAN * float(gfx::CANVAS_HEIGHT) / PIXELS_PER_UNIT};
    refs.background->sortingOrder = -100;
}

void BuildCanvas(MainSceneRefs& refs) {
    GameObject* go = GameObject::Create("Canvas");
    go->SetTag("RootUI");
    go->AddComponent<Canvas>();
    refs.canvas = &go->transform();
    // Texts and icons made during play land last on the main canvas: the screens over the field
    // and the windows over those have canvases of their own above it.
    GameObject* screens = GameObject::Create("ScreenCanvas");
    // The orders 1 and 2 put these canvases over the main one, whatever is added to it later.
    // Anything that must cover the windows has to go on the window canvas or a higher one.
    screens->AddComponent<Canvas>()->sortingOrder = 1;
    refs.screenCanvas = &screens->transform();
    GameObject* windows = GameObject::Create("WindowCanvas");
    windows->AddComponent<Canvas>()->sortingOrder = 2;
    refs.windowCanvas = &windows->transform();
}

void BuildStatusBar(MainSceneRefs& refs) {
    // Placed by its top-left corner, the last argument, so the x and y of its children count from
    // the screen's top-left corner.
    GameObject* bar = MakeRect("StatusBar", refs.canvas, {0.f, 0.f},
                               {float(gfx::CANVAS_WIDTH), STATUS_BAR_HEIGHT}, {0.f, 0.f});
    auto* back = bar->AddComponent<Image>();
    back->color = BAR;
    back->raycastTarget = false;
    refs.statusBar = &bar->transform();

    // Spans x 17 to 167. With the 250 px currency pills at 315 and 580 covering 190 to 440 and 455
    // to 705, the row fits the 720 px width; a wider pill means moving its neighbours.
    GameObject* level = MakeRect("Level", refs.statusBar, {92.f, STATUS_BAR_HEIGHT * 0.5f}, {150.f, 76.f});
    auto* levelBack = level->AddComponent<Image>();
    levelBack->color = PILL;
    levelBack->cornerRadius = 38.f;
    levelBack->raycastTarget = false;
    refs.levelText = MakeText("Value", &level->transform(), {0.f, 0.f}, {140.f, 60.f}, "", 34.f, TEXT);
    refs.levelText->bold = true;

    refs.goldText = MakeCurrency(refs.statusBar, "Gold", 315.f, "ui/coin", gfx::WHITE, "UI_GOLD");
    refs.rubyText = MakeCurrency(refs.statusBar, "Ruby", 580.f, "ui/ruby", gfx::WHITE, "UI_RUBY");
}

void BuildBottomPanel(MainSceneRefs& refs) {
    // Also placed by its top-left corner, so the PANEL_ rows count down from the field's lower
    // edge. The panel is 1280 - 880 = 400 px high.
    GameObject* panel =
        MakeRect("BottomPanel", refs.canvas, {0.f, FIELD_BOTTOM},
                 {float(gfx::CANVAS_WIDTH), float(gfx::CANVAS_HEIGHT) - FIELD_BOTTOM}, {0.f, 0.f});
    auto* back = panel->AddComponent<Image>();
    back->color = PANEL;
    refs.bottomPanel = &panel->transform();
}

// The bottom panel's last row, above the tab bar, holds three buttons: Dungeons, Ranking, Sign In.
constexpr float PANEL_BUTTON_X[3] = {126.f, 360.f, 594.f};

void BuildLoginButtons(MainSceneRefs& refs) {
    // Login and logout share this one slot; LoginController is given both objects below.
    const Vec2 at{PANEL_BUTTON_X[2], PANEL_BUTTONS_Y};
    refs.loginButtonGO = MakeButton(refs.bottomPanel, "LoginButton", at, "UI_LOGIN");
    refs.logoutButtonGO = MakeButton(refs.bottomPanel, "LogoutButton", at, "UI_LOGOUT");
    refs.loginButton = refs.loginButtonGO->GetComponent<Button>();

    refs.loginController = GameObject::Create("LoginController")->AddComponent<LoginController>();
    refs.loginController->m_LoginButtonGO = refs.loginButtonGO;
    refs.loginController->m_LogoutButtonGO = refs.logoutButtonGO;
    refs.loginController->m_LoginButton = refs.loginButton;
    // The listeners copy this handle and test it at each click, so a click after the controller is
    // gone does nothing. Capturing refs would dangle, as it is a local of BuildMainScene.
    Handle<LoginController> login = refs.loginController;
    refs.loginButton->onClick.AddListener([login] {
        if (login) login->Login();
    });
    if (auto* logout = refs.logoutButtonGO->GetComponent<Button>())
        logout->onClick.AddListener([login] {
            if (login) login->Logout();
        });
}

void BuildObjectPool(MainSceneRefs& refs) {
    // Needs the canvas as its parent, and must run before BuildBattle, which hands the pool to the
    // shop.
    refs.objectPool = GameObject::Create("ObjectPool", refs.canvas)->AddComponent<ObjectPool>();
}

// Must run after BuildTutorial, BuildLoginButtons and BuildBattle, whose pointers it copies.
// m_StageController is not set here; the controller's Start looks it up in the scene.
void BuildSceneController(MainSceneRefs& refs) {
    refs.sceneController = GameObject::Create("MainSceneController")->AddComponent<MainSceneController>();
    refs.sceneController->m_TutorialController = refs.tutorialController;
    refs.sceneController->m_LoginController = refs.loginController;
    refs.sceneController->m_Screens = refs.screens;
    refs.sceneController->m_LevelUpController = refs.levelUpController;
    refs.sceneController->m_UnlockViewController = refs.unlockViewController;
}

void BuildStageButtons(MainSceneRefs& refs) {
    GameObject* dungeon =
        MakeButton(refs.bottomPanel, "DungeonButton", {PANEL_BUTTON_X[0], PANEL_BUTTONS_Y}, "DUNGEON_TITLE");
    // No listener yet: the screens this button opens are made in BuildBattle, which adds it there.
    refs.dungeonButton = dungeon->GetComponent<Button>();
    refs.leaderboardButtonGO = MakeButton(refs.bottomPanel, "LeaderboardButton",
                                          {PANEL_BUTTON_X[1], PANEL_BUTTONS_Y}, "UI_LEADERBOARD");
    auto* leaderboard = GameObject::Create("LeaderboardController")->AddComponent<LeaderboardController>();
    leaderboard->m_LeaderboardButton = refs.leaderboardButtonGO->GetComponent<Button>();
    // The games service's notices (sign in first, say) as toasts of this scene.
    CloudServiceManager::Instance().SetNotice(
        [](std::string_view key) { Toast::ShowWithLocalizationKey(key); });
}

// Builds the parts in dependency order, then links those that need each other. The canvases,
// status bar texts, stage buttons, object pool and tutorial must already be in refs, since their
// pointers are copied into the parts here.
void BuildBattle(MainSceneRefs& refs) {
    // Progression first: the book and the unlock notice are the swords' and enemies' outputs, and
    // the status bar's destinations are where the reward icons fly.
    ProgressionRefs progression = BuildProgression({.canvas = refs.canvas,
                                                    .windowCanvas = refs.windowCanvas,
                                                    .statusBar = refs.statusBar,
                                                    .goldText = refs.goldText,
                                                    .rubyText = refs.rubyText,
                                                    .levelText = refs.levelText});

    SwordFieldRefs swords = BuildSwordField({.field = refs.field,
                                             .canvas = refs.canvas,
                                             .camera = refs.camera,
                                             .unlockView = progression.unlockViewController,
                                             .book = progression.bookController});
    // The fever gauge's y is 880 - 18 = 862, just inside the field's lower edge.
    EnemyFieldRefs enemies = BuildEnemyField({.field = refs.field,
                                              .canvas = refs.canvas,
                                              .book = progression.bookController,
                                              .rubyIcon = &RubyIconPrefab(),
                                              .fieldSize = refs.fieldSize,
                                              .feverGaugeCanvasY = FIELD_BOTTOM - 18.f,
                                              .fieldTopCanvasY = FIELD_TOP,
                                              .fieldBottomCanvasY = FIELD_BOTTOM});
    StageFlowRefs stage =
        BuildStageFlow({.field = refs.field, .canvas = refs.canvas, .background = refs.background});
    // Comes after progression, whose gold and ruby destinations it takes. Its flights go on the
    // screen canvas so that they pass over an open screen.
    ShopRefs shop = BuildShop({.canvas = refs.canvas,
                               .flightCanvas = refs.screenCanvas,
                               .bottomPanel = refs.bottomPanel,
                               .objectPool = refs.objectPool,
                               .goldDestination = progression.goldDestination,
                               .rubyDestination = progression.rubyDestination});

    // The stage and battle controllers point at each other, so neither can receive the other while
    // being built; these links are set once both exist.
    StageController* sc = stage.stageController;
    sc->m_SwordController = swords.swordController;
    sc->m_EnemyController = enemies.enemyController;
    sc->m_FeverGaugeGO = enemies.feverGaugeGO;
    sc->m_DungeonButton = refs.dungeonButton;
    sc->m_LeaderboardButton = refs.leaderboardButtonGO;

    BattleController* battle = swords.battleController;
    battle->m_StageController = sc;
    battle->m_EnemyController = enemies.enemyController;
    // The shop makes these boost buttons after the battle controller is created, so they are
    // handed over only now.
    battle->m_FastAttackButton = shop.fastAttackButton;
    battle->m_MonsterIncButton = shop.monsterIncButton;
    battle->m_SpeedFixButton = shop.speedFixButton;
    battle->m_SpawnAxeButton = shop.spawnAxeButton;

    shop.shopController->m_BattleController = battle;
    shop.shopController->m_StageController = sc;
    shop.shopController->m_UserDataController = progression.userDataController;

    // The screens the tab bar opens, over the bottom of the field, on their own canvas: what the
    // battle makes during play stays under them.
    auto* templates = GameObject::Create("ScreenTemplates")->AddComponent<ScreenTemplates>();
    ScreensRefs screens = BuildScreens({.canvas = refs.screenCanvas,
                                        .templates = templates,
                                        .swordController = swords.swordController,
                                        .enemyController = enemies.enemyController,
                                        .armoryController = progression.armoryController,
                                        .bookController = progression.bookController,
                                        .shopController = shop.shopController,
                                        .stageController = sc,
                                        .tutorialController = refs.tutorialController,
                                        .mainCanvas = refs.canvas,
                                        .windowCanvas = refs.windowCanvas});
    // The parts' own refs structs end with this function; what later builders need is copied out
    // to refs from here on.
    refs.screens = screens.screens;
    // The panel's Dungeons button opens the same tab as the bar's fifth.
    if (refs.dungeonButton && screens.screens)
        refs.dungeonButton->onClick.AddListener([s = Handle<MainScreens>(screens.screens)] {
            // Looks the tab up by name at the click, so reordering the tabs does not break the
            // button.
            if (s) s->Open(ScreenTabIndex("dungeon"));
        });
    refs.levelUpController = progression.levelUpController;
    refs.unlockViewController = progression.unlockViewController;
    refs.dungeonController = screens.dungeonController;
    refs.maxDamageDungeonController = screens.maxDamageDungeonController;
    refs.settingController = screens.settingController;
    refs.swordController = swords.swordController;
    refs.enemyController = enemies.enemyController;
    refs.shopController = shop.shopController;

    refs.battleController = battle;
    refs.stageController = sc;
    // Kept for BuildMainScene, which moves the fade to the window canvas at the very end.
    refs.fadeImage = stage.fadeImage;
}

// When adding a builder, place it after those whose refs it reads and before those that read its
// own. BuildTutorial, for one, precedes BuildBattle because the screens take the tutorial
// controller.
void BuildMainScene(Scene&) {
    MainSceneRefs refs;
    BuildCamera(refs);
    BuildBattleField(refs);
    BuildCanvas(refs);
    BuildStatusBar(refs);
    BuildBottomPanel(refs);
    BuildLoginButtons(refs);
    BuildSignInWindow(refs);
    BuildStageButtons(refs);
    BuildLeaderboardWindow(refs); // after the Ranking button it opens from
    BuildCloudChoiceWindow(refs);
    BuildObjectPool(refs);
    BuildTutorial(refs);
    BuildBattle(refs);
    BuildDebugPanel(refs);
    BuildSceneController(refs);
    BuildKeyboardShortcuts(refs);
    BuildTimeAwayWindow(refs);
    // The fade darkens everything, the windows and the tutorial included.
    if (refs.fadeImage) {
        refs.fadeImage->transform().SetParent(refs.windowCanvas, false);
        // Last only among the children present now, so this has to follow every builder that adds
        // to the window canvas; a window added later would lie over the fade.
        refs.fadeImage->transform().SetAsLastSibling();
    }
}

} // namespace edgefall::scenes
