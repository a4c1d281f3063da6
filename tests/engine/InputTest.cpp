/*
 * Checks which receiver a pointer event reaches and how the camera maps canvas pixels to the
 * world. A press goes to the topmost UI element under it and reaches the world handler, here
 * Field, when no UI takes it. The fixture builds a camera, a Field and a root canvas; tests add
 * buttons, send events through Input, run frames with world.Step and compare what the listeners
 * and Field recorded. The last two tests leave the UI aside for collider raycasts and camera
 * conversions. Canvas point (360, 640) is the screen centre and shows the camera's own position.
 */
#include "support/World.h"

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Collider2D.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/UIRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace edgefall {
namespace {

using testing::WorldTest;

// Plays the battle area by logging the pointer events the UI lets through. It is registered with
// Input just while enabled, so the pointer Input was given is withdrawn before the component is
// destroyed.
struct Field final : Component, IWorldPointerHandler {
    std::vector<std::string> got;
    // Written by a down alone, so after a whole tap it still holds the world point of the press.
    Vec3 lastWorld;
    void OnEnable() override { Input::AddWorldHandler(this); }
    void OnDisable() override { Input::RemoveWorldHandler(this); }
    void OnWorldPointerDown(const PointerEvent&, Vec3 w) override {
        got.push_back("down");
        lastWorld = w;
    }
    // Drags are logged as well, so a log of exactly down and up also shows that a tap sent no
    // drag.
    void OnWorldPointerDrag(const PointerEvent&, Vec3) override { got.push_back("drag"); }
    void OnWorldPointerUp(const PointerEvent&, Vec3) override { got.push_back("up"); }
};

class InputTest : public WorldTest {
  protected:
    Camera* cam = nullptr;
    Field* field = nullptr;
    GameObject* canvas = nullptr;
    void SetUp() override {
        GameObject* camObj = world.Create("Main Camera");
        camObj->SetTag("MainCamera");
        cam = camObj->AddComponent<Camera>();
        // This is half the view height: 12.8 world units spread over 1280 canvas pixels give the
        // 100.
        cam->orthographicSize = 6.4f; // 100 canvas pixels per unit
        field = world.Add<Field>("field");
        canvas = world.Create("RootUI");
        canvas->AddComponent<Canvas>();
    }
    // A 200 x 100 button centred at (cx, cy) on the canvas.
    Button* MakeButton(Vec2 centre, Transform* parent = nullptr) {
        // With no parent given, the button goes under the fixture's canvas. Later calls make later
        // siblings, which lie above earlier ones where they overlap.
        GameObject* b = world.Create("button", parent ? parent : &canvas->transform());
        auto* rect = b->AddComponent<UIRect>();
        rect->sizeDelta = {200.f, 100.f};
        b->transform().SetLocalPosition({centre.x, centre.y, 0.f});
        // The image is what pointers hit: with its raycastTarget off, taps go past the button to
        // the field.
        b->AddComponent<Image>();
        return b->AddComponent<Button>();
    }
    // Runs a frame after the down and another after the up, so press and release are handled in
    // separate frames and the result can be checked on return.
    void Tap(Vec2 p) {
        Input::PointerDown(p);
        world.Step();
        Input::PointerUp(p);
        world.Step();
    }
};

TEST_F(InputTest, UiTakesPointersBeforeTheBattleArea) {
    Button* button = MakeButton({360.f, 1100.f});
    std::vector<std::string> clicks;
    button->onPress.AddListener([&] { clicks.push_back("press"); });
    button->onRelease.AddListener([&] { clicks.push_back("release"); });
    button->onClick.AddListener([&] { clicks.push_back("click"); });
    world.Step();

    // The button covers x 260 to 460 and y 1050 to 1150, so this off-centre point still hits it.
    Tap({300.f, 1080.f});
    EXPECT_EQ(clicks, (std::vector<std::string>{"press", "release", "click"}));
    EXPECT_TRUE(field->got.empty());

    Tap({360.f, 640.f}); // the middle of the screen: no UI there
    EXPECT_EQ(field->got, (std::vector<std::string>{"down", "up"}));
    // The camera has not been moved, so the screen centre is the world origin.
    EXPECT_NEAR(field->lastWorld.x, 0.f, 1e-4f);
    EXPECT_NEAR(field->lastWorld.y, 0.f, 1e-4f);
}

// The receiver is chosen at the press and kept until the release. The button therefore hears the
// release even though the pointer has left it, but a click also needs the release to be inside.
TEST_F(InputTest, ReleaseOutsideIsNoClickAndThePressKeepsItsReceiver) {
    Button* button = MakeButton({360.f, 1100.f});
    int clicks = 0, releases = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->onRelease.AddListener([&] { ++releases; });
    world.Step();
    Input::PointerDown({360.f, 1100.f});
    world.Step();
    EXPECT_TRUE(Input::pointerHeld());
    // At y 600 the pointer is outside the button's 1050 to 1150. Drag and up arrive together,
    // before the next frame.
    Input::PointerDrag({360.f, 600.f});
    Input::PointerUp({360.f, 600.f});
    world.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(field->got.empty()) << "a press that began on the UI stays with the UI";
    EXPECT_FALSE(Input::pointerHeld());
}

// Walks one button through the switches that decide between clicking, swallowing a tap and letting
// it through. The counts run on from step to step, so each check relies on the taps before it.
TEST_F(InputTest, GroupsAndRaycastTargetsDecideWhatBlocks) {
    Button* button = MakeButton({360.f, 640.f});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* group = canvas->AddComponent<CanvasGroup>();
    world.Step();

    group->interactable = false; // still blocks, but the button ignores it
    Tap({360.f, 640.f});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(field->got.empty());

    group->interactable = true;
    group->blocksRaycasts = false; // pointers pass through to the field
    Tap({360.f, 640.f});
    EXPECT_EQ(clicks, 0);
    // A tap that gets through adds two entries, a down and an up; the next one brings the total to
    // 4.
    EXPECT_EQ(field->got.size(), 2u);

    group->blocksRaycasts = true;
    button->GetComponent<Image>()->raycastTarget = false;
    Tap({360.f, 640.f});
    EXPECT_EQ(field->got.size(), 4u);

    button->GetComponent<Image>()->raycastTarget = true;
    Tap({360.f, 640.f});
    EXPECT_EQ(clicks, 1);
}

// A disabled CanvasGroup must count as absent: its alpha and interactable values stay stored but
// have no effect until it is enabled again.
TEST_F(InputTest, ASwitchedOffGroupNeitherDimsNorBlocksItsButtons) {
    Button* button = MakeButton({360.f, 640.f});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    group->interactable = false;
    group->SetEnabled(false);
    world.Step();
    Tap({360.f, 640.f});
    EXPECT_EQ(clicks, 1);
    auto* image = button->GetComponent<Image>();
    EXPECT_EQ(image->stateTint, button->colors.normal);
    EXPECT_EQ(image->groupAlpha(), 1.f);

    group->SetEnabled(true);
    // A frame runs before the tap so that the button can take on its disabled tint.
    world.Step();
    Tap({360.f, 640.f});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->stateTint, button->colors.disabled);
    EXPECT_EQ(image->groupAlpha(), 0.5f);
}

// A button that ignored the press must not react to the release either, even if it has become
// interactable in between. Otherwise half a tap would count as a click.
TEST_F(InputTest, AClickNeedsAPressTheButtonTook) {
    Button* button = MakeButton({360.f, 640.f});
    std::vector<std::string> got;
    button->onPress.AddListener([&] { got.push_back("press"); });
    button->onRelease.AddListener([&] { got.push_back("release"); });
    button->onClick.AddListener([&] { got.push_back("click"); });
    button->interactable = false;
    world.Step();
    Input::PointerDown({360.f, 640.f});
    world.Step();
    button->interactable = true; // wakes up while the finger is down
    Input::PointerUp({360.f, 640.f});
    world.Step();
    EXPECT_TRUE(got.empty());

    Tap({360.f, 640.f}); // the next whole tap counts
    EXPECT_EQ(got, (std::vector<std::string>{"press", "release", "click"}));
}

// The first two buttons share one rectangle, x 260 to 460, while the popup's covers x 400 to 600.
// A tap at 300 is thus decided between siblings and one at 420 between canvases.
TEST_F(InputTest, TopmostElementWinsAcrossCanvasesAndSiblings) {
    Button* under = MakeButton({360.f, 640.f});
    Button* over = MakeButton({360.f, 640.f}); // later sibling: drawn on top
    GameObject* popup = world.Create("popup");
    popup->AddComponent<Canvas>()->sortingOrder = 10;
    Button* top = MakeButton({500.f, 640.f}, &popup->transform());
    std::string hit;
    under->onClick.AddListener([&] { hit = "under"; });
    over->onClick.AddListener([&] { hit = "over"; });
    top->onClick.AddListener([&] { hit = "top"; });
    world.Step();
    Tap({300.f, 640.f});
    EXPECT_EQ(hit, "over");
    Tap({420.f, 640.f}); // inside both canvases' buttons
    EXPECT_EQ(hit, "top");
}

// Canvases take pointers by sorting order, then the later in the scene's depth-first order
// (not the order they were made in); a canvas inside another goes with it, whatever its own
// order; under a switched-off canvas a canvas takes pointers on its own.
TEST_F(InputTest, CanvasesTakePointersBySortingOrderThenSceneOrder) {
    GameObject* firstRoot = world.Create("first root"); // before "second" in the scene
    GameObject* second = world.Create("second");
    second->AddComponent<Canvas>();
    // Buttons a and b overlap under equal sorting orders. "second" comes after "first root" and
    // its subtree, so a wins although the canvas of b was made later.
    Button* a = MakeButton({100.f, 200.f}, &second->transform());
    GameObject* madeLast = world.Create("made last", &firstRoot->transform());
    madeLast->AddComponent<Canvas>();
    Button* b = MakeButton({100.f, 200.f}, &madeLast->transform());
    GameObject* nested = world.Create("nested", &second->transform());
    // The 100 does not lift this canvas above the popup's 10, because it goes with "second" around
    // it.
    nested->AddComponent<Canvas>()->sortingOrder = 100;
    Button* n = MakeButton({500.f, 900.f}, &nested->transform());
    GameObject* popup = world.Create("popup");
    popup->AddComponent<Canvas>()->sortingOrder = 10;
    Button* p = MakeButton({500.f, 900.f}, &popup->transform());
    Button* root = MakeButton({300.f, 1100.f});
    GameObject* off = world.Create("switched off");
    Canvas* offCanvas = off->AddComponent<Canvas>();
    offCanvas->sortingOrder = -5;
    // While this canvas is off, its -5 does not apply to "inner", which then beats the root canvas
    // by coming later in the scene.
    offCanvas->SetEnabled(false);
    GameObject* inner = world.Create("inner", &off->transform());
    inner->AddComponent<Canvas>();
    Button* i = MakeButton({300.f, 1100.f}, &inner->transform());
    std::string hit;
    // The first pair is spelled out to fix the element type for the bare braces after it. Each
    // listener keeps its own copy of the name and writes to the shared hit.
    for (auto [button, name] :
         {std::pair{a, "a"}, {b, "b"}, {n, "nested"}, {p, "popup"}, {root, "root"}, {i, "inner"}})
        button->onClick.AddListener([&hit, name = std::string(name)] { hit = name; });
    world.Step();
    const std::pair<Vec2, const char*> taps[] = {
        {{100.f, 200.f}, "a"}, {{500.f, 900.f}, "popup"}, {{300.f, 1100.f}, "inner"}};
    for (const auto& [at, expected] : taps) {
        // Without this, a tap that reached nothing could pass on the name left by an earlier one.
        hit.clear();
        Tap(at);
        EXPECT_EQ(hit, expected) << at.x << ", " << at.y;
    }
    // With the popup gone, the nested canvas is the topmost at (500, 900).
    popup->SetActive(false);
    offCanvas->SetEnabled(true); // inner now draws with it, below the fixture's canvas
    hit.clear();
    Tap({500.f, 900.f});
    EXPECT_EQ(hit, "nested");
    Tap({300.f, 1100.f});
    EXPECT_EQ(hit, "root");
}

TEST_F(InputTest, RaycastFindsTheTopmostColliderThroughTheCamera) {
    auto* box = world.Create("box")->AddComponent<Collider2D>();
    box->SetBox({1.f, 1.f});
    box->transform().SetPosition({1.f, 0.f, 0.f});
    auto* coin = world.Create("coin")->AddComponent<Collider2D>();
    coin->SetCircle(0.5f);
    coin->transform().SetPosition({1.2f, 0.f, 0.f});
    coin->order = 1;
    world.Step();
    // World (1, 0) is canvas (460, 640).
    EXPECT_EQ(Physics::Raycast({460.f, 640.f}), coin);
    // Canvas x 420 is world x 0.6, while the circle starts at 1.2 - 0.5 = 0.7.
    EXPECT_EQ(Physics::Raycast({420.f, 640.f}), box) << "outside the circle, inside the box";
    EXPECT_EQ(Physics::Raycast({360.f, 300.f}), nullptr);
    // No frame runs before the next raycast, so switching an object off must take effect on
    // raycasts at once.
    coin->gameObject().SetActive(false);
    EXPECT_EQ(Physics::Raycast({460.f, 640.f}), box);

    cam->transform().SetPosition({1.f, 0.f, -10.f}); // the camera follows: the centre sees (1, 0)
    EXPECT_EQ(Physics::Raycast({360.f, 640.f}), box);
    // The shake offset moves the view for raycasts too: ten units put the centre far away from the
    // box.
    cam->shakeOffset = {10.f, 0.f};
    EXPECT_EQ(Physics::Raycast({360.f, 640.f}), nullptr);
}

// Converts a point to the canvas and back under a reduced viewport, which must cancel out.
TEST_F(InputTest, CameraMapsWorldAndCanvasBothWays) {
    cam->viewport = {0.f, 0.1f, 1.f, 0.8f}; // bars above and below
    const Vec2 c = cam->WorldToCanvas({1.f, 2.f, 0.f});
    const Vec3 w = cam->CanvasToWorld(c);
    EXPECT_NEAR(w.x, 1.f, 1e-4f);
    EXPECT_NEAR(w.y, 2.f, 1e-4f);
    // The viewport runs from 0.1 to 0.9 of the height, so its middle is still y 640.
    EXPECT_NEAR(cam->WorldToCanvas({0.f, 0.f, 0.f}).y, 640.f, 1e-3f);
    // 1024 pixels for 12.8 units make 80 per unit instead of the 100 of a full-height view.
    EXPECT_NEAR(cam->pixelsPerUnit(), 1280.f * 0.8f / 12.8f, 1e-3f);
}

} // namespace
} // namespace edgefall
