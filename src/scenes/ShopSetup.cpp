/*
 * Creates the sound manager, the reward flight manager, the shop controller and the skill buttons,
 * and returns pointers to them for the caller to connect further. The gold and ruby icon templates
 * are single shared objects: the flight manager and, when there is one, the object pool point at
 * the same two. Skill buttons and boost badges go into the bottom panel or, without one, straight
 * onto the canvas at the matching height. The badges' timers are written directly into the shop
 * controller's fields, so the controller has to be made before them.
 */
#include "scenes/ShopSetup.h"

#include "app/SoundManager.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/SceneBuild.h"
#include "scenes/Scenes.h"
#include "shop/ShopController.h"
#include "ui/ObjectPool.h"
#include "ui/PointIcon.h"
#include "ui/ShopUtilManager.h"
#include "ui/SkillButton.h"
#include "ui/TimeText.h"

#include <filesystem>

namespace edgefall {

namespace {
constexpr Color TEXT = scenes::TEXT_COLOR;
constexpr Color SKILL{60, 56, 88, 255};
constexpr Color BADGE{20, 18, 30, 220};
// Asked for once per template, so gold and ruby each have their own 50.
constexpr int POOLED_ICONS = 50; // a burst can hold 50 icons

// The body of both icon templates, which differ only in the picture. Neither the image nor the
// group takes taps, so icons flying over the screen do not block the buttons beneath.
void BuildIcon(GameObject& go, const char* sprite) {
    go.AddComponent<UIRect>()->SetSize({44.f, 44.f});
    auto* image = go.AddComponent<Image>();
    image->sprite = sprite;
    image->raycastTarget = false;
    auto* group = go.AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    go.AddComponent<PointIcon>()->m_CanvasGroup = group;
}

// The parts are stacked in the order they are made: back, picture, progress ring, time, price. The
// back is the button's target, and picture and ring let taps through to it.
SkillButton* MakeSkill(Transform* parent, const char* name, Vec2 at, const char* sprite) {
    GameObject* go = scenes::MakeRect(name, parent, at, {120.f, 120.f});
    auto* back = go->AddComponent<Image>();
    back->color = SKILL;
    back->cornerRadius = 24.f;
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = back;
    Image* picture = scenes::MakeImage("Picture", &go->transform(), {0.f, 0.f}, {84.f, 84.f}, sprite);
    picture->raycastTarget = false;
    Image* ring =
        scenes::MakeImage("Progress", &go->transform(), {0.f, 0.f}, {120.f, 120.f}, "", {0, 0, 0, 120});
    // The ring is a dark, half transparent cover as large as the button, filled by angle, so the
    // picture stays visible under it.
    ring->fillMethod = gfx::FillMethod::Radial360;
    ring->raycastTarget = false;
    Text* time = scenes::MakeText("Time", &go->transform(), {0.f, 0.f}, {110.f, 40.f}, "", 26.f, TEXT);
    auto* timeText = time->gameObject().AddComponent<TimeText>();
    timeText->m_Text = time;
    GameObject* price = scenes::MakeRect("Price", &go->transform(), {0.f, 48.f}, {90.f, 30.f});
    price->AddComponent<Image>()->color = BADGE;

    auto* skill = go->AddComponent<SkillButton>();
    skill->m_Button = button;
    skill->m_ButtonImage = picture;
    skill->m_SkillActivated = sprite;
    skill->m_ProgressImage = ring;
    skill->m_TimeText = timeText;
    skill->m_PriceArea = price;
    return skill;
}

// A badge between the skill buttons and the menu buttons counting a running boost down, with the
// picture of its shop row.
GameObject* MakeBoostArea(Transform* parent, const char* name, Vec2 at, const char* sprite,
                          TimeText*& timer) {
    // The timer goes back through the reference parameter, which lets the caller pass a field of
    // the shop controller directly.
    constexpr float H = scenes::PANEL_BOOST_HEIGHT;
    GameObject* area = scenes::MakeRect(name, parent, at, {150.f, H});
    auto* back = area->AddComponent<Image>();
    back->color = BADGE;
    back->cornerRadius = H * 0.5f;
    back->raycastTarget = false;
    // The icon is 4 smaller than the badge's height. Its centre is half the height plus 2 from the
    // left edge, so it sits in the rounded end with 4 to its left and 2 above and below.
    scenes::MakeImage("Icon", &area->transform(), {-75.f + H * 0.5f + 2.f, 0.f}, {H - 4.f, H - 4.f}, sprite);
    Text* text = scenes::MakeText("Time", &area->transform(), {16.f, 0.f}, {100.f, H}, "", 24.f, TEXT);
    timer = text->gameObject().AddComponent<TimeText>();
    timer->m_Text = text;
    // The badge starts hidden, as no boost is running when it is built.
    area->SetActive(false);
    return area;
}
} // namespace

// The template is made at the first call and lives until the program ends, so pointers to it stay
// valid and are the same wherever they are taken.
const Prefab& GoldIconPrefab() {
    static const Prefab prefab{"GoldIcon", [](GameObject& go) { BuildIcon(go, "ui/coin"); }};
    return prefab;
}

const Prefab& RubyIconPrefab() {
    static const Prefab prefab{"RubyIcon", [](GameObject& go) { BuildIcon(go, "ui/ruby"); }};
    return prefab;
}

ShopRefs BuildShop(const ShopSetup& setup) {
    ShopRefs out;
    Transform* canvas = setup.canvas;

    GameObject* soundGO = GameObject::Create("SoundManager");
    out.soundManager = soundGO->AddComponent<SoundManager>();
    out.soundManager->m_Device = scenes::GetAudioDevice();
    out.soundManager->LoadClips((std::filesystem::path(Resources::AssetsRoot()) / "sound").string());

    // The pool is optional; the flight manager gets its templates below either way.
    if (setup.objectPool) {
        setup.objectPool->m_ObjectPoolInfo.emplace_back(&GoldIconPrefab(), POOLED_ICONS);
        setup.objectPool->m_ObjectPoolInfo.emplace_back(&RubyIconPrefab(), POOLED_ICONS);
    }
    GameObject* utilGO = GameObject::Create("ShopUtilManager");
    out.shopUtilManager = utilGO->AddComponent<ShopUtilManager>();
    out.shopUtilManager->m_GoldIconTemplate = &GoldIconPrefab();
    out.shopUtilManager->m_RubyIconTemplate = &RubyIconPrefab();
    out.shopUtilManager->m_GoldEnd = setup.goldDestination;
    out.shopUtilManager->m_RubyEnd = setup.rubyDestination;
    // The flights have a root of their own so that icons can pass over the screens; the canvas
    // stands in for it.
    out.shopUtilManager->m_Root = setup.flightCanvas ? setup.flightCanvas : canvas;

    // Skill buttons in a row at the top of the bottom panel.
    Transform* panel = setup.bottomPanel ? setup.bottomPanel : canvas;
    // Heights in the panel count from its own top, those on the canvas from the canvas's, so the
    // field's bottom is added only in the second case. The PANEL_ offsets then serve both.
    const float top = setup.bottomPanel ? 0.f : scenes::FIELD_BOTTOM;
    const float y = top + scenes::PANEL_SKILLS_Y;
    // Four centres 150 apart span 450, so the first is 225 left of the middle. Buttons 120 wide
    // leave 30 between them.
    const float x0 = float(gfx::CANVAS_WIDTH) * 0.5f - 225.f;
    out.fastAttackButton = MakeSkill(panel, "FastAttackButton", {x0, y}, "sword/grade_03");
    out.monsterIncButton = MakeSkill(panel, "MonsterIncButton", {x0 + 150.f, y}, "enemy/slime_green");
    out.speedFixButton = MakeSkill(panel, "SpeedFixButton", {x0 + 300.f, y}, "ui/fix");
    out.spawnAxeButton = MakeSkill(panel, "SpawnAxeButton", {x0 + 450.f, y}, "sword/grade_07");

    GameObject* shopGO = GameObject::Create("ShopController");
    out.shopController = shopGO->AddComponent<ShopController>();
    ShopController* shop = out.shopController;
    const float boostY = top + scenes::PANEL_BOOSTS_Y;
    const float mid = float(gfx::CANVAS_WIDTH) * 0.5f;
    // The badges are 150 wide and 170 apart, which leaves 20 between them.
    shop->m_PressAttackTimerArea = MakeBoostArea(panel, "PressAttackTimerArea", {mid - 170.f, boostY},
                                                 "ui/shop_press_attack", shop->m_PressAttackTimer);
    shop->m_GoldBoostTimerArea = MakeBoostArea(panel, "GoldBoostTimerArea", {mid, boostY},
                                               "ui/shop_gold_boost", shop->m_GoldBoostTimer);
    shop->m_ExpBoostTimerArea = MakeBoostArea(panel, "ExpBoostTimerArea", {mid + 170.f, boostY},
                                              "ui/shop_exp_boost", shop->m_ExpBoostTimer);
    // The shop screen and its rows come with the other screens (BuildShopScreen).
    return out;
}

} // namespace edgefall
