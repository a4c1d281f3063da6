/*
 * Moves a keyboard and gamepad focus among the buttons and text fields of the active scene and
 * draws a ring around the focused one. Update works in a fixed order: it hides the ring after
 * pointer use, adopts a field that has the keyboard, serves FocusInside, replaces a lost focus,
 * retries a move that had to scroll a list, then reads the keys. Collect fills m_Candidates, which
 * Default and the searches read, so it has to run just before them. Buttons and fields receive key
 * presses as made-up pointer events, and LateUpdate settles the ring.
 */
#include "engine/FocusNavigator.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SceneInstance.h"
#include "engine/ScrollView.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/UIRect.h"

#include <algorithm>
#include <cmath>

namespace edgefall {
namespace {

SceneInstance<FocusNavigator> s_Instance{"FocusNavigator"};

struct MoveKey {
    Key key;
    FocusMove move;
};
constexpr MoveKey MOVE_KEYS[] = {
    {Key::Up, FocusMove::Up},        {Key::Down, FocusMove::Down},      {Key::Left, FocusMove::Left},
    {Key::Right, FocusMove::Right},  {Key::PadUp, FocusMove::Up},       {Key::PadDown, FocusMove::Down},
    {Key::PadLeft, FocusMove::Left}, {Key::PadRight, FocusMove::Right},
};
constexpr Key PRESS_KEYS[] = {Key::Enter, Key::PadA};

// The Up at the end is for a key missing from the table; Update passes keys it took from there.
FocusMove MoveOf(Key key) {
    for (const MoveKey& m : MOVE_KEYS)
        if (m.key == key) return m.move;
    return FocusMove::Up;
}

RectF BoundsOf(const Component& c) {
    const UIRect* r = c.transform().uiRect();
    return r ? r->canvasBounds() : RectF{};
}

// The click handler matters as much as the text handler: a click is how SetFocus and Press hand a
// field the keyboard.
bool IsTextField(const Component& c) {
    return dynamic_cast<const ITextInputHandler*>(&c) && dynamic_cast<const IPointerClickHandler*>(&c);
}

bool HasKeyboard(const Component* c) {
    // The second test is needed because a component without a text handler casts to null, which
    // would equal a null text focus.
    return c && dynamic_cast<const ITextInputHandler*>(c) == Input::textFocus() && Input::textFocus();
}

// The root itself counts as inside, so a hit on a button's label or icon is a hit on the button; a
// null hit is inside nothing.
bool Inside(const GameObject* hit, const Transform& root) {
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (t == &root) return true;
    return false;
}

// The search starts at the parent, so a scroll view is not its own list, and a disabled one is
// passed over for one further out.
ScrollView* ScrollOf(const Transform& t) {
    for (const Transform* p = t.parent(); p; p = p->parent())
        if (auto* s = p->gameObject().GetComponent<ScrollView>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

PointerEvent KeyPointer(PointerPhase phase, Vec2 at) {
    PointerEvent e;
    e.phase = phase;
    e.position = at;
    e.pressPosition = at;
    e.pointerId = Input::KEY_POINTER_ID;
    return e;
}

// The gap between [a0, a1] and [b0, b1]; 0 where they overlap.
float Gap(float a0, float a1, float b0, float b1) {
    // At most one difference is positive: [0, 10] and [15, 20] give 5 and -20, so the gap is 5.
    return std::max({0.f, b0 - a1, a0 - b1});
}

} // namespace

FocusNavigator* FocusNavigator::Instance() {
    return s_Instance.Find();
}

Component* FocusNavigator::focused() const {
    return m_Focus.get();
}

RectF FocusNavigator::ringRect() const {
    // m_RingAt outlives hiding, so the ring's active state decides whether it means anything.
    return m_Ring && m_Ring->activeSelf() ? m_RingAt : RectF{};
}

void FocusNavigator::Awake() {
    // Pointer use from before this point must not look new to the first Update.
    m_PointerUses = Input::pointerUses();
}

// Made when first shown, with the look set by then.
void FocusNavigator::BuildRing() {
    m_Ring = GameObject::Create("FocusRing", &transform());
    // The ring has its own canvas for its sorting order; Collect leaves that canvas out.
    m_Ring->AddComponent<Canvas>()->sortingOrder = ringSortingOrder;
    GameObject* ring = GameObject::Create("Ring", &m_Ring->transform());
    m_RingRect = ring->AddComponent<UIRect>();
    // With a zero pivot here and on the parts, PlaceRing can work in corner positions and sizes.
    m_RingRect->pivot = {0.f, 0.f};
    auto part = [&](const char* name, const std::string& sprite) {
        GameObject* go = GameObject::Create(name, &ring->transform());
        go->AddComponent<UIRect>()->pivot = {0.f, 0.f};
        auto* img = go->AddComponent<Image>();
        img->sprite = sprite;
        img->color = ringColor;
        img->raycastTarget = false; // the ring is drawn over buttons, never pressed
        return img;
    };
    const char* edges[] = {"Top", "Bottom", "Left", "Right"};
    for (size_t i = 0; i < m_Edges.size(); ++i)
        m_Edges[i] = part(edges[i], {});
    const char* corners[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
    for (size_t i = 0; i < m_Corners.size(); ++i) {
        m_Corners[i] = part(corners[i], ringCorners[i]);
        if (ringCorners[i].empty()) m_Corners[i]->gameObject().SetActive(false);
    }
    m_Ring->SetActive(false);
}

void FocusNavigator::OnDisable() {
    // A button held down gets its up event but no click, and the held direction is dropped so it
    // cannot repeat after enabling.
    Release(false);
    m_HeldMove = Key::Count;
    if (m_Ring) m_Ring->SetActive(false);
}

// Asks what a pointer would hit at the target's centre, so anything drawn over that point that
// takes raycasts, such as a window, makes the target unreachable.
bool FocusNavigator::Reachable(const Component& target) const {
    if (!target.isActiveAndEnabled()) return false;
    if (auto* b = dynamic_cast<const Button*>(&target); b && !b->IsInteractable()) return false;
    const RectF r = BoundsOf(target);
    if (r.w <= 0.f || r.h <= 0.f || target.transform().lossyScale().x <= 0.f) return false;
    Vec2 at = r.center();
    // A row of a list: a pointer reaches it where its list shows it (a part out of view is
    // clipped away).
    ScrollView* scroll = ScrollOf(target.transform());
    if (scroll) {
        if (const UIRect* vr = scroll->transform().uiRect()) {
            const RectF view = vr->canvasBounds();
            if (r.bottom() <= view.y || r.y >= view.bottom()) {
                // Wholly out of view: reachable by scrolling when the list itself is reachable.
                at = {std::clamp(at.x, view.x + 1.f, view.right() - 1.f),
                      std::clamp(at.y, view.y + 1.f, view.bottom() - 1.f)};
                // The row itself is clipped, so any hit inside the list will do. With a view from
                // 100 to 300 and a row from 340 to 380, the centre 360 is tested at 299.
                return Inside(Input::RaycastUI(at), scroll->transform());
            }
            // Moves the test point into the visible part: a row from 280 to 320 in a view from 100
            // to 300 has its centre at 300, which becomes 299.5.
            at.y = std::clamp(at.y, std::max(r.y, view.y) + 0.5f, std::min(r.bottom(), view.bottom()) - 0.5f);
        }
    }
    return Inside(Input::RaycastUI(at), target.transform());
}

void FocusNavigator::Collect() {
    // The list holds raw pointers to what was reachable at this moment, so callers collect again
    // instead of relying on an earlier result.
    m_Candidates.clear();
    const Scene* scene = Scene::active();
    if (!scene) return;
    auto walk = [&](auto& self, Transform& t) -> void {
        GameObject& go = t.gameObject();
        if (!go.activeSelf() || go.isDestroying()) return;
        // Pointers pass through such a group, so its whole subtree is left out, nested canvases
        // included.
        if (auto* group = go.GetComponent<CanvasGroup>();
            group && group->isEnabledAndAwake() && !group->blocksRaycasts)
            return;
        if (go.traits() & (detail::TRAIT_BUTTON | detail::TRAIT_POINTER_CLICK))
            for (const auto& c : go.components()) {
                const bool button = c->traits() & detail::TRAIT_BUTTON;
                if (!button && !((c->traits() & detail::TRAIT_POINTER_CLICK) && IsTextField(*c))) continue;
                if (Reachable(*c)) m_Candidates.push_back(c.get());
                // An object offers one candidate at most: its first button or text field ends the
                // search, even when that one is not reachable.
                break;
            }
        for (Transform* child : t.children())
            self(self, *child);
    };
    for (Canvas* c : Canvas::All()) {
        GameObject& go = c->gameObject();
        if (&go == m_Ring || &go.scene() != scene || !c->isActiveAndEnabled()) continue;
        bool nested = false; // walked with the canvas it is in
        for (Transform* p = go.transform().parent(); p && !nested; p = p->parent())
            nested = p->gameObject().GetComponent<Canvas>() != nullptr;
        if (!nested) walk(walk, go.transform());
    }
}

// The first focus: the candidate nearest the canvas's middle, where windows open.
Component* FocusNavigator::Default() {
    const Vec2 mid{gfx::CANVAS_WIDTH * 0.5f, gfx::CANVAS_HEIGHT * 0.5f};
    Component* best = nullptr;
    float bestD = 0.f;
    for (Component* c : m_Candidates) {
        const Vec2 d = BoundsOf(*c).center() - mid;
        // The squared distance orders candidates the same way as the distance; on a tie the one
        // collected earlier stays.
        const float dd = d.x * d.x + d.y * d.y;
        if (!best || dd < bestD) {
            best = c;
            bestD = dd;
        }
    }
    return best;
}

void FocusNavigator::Show() {
    m_Shown = true;
    // Catches up with the pointer count, or the next Update would take older pointer use as new
    // and hide the ring again.
    m_PointerUses = Input::pointerUses();
    Component* f = focused();
    if (!f || !Reachable(*f)) {
        Collect();
        SetFocus(Default());
    }
    PlaceRing();
}

// The focus itself is kept, so the next key can show the ring where it was if the target is still
// reachable.
void FocusNavigator::HideRing() {
    m_Shown = false;
    if (m_Ring) m_Ring->SetActive(false);
}

bool FocusNavigator::Focus(Component* target) {
    // A refused target changes nothing, neither the focus nor the ring.
    if (!target || !Reachable(*target)) return false;
    m_Shown = true;
    m_PointerUses = Input::pointerUses();
    SetFocus(target);
    PlaceRing();
    return true;
}

void FocusNavigator::SetFocus(Component* target) {
    Component* old = focused();
    // Setting the same focus again must not scroll the list or click the field a second time.
    if (old == target) return;
    // The keyboard goes with the focus: off the field it leaves, to the field it reaches.
    if (HasKeyboard(old)) Input::ClearTextFocus(dynamic_cast<ITextInputHandler*>(old));
    m_Focus = target;
    if (!target) return;
    ScrollIntoView(*target);
    if (IsTextField(*target) && !HasKeyboard(target))
        dynamic_cast<IPointerClickHandler*>(target)->OnPointerClick(
            KeyPointer(PointerPhase::Up, BoundsOf(*target).center()));
}

void FocusNavigator::ScrollIntoView(const Component& target) {
    ScrollView* scroll = ScrollOf(target.transform());
    const UIRect* vr = scroll ? scroll->transform().uiRect() : nullptr;
    if (!vr) return;
    const RectF view = vr->canvasBounds();
    const RectF r = BoundsOf(target);
    float by = 0.f;
    // A row taller than the view is aligned by its top. Otherwise the shift is the smallest that
    // shows it whole: in a view from 100 to 300, a row from 280 to 320 scrolls by 20 and one from
    // 80 to 120 by -20.
    if (r.h >= view.h || r.y < view.y)
        by = r.y - view.y;
    else if (r.bottom() > view.bottom())
        by = r.bottom() - view.bottom();
    if (by != 0.f) scroll->SetScrollOffset(scroll->scrollOffset() + by);
}

bool FocusNavigator::Move(FocusMove move) {
    Component* from = focused();
    Collect();
    // With no usable starting point there is no direction to measure, so the move just lands on
    // the default candidate.
    if (!from || !Reachable(*from)) {
        Component* d = Default();
        SetFocus(d);
        return d != nullptr;
    }
    const RectF a = BoundsOf(*from);
    const Vec2 ac = a.center();
    Component* best = nullptr;
    float bestScore = 0.f;
    for (Component* c : m_Candidates) {
        if (c == from) continue;
        const RectF b = BoundsOf(*c);
        const Vec2 bc = b.center();
        // For the chosen direction, ahead is the distance between centres along it, aside the gap
        // between the two rectangles across it, and offset the distance between centres across it.
        float ahead = 0.f, aside = 0.f, offset = 0.f;
        switch (move) {
        case FocusMove::Up:
        case FocusMove::Down:
            ahead = move == FocusMove::Down ? bc.y - ac.y : ac.y - bc.y;
            aside = Gap(a.x, a.right(), b.x, b.right());
            offset = std::fabs(bc.x - ac.x);
            break;
        case FocusMove::Left:
        case FocusMove::Right:
            ahead = move == FocusMove::Right ? bc.x - ac.x : ac.x - bc.x;
            aside = Gap(a.y, a.bottom(), b.y, b.bottom());
            offset = std::fabs(bc.y - ac.y);
            break;
        }
        // Drops what lies level or behind, and what is further aside than the cone allows at that
        // distance.
        if (ahead < 1.f || aside > ahead * CONE) continue;
        // Nearest first, a step aside counting double (a neighbour in the row beats a nearer one
        // off to the side); of those as near, the one most in line.
        const float score = ahead + 2.f * aside + 0.05f * offset;
        // A candidate 100 ahead and in line scores 100. One 60 ahead with a gap of 30 and centres
        // 80 apart scores 60 + 60 + 4 = 124 and loses, even if the cone admits it.
        if (!best || score < bestScore) {
            best = c;
            bestScore = score;
        }
    }
    // At the end of what a list has made of its rows, the list is walked to its end before the
    // focus leaves it: it scrolls on by a row, and the move is tried again once the list has laid
    // out the rows that came into view.
    ScrollView* scroll = ScrollOf(from->transform());
    if (scroll && (!best || !Inside(&best->gameObject(), scroll->transform()))) {
        const bool vertical = move == FocusMove::Up || move == FocusMove::Down;
        // Sideways moves and the second try leave the list at once; without the m_Retrying test a
        // retry could scroll again and again from one key press.
        if (!vertical || m_Retrying) {
            if (!best) return false;
            SetFocus(best);
            return true;
        }
        const float by = (move == FocusMove::Down ? 1.f : -1.f) * a.h;
        const float to = std::clamp(scroll->scrollOffset() + by, 0.f, scroll->maxScrollOffset());
        // At offset 380 of 400 a row of 40 scrolls to 400; the next move down finds the offset
        // unchanged and falls through to leave the list.
        if (to != scroll->scrollOffset()) {
            scroll->SetScrollOffset(to);
            m_Retry = move;
            m_HasRetry = true;
            // Reports success although the focus has not moved yet; Update finishes the move from
            // m_Retry.
            return true;
        }
    }
    if (!best) return false;
    SetFocus(best);
    return true;
}

void FocusNavigator::Step(FocusMove move) {
    if (!m_Shown) {
        Show(); // the first key only shows where the focus is
        return;
    }
    Move(move);
    PlaceRing();
}

void FocusNavigator::Press(Key key) {
    Component* target = focused();
    if (!target || !Reachable(*target)) return;
    const Vec2 at = BoundsOf(*target).center();
    if (auto* b = dynamic_cast<Button*>(target)) {
        Release(true); // one press at a time
        m_Pressed = b;
        m_PressKey = key;
        // Sends the down event alone; Release sends the up and the click when the key comes up.
        b->OnPointerDown(KeyPointer(PointerPhase::Down, at));
    } else if (IsTextField(*target) && !HasKeyboard(target)) {
        dynamic_cast<IPointerClickHandler*>(target)->OnPointerClick(KeyPointer(PointerPhase::Up, at));
    }
}

// As a pointer's up: the release, then the click if the button is still there to take it.
void FocusNavigator::Release(bool click) {
    Button* b = m_Pressed.get();
    // Cleared before the handlers run, so a click that disables this navigator and so calls
    // Release again finds nothing pressed.
    m_Pressed = {};
    m_PressKey = Key::Count;
    if (!b) return;
    const PointerEvent up = KeyPointer(PointerPhase::Up, BoundsOf(*b).center());
    b->OnPointerUp(up);
    if (click && b->isActiveAndEnabled()) b->OnPointerClick(up);
}

void FocusNavigator::FocusInside(Component* root) {
    // Only noted here; the next Update does the search, and a later call before then replaces this
    // one.
    m_Inside = root;
}

// A field that took the keyboard by itself (tapped, Tab from the one before, a window opening on
// it) has the focus.
void FocusNavigator::FollowTextFocus() {
    // Sets m_Focus directly because the field already has the keyboard: SetFocus would also scroll
    // its list.
    if (auto* field = dynamic_cast<Component*>(Input::textFocus()); field && field != m_Focus.get())
        m_Focus = field;
}

void FocusNavigator::Update() {
    if (Input::pointerUses() != m_PointerUses) {
        m_PointerUses = Input::pointerUses();
        HideRing();
    }
    FollowTextFocus();
    if (Component* root = m_Inside.get()) {
        // Cleared before the search, so a request is tried once even when nothing inside the root
        // is reachable.
        m_Inside = {};
        Collect();
        const RectF r = BoundsOf(*root);
        // Aims at the middle of the width, a quarter of the way down: a 400 by 200 root at the
        // origin gives (200, 50).
        const Vec2 aim{r.x + r.w * 0.5f, r.y + r.h * 0.25f};
        Component* best = nullptr;
        float bestD = 0.f;
        for (Component* c : m_Candidates) {
            if (!Inside(&c->gameObject(), root->transform())) continue;
            const Vec2 d = BoundsOf(*c).center() - aim;
            const float dd = d.x * d.x + d.y * d.y;
            if (!best || dd < bestD) {
                best = c;
                bestD = dd;
            }
        }
        if (best) {
            // This focus was asked for, so the one remembered from before must not be restored
            // over it later.
            m_Before = {};
            SetFocus(best);
        }
    }
    if (m_Shown) {
        Component* f = focused();
        if (!f || !Reachable(*f)) {
            // A window opened over the focus takes it; closed, it gives it back.
            Collect();
            Component* back = m_Before.get();
            // Being among the candidates just collected proves that the remembered component can
            // be reached again.
            if (back && std::find(m_Candidates.begin(), m_Candidates.end(), back) != m_Candidates.end()) {
                m_Before = {};
                SetFocus(back);
            } else {
                // A focus that no longer exists is not stored, so it cannot overwrite an earlier
                // one worth returning to.
                if (f) m_Before = f;
                SetFocus(Default());
            }
        }
    }

    if (m_HasRetry) {
        m_HasRetry = false;
        // Lets this try leave the list instead of scrolling, so a key step scrolls by one row at
        // most.
        m_Retrying = true;
        if (m_Shown) Move(m_Retry);
        m_Retrying = false;
    }

    const float now = Time::unscaledTime();
    for (const MoveKey& m : MOVE_KEYS) {
        if (!Input::GetKeyDown(m.key)) continue;
        // Sideways keys belong to the field being typed in.
        if ((m.key == Key::Left || m.key == Key::Right) && Input::KeyWentToText(m.key)) continue;
        Step(m.move);
        // When several direction keys go down in one frame each makes its step, and the last in
        // table order is the one that repeats.
        m_HeldMove = m.key;
        m_NextRepeat = now + REPEAT_DELAY;
    }
    if (m_HeldMove != Key::Count) {
        if (!Input::GetKey(m_HeldMove)) {
            m_HeldMove = Key::Count;
        } else if (now >= m_NextRepeat && !Input::GetKeyDown(m_HeldMove)) {
            Step(MoveOf(m_HeldMove));
            // Counting from the time the repeat was due, not from now, keeps the pace even across
            // uneven frames.
            m_NextRepeat += REPEAT_INTERVAL;
            if (m_NextRepeat < now) m_NextRepeat = now + REPEAT_INTERVAL; // after a stall
        }
    }

    for (Key key : PRESS_KEYS) {
        if (!Input::GetKeyDown(key) || Input::KeyWentToText(key)) continue;
        if (!m_Shown)
            Show();
        else
            Press(key);
    }
    // Comes after the press loop, so a key that goes down and up within one frame still clicks.
    // The GetKey test ends the press even if the up was not seen.
    if (m_PressKey != Key::Count && (Input::GetKeyUp(m_PressKey) || !Input::GetKey(m_PressKey)))
        Release(true);
}

void FocusNavigator::LateUpdate() {
    // Done again here to catch focus changes and movement from other components' updates in the
    // same frame.
    FollowTextFocus();
    PlaceRing();
}

void FocusNavigator::PlaceRing() {
    Component* f = m_Shown ? focused() : nullptr;
    if (!f || !f->isActiveAndEnabled()) {
        if (m_Ring && m_Ring->activeSelf()) m_Ring->SetActive(false);
        return;
    }
    if (!m_Ring) BuildRing();
    const RectF b = BoundsOf(*f);
    const float p = ringPadding;
    const RectF r{b.x - p, b.y - p, b.w + 2.f * p, b.h + 2.f * p};
    if (!m_Ring->activeSelf()) m_Ring->SetActive(true);
    // The thickness, padding and corners are applied below, so a changed thickness shows only once
    // the rectangle changes too.
    if (r == m_RingAt) return;
    m_RingAt = r;
    const float t = ringThickness;
    const bool corners = !ringCorners[0].empty();
    // Capped at half of each side so that opposite corners cannot overlap: a corner of 30 on a
    // ring 40 high becomes 20.
    const float c = corners ? std::min({ringCorner, r.w * 0.5f, r.h * 0.5f}) : 0.f;
    m_RingRect->transform().SetLocalPosition({r.x, r.y, 0.f});
    m_RingRect->sizeDelta = {r.w, r.h};
    auto place = [](Image* img, float x, float y, float w, float h) {
        img->transform().SetLocalPosition({x, y, 0.f});
        img->transform().uiRect()->sizeDelta = {std::max(w, 0.f), std::max(h, 0.f)};
    };
    // The edges fill the space between the corners: for a 200 by 60 ring with corners of 10 and a
    // thickness of 4, the top runs from x 10 for 180 and the bottom sits at y 56.
    place(m_Edges[0], c, 0.f, r.w - 2.f * c, t);
    place(m_Edges[1], c, r.h - t, r.w - 2.f * c, t);
    place(m_Edges[2], 0.f, c, t, r.h - 2.f * c);
    place(m_Edges[3], r.w - t, c, t, r.h - 2.f * c);
    place(m_Corners[0], 0.f, 0.f, c, c);
    place(m_Corners[1], r.w - c, 0.f, c, c);
    place(m_Corners[2], 0.f, r.h - c, c, c);
    place(m_Corners[3], r.w - c, r.h - c, c, c);
}

} // namespace edgefall
