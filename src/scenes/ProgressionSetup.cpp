/*
 * Creates the game objects for the progression interface in code and wires them together by
 * setting their public fields. Each stage uses pointers made before it: the status area and level
 * bar come first, then the two popups with their controllers, then the controller and currency
 * manager that point back at them. The popups share MakePopup, and their buttons reach the
 * controllers through click listeners. The scene's own value texts are reused, not copied. What
 * other code needs leaves through the returned ProgressionRefs, while inner parts such as the
 * popup views stay reachable through the controllers that hold them.
 */
#include "scenes/ProgressionSetup.h"

#include "app/LocalizedText.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "progression/ArmoryController.h"
#include "progression/BookController.h"
#include "progression/CurrencyManager.h"
#include "progression/LevelUpController.h"
#include "progression/LevelUpRewardCell.h"
#include "progression/LevelUpView.h"
#include "progression/UnlockView.h"
#include "progression/UnlockViewController.h"
#include "progression/UserDataArea.h"
#include "progression/UserDataController.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/SceneBuild.h"
#include "ui/CounterFeedback.h"
#include "ui/LevelProgressBar.h"
#include "ui/Localize.h"
#include "ui/ProgressBar.h"
#include "ui/Toast.h"
#include "ui/View.h"

#include <string>

namespace edgefall {

namespace {
constexpr Color TEXT = scenes::TEXT_COLOR;
constexpr Color LABEL = scenes::LABEL_COLOR;
constexpr Color PANEL{34, 31, 50, 245};
// The fourth figure is alpha: 150 of 255 darkens the scene by about 59 percent and leaves it
// visible behind the popup.
constexpr Color DIM{0, 0, 0, 150};
constexpr Color CONFIRM = scenes::BUTTON_COLOR;
constexpr Color ADS{200, 150, 50, 255};
constexpr Color EXP_BACK{40, 36, 56, 255};
constexpr Color EXP_FILL{120, 210, 110, 255};

// The text is made empty and gets a LocalizedText component that holds the key, so no wording is
// fixed here. The Text is returned so that a caller can still restyle it, as the two figure labels
// of the unlock notice do.
Text* LocalizedLabel(Transform* parent, const char* name, Vec2 at, Vec2 size, float fontSize,
                     const char* key) {
    Text* t = scenes::MakeText(name, parent, at, size, "", fontSize, TEXT);
    scenes::Localize(t, key);
    return t;
}

// One size for the popup buttons. At 230 wide, a pair centred at -125 and 125 spans -240 to -10
// and 10 to 240, which leaves a gap of 20 between them and 40 to each side of a 560 wide panel.
Button* MakeButton(Transform* parent, const char* name, Vec2 at, Color color, const char* key) {
    return scenes::MakeLabelButton(name, parent, at, {230.f, 72.f}, color, key, 26.f, 18.f, TEXT);
}

// A full-screen dimmed layer holding a centred panel; returns the panel.
GameObject* MakePopup(Transform* canvas, const char* name, Vec2 panelSize, GameObject*& root) {
    // The root goes back through the reference because callers need both objects: contents are
    // placed in the panel, while the view component and SetActive go on the root, so the dim layer
    // and the panel appear and vanish together.
    root = scenes::MakeStretched(name, canvas);
    auto* dim = root->AddComponent<Image>();
    dim->color = DIM; // swallows taps on what lies beneath
    // At the stretched root's pivot: the middle of the canvas.
    GameObject* panel = scenes::MakeRect("Panel", &root->transform(), {0.f, 0.f}, panelSize);
    auto* back = panel->AddComponent<Image>();
    back->color = PANEL;
    back->cornerRadius = 28.f;
    return panel;
}

// An invisible marker the reward icons fly to, over a status-bar counter's icon.
Transform* MakeDestination(Transform* canvas, const char* name, const char* tag, Text* counter,
                           Vec2 fallback) {
    // The fallback is a position on the canvas and holds when there is no counter text. The marker
    // is one unit in size because just its position matters.
    GameObject* go = scenes::MakeRect(name, canvas, fallback, {1.f, 1.f});
    go->SetTag(tag);
    if (counter) {
        // The counter's pill holds the icon 90 px left of the pill centre, the value 30 px right.
        if (Transform* pill = counter->transform().parent()) go->transform().SetParent(pill, false);
        // The offset is relative to the pill, so the marker stays over the icon wherever the
        // status bar puts the pill.
        go->transform().SetLocalPosition({-90.f, 0.f, 0.f});
    }
    return &go->transform();
}
} // namespace

// Needs setup.canvas, which also stands in for a missing statusBar or windowCanvas. The gold and
// ruby texts may be null: their feedback is then left out and their destinations use the fallback
// positions. Each call creates a complete new set of objects, so call it once per scene.
ProgressionRefs BuildProgression(const ProgressionSetup& setup) {
    ProgressionRefs out;
    Transform* canvas = setup.canvas;
    const float width = float(gfx::CANVAS_WIDTH);

    // Status bar: the scene's labels keep their layout; the live values are ours from now on.
    Transform* bar = setup.statusBar ? setup.statusBar : canvas;
    GameObject* areaGO = GameObject::Create("UserDataArea", bar);
    out.userDataArea = areaGO->AddComponent<UserDataArea>();
    out.userDataArea->m_GoldText = setup.goldText;
    out.userDataArea->m_RubyText = setup.rubyText;
    // The feedback component sits on the text's own game object, so it can be added only when
    // there is a text; otherwise the area's feedback pointer is not set here.
    if (setup.goldText) {
        auto* fb = setup.goldText->gameObject().AddComponent<CounterFeedback>();
        out.userDataArea->m_GoldUpFeedback = fb;
    }
    if (setup.rubyText) {
        auto* fb = setup.rubyText->gameObject().AddComponent<CounterFeedback>();
        out.userDataArea->m_RubyUpFeedback = fb;
    }
    // A thin bar along the status bar's lower edge; a narrow rim leaves its fill some height.
    constexpr float EXP_BAR_HEIGHT = 12.f, EXP_RIM = 2.f;
    // The fill grows from the left edge: its width is the bar's share.
    const Vec2 expSize{width - 20.f, EXP_BAR_HEIGHT};
    // The rim is taken off on both sides: 12 high less 2 * 2 leaves a fill 8 high, and the fill is
    // 4 narrower than its back.
    const Vec2 expFillSize{expSize.x - 2 * EXP_RIM, expSize.y - 2 * EXP_RIM};
    // The y axis points down and the position is the bar's centre: 2 units of margin plus half of
    // 12 put it 8 above the status bar's lower edge.
    GameObject* expRoot = scenes::MakeRect(
        "ExpBar", bar, {width * 0.5f, scenes::STATUS_BAR_HEIGHT - 2.f - EXP_BAR_HEIGHT * 0.5f}, expSize);
    auto* expBack = expRoot->AddComponent<Image>();
    expBack->color = EXP_BACK;
    expBack->cornerRadius = expSize.y * 0.5f;
    expBack->raycastTarget = false;
    // The pivot is the middle of the left edge, and the position is half the fill's width left of
    // the bar's centre. Changing the width therefore moves just the right end; with a centred
    // pivot the fill would shrink from both sides.
    GameObject* expFillRoot = scenes::MakeRect("Fill", &expRoot->transform(), {-expFillSize.x * 0.5f, 0.f},
                                               expFillSize, {0.f, 0.5f});
    auto* expFill = expFillRoot->AddComponent<Image>();
    expFill->color = EXP_FILL;
    expFill->cornerRadius = expFillSize.y * 0.5f;
    expFill->raycastTarget = false;
    auto* expBar = expRoot->AddComponent<ProgressBar>();
    expBar->m_Gauge = expFill;
    // Starts as 0 out of 1, an empty bar with a maximum that is not zero, until real figures are
    // set.
    expBar->m_Max = 1;
    expBar->m_Value = 0;
    out.levelProgressBar = expRoot->AddComponent<LevelProgressBar>();
    out.levelProgressBar->m_ProgressBar = expBar;
    out.levelProgressBar->m_LevelText = setup.levelText;
    // This is not scenes::Localize, which attaches a component to a text. The format is looked up
    // once, here, and stored as it reads at that moment.
    out.levelProgressBar->m_LevelFormat = Localize("UI_LEVEL");
    out.userDataArea->m_LevelProgressBar = out.levelProgressBar;

    out.goldDestination =
        MakeDestination(canvas, "GoldDestination", "GoldDestination", setup.goldText, {225.f, 56.f});
    out.rubyDestination =
        MakeDestination(canvas, "RubyDestination", "RubyDestination", setup.rubyText, {490.f, 56.f});

    // Level-up popup.
    GameObject* levelRoot = nullptr;
    Transform* windows = setup.windowCanvas ? setup.windowCanvas : canvas;
    // MakePopup fills levelRoot. Positions below count from the panel's centre, so its 520 units
    // of height run from -260 at the top to 260 at the bottom.
    GameObject* levelPanel = MakePopup(windows, "LevelUpView", {560.f, 520.f}, levelRoot);
    Transform* lp = &levelPanel->transform();
    LocalizedLabel(lp, "Title", {0.f, -200.f}, {500.f, 60.f}, 40.f, "LEVELUP_TITLE");
    Image* levelIcon =
        scenes::MakeImage("LevelIcon", lp, {0.f, -95.f}, {140.f, 140.f}, "", {90, 70, 160, 255});
    // Half of the 140 side, which rounds the square into a disc behind the level number.
    levelIcon->cornerRadius = 70.f;
    Text* levelText =
        scenes::MakeText("Level", &levelIcon->transform(), {0.f, 0.f}, {130.f, 90.f}, "", 64.f, TEXT);
    levelText->bold = true;
    auto* levelView = levelRoot->AddComponent<LevelUpView>();
    levelView->m_LevelIcon = &levelIcon->transform();
    levelView->m_LevelText = levelText;
    // Four reward lines between the level and the buttons: the most one level can give.
    for (int i = 0; i < 4; ++i) {
        // Rows are 34 apart and 32 high. The last is centred at 22 + 34 * 3 = 124 and ends at 140,
        // just above the buttons, which begin at 190 - 36 = 154. A fifth row would run into them.
        GameObject* cellGO = scenes::MakeRect("RewardCell" + std::to_string(i), lp,
                                              {0.f, 22.f + 34.f * float(i)}, {480.f, 32.f});
        auto* cell = cellGO->AddComponent<LevelUpRewardCell>();
        // The icon covers -175 to -145 and the text -135.5 to 239.5, which stays inside the cell's
        // right edge at 240.
        cell->m_Icon = scenes::MakeImage("Icon", &cellGO->transform(), {-160.f, 0.f}, {30.f, 30.f}, "");
        cell->m_Description = scenes::MakeText("Description", &cellGO->transform(), {52.f, 0.f},
                                               {375.f, 32.f}, "", 22.f, TEXT, gfx::HAlign::Left);
        cell->m_GoldIcon = "ui/coin";
        cell->m_RubyIcon = "ui/ruby";
        cell->m_ArmoryIcon = "ui/tab_armory"; // a square icon: the sword pictures are tall
        cell->m_FixIcon = "ui/fix";
        cellGO->SetActive(false);
        // Cells are stored from top to bottom, so index 0 is the line nearest the level icon.
        levelView->m_RewardCells.push_back(cell);
    }
    levelView->m_ConfirmButton = MakeButton(lp, "Confirm", {-125.f, 190.f}, CONFIRM, "LEVELUP_CONFIRM");
    levelView->m_ConfirmAdsButton = MakeButton(lp, "ConfirmAds", {125.f, 190.f}, ADS, "LEVELUP_CONFIRM_ADS");
    // Hidden once its contents are in place; the popup stays out of sight until something
    // activates the root.
    levelRoot->SetActive(false);

    // The controller has an object of its own outside the popup, so deactivating the popup's root
    // does not deactivate the controller.
    GameObject* levelUpGO = GameObject::Create("LevelUpController");
    out.levelUpController = levelUpGO->AddComponent<LevelUpController>();
    out.levelUpController->m_LevelUpView = levelView;
    {
        // The listeners capture handles by value and test them at each click, so neither the
        // controller nor the view is assumed to exist still. The rewards are requested before the
        // view is hidden. Both buttons follow the same steps and differ just in the controller
        // method called.
        Handle<LevelUpController> c = out.levelUpController;
        Handle<LevelUpView> v = levelView;
        levelView->m_ConfirmButton->onClick.AddListener([c, v] {
            if (c) c->ReceiveRewards();
            if (v) v->Show(false);
        });
        levelView->m_ConfirmAdsButton->onClick.AddListener([c, v] {
            if (c) c->ReceiveRewardsWithAds();
            if (v) v->Show(false);
        });
    }

    // Unlock notice.
    GameObject* unlockRoot = nullptr;
    GameObject* unlockPanel = MakePopup(windows, "UnlockView", {560.f, 600.f}, unlockRoot);
    Transform* up = &unlockPanel->transform();
    auto* unlockView = unlockRoot->AddComponent<UnlockView>();
    // The view is given the root, not the panel, so that showing or hiding it takes the dim layer
    // along.
    unlockView->m_View = unlockRoot;
    unlockView->m_TitleText = scenes::MakeText("Title", up, {0.f, -240.f}, {500.f, 56.f}, "", 38.f, TEXT);
    // Sword pictures stand four times as tall as they are wide.
    unlockView->m_ThumbnailImage = scenes::MakeImage("Thumbnail", up, {0.f, -100.f}, {46.f, 184.f}, "");
    unlockView->m_NameText = scenes::MakeText("Name", up, {0.f, 20.f}, {500.f, 48.f}, "", 32.f, TEXT);
    unlockView->m_DescriptionText =
        scenes::MakeText("Description", up, {0.f, 80.f}, {500.f, 60.f}, "", 22.f, TEXT);
    unlockView->m_DescriptionText->wrap = true;
    GameObject* swordArea = scenes::MakeRect("SwordArea", up, {0.f, 150.f}, {500.f, 60.f});
    unlockView->m_SwordArea = swordArea;
    // Two figures side by side, each under its name: bare numbers would not say what they count.
    Transform* sa = &swordArea->transform();
    // Each column is 220 wide around -120 or 120, leaving 20 between them. The labels are centred
    // 16 above the area's middle and the numbers 14 below it.
    LocalizedLabel(sa, "DamageLabel", {-120.f, -16.f}, {220.f, 28.f}, 19.f, "BOOK_DAMAGE_PER_SEC")->color =
        LABEL;
    LocalizedLabel(sa, "GoldLabel", {120.f, -16.f}, {220.f, 28.f}, 19.f, "BOOK_GOLD_PER_SEC")->color = LABEL;
    unlockView->m_SwordDamageRange =
        scenes::MakeText("Damage", sa, {-120.f, 14.f}, {220.f, 36.f}, "", 28.f, TEXT);
    unlockView->m_SwordGoldRange = scenes::MakeText("Gold", sa, {120.f, 14.f}, {220.f, 36.f}, "", 28.f, TEXT);
    unlockView->m_SwordDamageRange->bold = true;
    unlockView->m_SwordGoldRange->bold = true;
    // Takes exactly the same rectangle as the sword area, so the two would overlap if both had
    // contents and were shown together. Nothing is placed in it here.
    unlockView->m_EnemyArea = scenes::MakeRect("EnemyArea", up, {0.f, 150.f}, {500.f, 60.f});
    Button* close = MakeButton(up, "Close", {0.f, 240.f}, CONFIRM, "UI_CLOSE");
    unlockRoot->SetActive(false);
    GameObject* unlockGO = GameObject::Create("UnlockViewController");
    out.unlockViewController = unlockGO->AddComponent<UnlockViewController>();
    out.unlockViewController->m_View = unlockView;
    {
        Handle<UnlockViewController> c = out.unlockViewController;
        // Closing goes through the controller, unlike the level-up buttons, which hide their view
        // directly.
        close->onClick.AddListener([c] {
            if (c) c->Show(false);
        });
    }

    out.armoryController = GameObject::Create("ArmoryController")->AddComponent<ArmoryController>();
    out.bookController = GameObject::Create("BookController")->AddComponent<BookController>();

    // The currency manager shares this object and points at the controller beside it. This comes
    // late because the status area, the level-up controller and the armory controller must exist
    // before they can be assigned.
    GameObject* controllerGO = GameObject::Create("UserDataController");
    out.userDataController = controllerGO->AddComponent<UserDataController>();
    out.userDataController->m_UserDataArea = out.userDataArea;
    out.userDataController->m_LevelUpController = out.levelUpController;
    out.userDataController->m_ArmoryController = out.armoryController;
    out.currencyManager = controllerGO->AddComponent<CurrencyManager>();
    out.currencyManager->m_UserDataController = out.userDataController;

    // The toast sits above the bottom panel, over everything but the fade.
    GameObject* toastGO =
        scenes::MakeRect("Toast", windows, {width * 0.5f, scenes::FIELD_BOTTOM - 90.f}, {620.f, 70.f});
    auto* toastBack = toastGO->AddComponent<Image>();
    toastBack->color = {10, 10, 16, 220};
    toastBack->cornerRadius = 35.f;
    toastBack->raycastTarget = false;
    out.toast = toastGO->AddComponent<Toast>();
    out.toast->m_CanvasGroup = toastGO->AddComponent<CanvasGroup>();
    // Taps pass through the toast to what lies beneath. The image's own flag covers the
    // background; the group setting is there for the text as well, whose flag MakeText does not
    // touch.
    out.toast->m_CanvasGroup->blocksRaycasts = false;
    out.toast->m_Text =
        scenes::MakeText("Text", &toastGO->transform(), {0.f, 0.f}, {600.f, 60.f}, "", 28.f, TEXT);
    return out;
}

} // namespace edgefall
