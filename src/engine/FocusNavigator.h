#pragma once
// Playing without a pointer. The arrow keys (and a controller's d-pad or stick) move a focus ring
// over what a pointer could press now: the interactable buttons, and the text fields, that a
// raycast at their centre reaches, so a modal window keeps the focus inside itself. A move goes to
// the nearest of them in that direction; held, it repeats. Enter (or A) presses the button in
// focus as a pointer would, held as long as the key is (a buy button's hold repeats), and gives a
// text field the keyboard. The ring appears with the first such key and hides at the next pointer
// use; while hidden it draws nothing. A row of a scroll view counts while its list shows some of
// it, and focusing it scrolls it into view.
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"

#include <array>
#include <string>
#include <vector>

namespace edgefall {

class Button;
class GameObject;
class Image;
class UIRect;

enum class FocusMove { Up, Down, Left, Right };

class FocusNavigator final : public Component {
  public:
    static constexpr float REPEAT_DELAY = 0.4f;     // seconds a held move waits before repeating
    static constexpr float REPEAT_INTERVAL = 0.12f; // then one move every this many seconds
    // How far off the direction a candidate may lie: its sideways gap at most this many times its
    // distance ahead (about 56 degrees either side).
    static constexpr float CONE = 1.5f;

    // The ring's look, set before the first frame. Corner images: top-left, top-right,
    // bottom-left, bottom-right, each `corner` pixels square (empty: solid squares).
    Color ringColor{255, 214, 90, 255};
    float ringThickness = 4.f;
    float ringPadding = 6.f; // pixels outside the focused element
    float ringCorner = 16.f;
    std::array<std::string, 4> ringCorners;
    int ringSortingOrder = 30000; // above every window

    // The scene's one, if any.
    static FocusNavigator* Instance();

    // The Button or text field in focus (null: none yet).
    Component* focused() const;
    bool ringShown() const { return m_Shown; }
    // Focus moves there and the ring shows (a target a pointer cannot press now is refused).
    bool Focus(Component* target);
    // From the next frame the focus is inside root (a screen just opened by a key), on what lies
    // nearest its upper middle; it stays put when nothing inside can be pressed.
    void FocusInside(Component* root);
    // One step as the key would do it; false when nothing lies that way.
    bool Move(FocusMove move);
    void HideRing();
    // The ring's rectangle on the canvas while shown (tests, and what the player sees).
    RectF ringRect() const;

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override; // the ring follows its element as it moves

  private:
    bool Reachable(const Component& target) const;
    void Collect();
    Component* Default();
    void Show();
    void SetFocus(Component* target);
    void ScrollIntoView(const Component& target);
    void Press(Key key);
    void Release(bool click);
    void BuildRing();
    void PlaceRing();
    void Step(FocusMove move);
    void FollowTextFocus();

    Handle<Component> m_Focus;
    Handle<Component> m_Before; // where the focus was when a window took it away
    Handle<Component> m_Inside; // FocusInside's root, until the next frame
    Handle<Button> m_Pressed;   // held down by a key
    Key m_PressKey = Key::Count;
    bool m_Shown = false;
    unsigned m_PointerUses = 0;
    Key m_HeldMove = Key::Count;
    FocusMove m_Retry = FocusMove::Up; // a move past a list's made rows, tried again next frame
    bool m_HasRetry = false;
    bool m_Retrying = false;
    float m_NextRepeat = 0.f;
    std::vector<Component*> m_Candidates; // reused: a key's look-around allocates nothing
    GameObject* m_Ring = nullptr;         // the ring's canvas, inactive while hidden
    UIRect* m_RingRect = nullptr;
    std::array<Image*, 4> m_Edges{};   // top, bottom, left, right
    std::array<Image*, 4> m_Corners{}; // as ringCorners
    RectF m_RingAt;
};

} // namespace edgefall
