/*
 * Builds the swords of the battle field and wires them to the controllers that use them.
 * BuildSwordField works out each position with a placement function, has CreateSword assemble the
 * object tree, then hands the finished lists to the sword controller, which the battle controller
 * and, through it, the touch controller are linked to. Gauges live on the canvas rather than under
 * their swords, so a small follower component ties the two together by a handle and copies
 * position and visibility across. The database has to be loaded first when the number of main
 * swords is left to it.
 */
#include "scenes/SwordSetup.h"
#include "progression/BookController.h"
#include "progression/UnlockViewController.h"

#include "battle/BattleController.h"
#include "battle/Gauge.h"
#include "battle/Sword.h"
#include "battle/SwordAnimationReceiver.h"
#include "battle/SwordBuilder.h"
#include "battle/SwordController.h"
#include "battle/SwordFixFeedback.h"
#include "battle/SwordSwing.h"
#include "battle/TouchController.h"
#include "data/DatabaseManager.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/FillBar.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/UIRect.h"
#include "ui/CameraShake.h"

#include <spdlog/fmt/fmt.h>

#include <string>

namespace edgefall {
namespace {

constexpr float SIDE_X = 2.95f;
constexpr float ROW_GAP = 2.3f;
constexpr float AXE_Y = 3.25f;
constexpr Vec2 GAUGE_SIZE{64.f, 9.f};
constexpr float GAUGE_DROP = 0.3f; // world units below the grip

// Keeps a sword's durability bar under its grip on the canvas, and invisible while the sword is
// put away (its own object is switched by the sword, so it cannot do this itself).
class SwordGaugeHolder final : public Component {
  public:
    // A handle, not a bare pointer: the bar sits under the canvas and can outlive its sword, and
    // this then reads as null.
    Handle<Sword> sword;
    CanvasGroup* group = nullptr;

    void LateUpdate() override {
        Sword* s = sword.get();
        if (!s) {
            Destroy(&gameObject()); // the sword is gone; its bar goes too
            return;
        }
        // Comes after the test for a lost sword, so an orphaned bar is still removed on unseen
        // frames; only the fading and placing are skipped.
        if (Engine::unseen()) return;
        const bool shown = s && s->gameObject().activeInHierarchy();
        // Fading with alpha keeps this object active, so the update goes on running and notices
        // when the sword comes back.
        if (group) group->alpha = shown ? 1.f : 0.f;
        if (!shown) return;
        // With no main camera the bar keeps its last place.
        if (Camera* camera = Camera::main()) {
            Vec3 world = s->transform().position();
            world.y -= GAUGE_DROP;
            const Vec2 p = camera->WorldToCanvas(world);
            transform().SetLocalPosition({p.x, p.y, 0.f});
        }
    }
};

// Makes holder > Bar > Fill. The follower sits on the holder and the Gauge on Bar, so switching
// Bar off does not stop the following. The feedback component is returned through the second
// result, which must not be null.
Gauge* CreateGauge(Transform* canvas, Sword* sword, SwordFixFeedback** feedback) {
    GameObject* holder = GameObject::Create(fmt::format("{}Gauge", sword->gameObject().name()), canvas);
    auto* holderRect = holder->AddComponent<UIRect>();
    holderRect->SetSize(GAUGE_SIZE);
    auto* follow = holder->AddComponent<SwordGaugeHolder>();
    follow->sword = sword;
    follow->group = holder->AddComponent<CanvasGroup>();
    follow->group->blocksRaycasts = false;

    GameObject* go = GameObject::Create("Bar", &holder->transform());
    go->AddComponent<UIRect>()->SetSize(GAUGE_SIZE);
    auto* back = go->AddComponent<Image>();
    back->color = Color{24, 18, 14, 200};
    back->raycastTarget = false;

    GameObject* fillGo = GameObject::Create("Fill", &go->transform());
    // 60 by 5 inside the 64 by 9 back, which leaves a dark rim around the fill.
    fillGo->AddComponent<UIRect>()->SetSize({GAUGE_SIZE.x - 4.f, GAUGE_SIZE.y - 4.f});
    auto* fill = fillGo->AddComponent<Image>();
    fill->color = Color{120, 220, 255, 255};
    fill->fillMethod = gfx::FillMethod::Horizontal;
    fill->raycastTarget = false;

    auto* bar = go->AddComponent<FillBar>();
    bar->fill = fill;
    auto* gauge = go->AddComponent<Gauge>();
    gauge->m_Bar = bar;
    *feedback = go->AddComponent<SwordFixFeedback>();
    return gauge;
}

} // namespace

// An odd count puts the extra sword on the left, and each column is centred on y = 0 by itself.
// With 6 swords, 0 to 2 stand left at y 2.3, 0 and -2.3, and 3 to 5 stand right at the same
// heights. With 5, the right column has two, at 1.15 and -1.15.
SwordPlacement MainSwordPlacement(int index, int count) {
    // Left column top to bottom, then the right column; blades point in at the enemies.
    const int perSide = (count + 1) / 2;
    const bool right = index >= perSide;
    const int row = right ? index - perSide : index;
    const int rows = right ? count - perSide : perSide;
    const float y = (float(rows - 1) * 0.5f - float(row)) * ROW_GAP;
    return {Vec3{right ? SIDE_X : -SIDE_X, y, 0.f}, right ? 90.f : -90.f, right};
}

SwordPlacement AxePlacement(int index) {
    // Top and bottom of the field, then alternating a little further out.
    const bool top = index % 2 == 0;
    // Axes come in top and bottom pairs sharing one x: 0 and 1 at 0, 2 and 3 at -1.2, 4 and 5 at
    // 2.4, 6 and 7 at -3.6. The integer division gives the pair's distance and the remainder by 4
    // its side.
    const float spread = float(index / 2) * 1.2f * (index % 4 < 2 ? 1.f : -1.f);
    return {Vec3{spread, top ? AXE_Y : -AXE_Y, 0.f}, top ? 180.f : 0.f, !top};
}

// The root object carries the Sword and the field position; its Animator child does the turning.
// Model and trail anchor hang under that child, so they swing while the grip stays put. Returns
// null if the root cannot be created.
Sword* CreateSword(Transform* parent, const char* name, const SwordPlacement& placement, Transform* canvas) {
    GameObject* go = GameObject::Create(name, parent);
    if (!go) return nullptr;
    go->transform().SetLocalPosition(placement.position);

    GameObject* animatorGo = GameObject::Create("Animator", &go->transform());
    auto* swing = animatorGo->AddComponent<SwordSwing>();
    swing->m_RestAngle = placement.restAngle;
    // Negating the swing's own default angles makes a right-hand sword wind up the opposite way,
    // the mirror image of a left-hand one.
    if (placement.mirrored) {
        swing->m_RiseAngle = -swing->m_RiseAngle;
        swing->m_StrikeAngle = -swing->m_StrikeAngle;
    }
    // Turned to rest straight away, so the blade already points the right way before any swing has
    // run.
    swing->transform().SetLocalRotationZ(placement.restAngle);
    auto* receiver = animatorGo->AddComponent<SwordAnimationReceiver>();
    swing->m_Receiver = receiver;
    swing->AddRestStateBehaviour();

    GameObject* model = GameObject::Create("Model", &animatorGo->transform());
    GameObject* trail = GameObject::Create("TrailAnchor", &animatorGo->transform());
    trail->transform().SetLocalPosition({0.f, 1.2f, 0.f});

    auto* sword = go->AddComponent<Sword>();
    sword->m_Animator = swing;
    sword->m_Model = &model->transform();
    sword->m_TrailTrans = &trail->transform();
    sword->m_ModelSize = {0.62f, 1.75f};
    receiver->m_Sword = sword;
    // Needs the sword's object name, which becomes the gauge's: "Sword0" gets "Sword0Gauge".
    // Without a canvas both gauge fields are left as they were.
    if (canvas) sword->m_FixGauge = CreateGauge(canvas, sword, &sword->m_FixGaugeFeedback);
    return sword;
}

// Swords are made before the controllers because the finished lists are assigned to them further
// down. If the root cannot be created, the result has only null pointers and empty lists.
SwordFieldRefs BuildSwordField(const SwordFieldSetup& setup) {
    SwordFieldRefs refs;
    GameObject* root = GameObject::Create("Swords", setup.field);
    if (!root) return refs;

    // Only a negative count asks for one sword per armory entry; 0 is taken literally and makes
    // none.
    const int mainCount = setup.mainSwordCount >= 0 ? setup.mainSwordCount
                                                    : int(DatabaseManager::Instance().armoryData().size());
    for (int i = 0; i < mainCount; ++i) {
        const std::string name = fmt::format("Sword{}", i);
        refs.mainSwords.push_back(
            CreateSword(&root->transform(), name.c_str(), MainSwordPlacement(i, mainCount), setup.canvas));
    }
    for (int i = 0; i < setup.axeCount; ++i) {
        const std::string name = fmt::format("Axe{}", i);
        Sword* axe = CreateSword(&root->transform(), name.c_str(), AxePlacement(i), setup.canvas);
        // Axes join the battle through the spawn-axe skill.
        axe->gameObject().SetActive(false);
        refs.axes.push_back(axe);
    }
    // The touch sword strikes without a swing, so it has no model or gauge of its own.
    GameObject* touchGo = GameObject::Create("TouchSword", &root->transform());
    refs.touchSword = touchGo->AddComponent<Sword>();

    GameObject* control = GameObject::Create("BattleControl");
    refs.builder = control->AddComponent<SwordBuilder>();
    refs.swordController = control->AddComponent<SwordController>();
    refs.swordController->m_Swords = refs.mainSwords;
    refs.swordController->m_SubSwords = refs.axes;
    refs.swordController->m_TouchSword = refs.touchSword;
    refs.swordController->m_Builder = refs.builder;
    refs.swordController->m_UnlockViewController = setup.unlockView;
    refs.swordController->m_BookController = setup.book;

    refs.battleController = control->AddComponent<BattleController>();
    refs.battleController->m_SwordController = refs.swordController;
    refs.touchController = control->AddComponent<TouchController>();
    refs.touchController->m_BattleController = refs.battleController;

    GameObject* rig = GameObject::Create("CameraRig");
    refs.virtualCamera = rig->AddComponent<VirtualCamera>();
    refs.virtualCamera->m_Camera = setup.camera;
    // Scales with the camera's size at this moment, so set that size before building: a size of 11
    // gives a third of a unit per unit of distance. Without a camera the rig keeps its default
    // ratio.
    if (setup.camera) refs.virtualCamera->orthographicSizePerDistance = setup.camera->orthographicSize / 33.f;
    refs.cameraController = rig->AddComponent<MainCameraController>();
    refs.cameraController->m_VirtualCamera = refs.virtualCamera;
    return refs;
}

} // namespace edgefall
