#include "engine/Input.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectMask.h"
#include "engine/UIRect.h"

#include <algorithm>
#include <bitset>

namespace edgefall {
namespace {

enum class Receiver { UI, World };

struct Press {
    int pointerId = 0;
    Receiver receiver = Receiver::World;
    ObjectRef object; // the UI element that took the down
    Vec2 pressPosition;
    bool decided = false;   // moved past the threshold: taken over, or left to the element
    Handle<Component> drag; // the drag taker once it took the press over
};

enum class TextKind { Commit, Compose, Key };
struct TextEvent {
    TextKind kind = TextKind::Commit;
    std::string text;
    int cursor = 0;
    Key key = Key::Count;
};

struct State {
    std::vector<PointerEvent> queue;
    std::vector<PointerEvent> dispatching;
    std::vector<Press> presses;
    std::vector<IWorldPointerHandler*> world;
    std::vector<IWorldPointerHandler*> worldSnapshot;
    std::vector<Canvas*> canvases;
    std::vector<Transform*> pathA, pathB; // reused by the canvas order
    Vec2 lastPosition;
    std::bitset<size_t(Key::Count)> keysQueued, keysDown, upsQueued, keysUp, keysHeld, keysToText;
    unsigned pointerUses = 0;
    std::vector<TextEvent> textQueue, textDispatching;
    ITextInputHandler* textFocus = nullptr;
    gfx::RectF textRect;
};

State& state() {
    static State s;
    return s;
}

// The last hit in drawing order below t (the topmost), or null. Entered at an active canvas and
// stopping at every inactive object, so each object met is active in the hierarchy.
GameObject* HitIn(Transform& t, Vec2 p) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf() || go.isDestroying()) return nullptr;
    if (auto* group = go.GetComponent<CanvasGroup>();
        group && group->isEnabledAndAwake() && !group->blocksRaycasts)
        return nullptr;
    UIRect* rect = t.uiRect();
    if (auto* mask = go.GetComponent<RectMask>();
        mask && mask->isEnabledAndAwake() && rect && !rect->ContainsCanvasPoint(p))
        return nullptr;
    GameObject* hit = nullptr;
    if (rect && (go.traits() & detail::TRAIT_GRAPHIC)) {
        for (const auto& c : go.components()) {
            if (!(c->traits() & detail::TRAIT_GRAPHIC)) continue;
            auto* g = static_cast<Graphic*>(c.get());
            if (g->raycastTarget && g->isEnabledAndAwake()) {
                if (rect->ContainsCanvasPoint(p)) hit = &go; // the same rectangle for every graphic
                break;
            }
        }
    }
    for (Transform* child : t.children())
        if (GameObject* h = HitIn(*child, p)) hit = h;
    return hit;
}

template <class H> H* Bubble(GameObject* from) {
    constexpr std::uint16_t trait = detail::TRAIT_OF<H>;
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        if constexpr (trait != 0) {
            if (!(t->gameObject().traits() & trait)) continue;
            for (const auto& c : t->gameObject().components())
                if ((c->traits() & trait) && c->isActiveAndEnabled()) return dynamic_cast<H*>(c.get());
        } else {
            // Kinds without a trait bit are asked for once a gesture (a drag's start, a wheel
            // step), not on every event, so the cast is fine.
            for (const auto& c : t->gameObject().components())
                if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) return h;
        }
    }
    return nullptr;
}

template <class H> H* As(Component* c) {
    return c && c->isActiveAndEnabled() ? dynamic_cast<H*>(c) : nullptr;
}

// Past the threshold, the nearest drag taker at or above the pressed element takes the press:
// the element hears a cancelled up (a button releases without a click).
void MaybeTakeOver(Press& press, const PointerEvent& e) {
    if (press.decided) return;
    const Vec2 moved{e.position.x - press.pressPosition.x, e.position.y - press.pressPosition.y};
    if (moved.x * moved.x + moved.y * moved.y <= Input::DRAG_THRESHOLD * Input::DRAG_THRESHOLD) return;
    press.decided = true;
    GameObject* down = press.object.get();
    auto* taker = Bubble<IBeginDragHandler>(down);
    if (!taker) return;
    auto* takerComponent = dynamic_cast<Component*>(taker);
    press.drag = takerComponent;
    PointerEvent up = e;
    up.phase = PointerPhase::Up;
    up.cancelled = true;
    if (auto* h = Bubble<IPointerUpHandler>(down)) h->OnPointerUp(up);
    // The up may have switched the taker off (a held button thawing or freezing its list).
    if (auto* t = As<IBeginDragHandler>(press.drag.get())) t->OnBeginDrag(e);
}

Vec3 WorldPoint(Vec2 p) {
    Camera* cam = Camera::main();
    return cam ? cam->CanvasToWorld(p) : Vec3{p.x, p.y, 0.f};
}

template <class F> void ToWorld(F&& f) {
    auto& s = state();
    s.worldSnapshot = s.world; // a handler may register or remove handlers
    for (IWorldPointerHandler* h : s.worldSnapshot)
        if (std::find(s.world.begin(), s.world.end(), h) != s.world.end()) f(*h);
}

Press* FindPress(int id) {
    for (auto& p : state().presses)
        if (p.pointerId == id) return &p;
    return nullptr;
}

void Deliver(const PointerEvent& in) {
    auto& s = state();
    PointerEvent e = in;
    s.lastPosition = e.position;
    switch (e.phase) {
    case PointerPhase::Down: {
        if (e.pointerId != Input::KEY_POINTER_ID) ++s.pointerUses;
        // A down while already down means the up was lost: start over.
        std::erase_if(s.presses, [&](const Press& p) { return p.pointerId == e.pointerId; });
        e.pressPosition = e.position;
        GameObject* hit = Input::RaycastUI(e.position);
        Press press;
        press.pointerId = e.pointerId;
        press.receiver = hit ? Receiver::UI : Receiver::World;
        press.object = hit;
        press.pressPosition = e.position;
        s.presses.push_back(press);
        if (hit) {
            auto* h = Bubble<IPointerDownHandler>(hit);
            if (h) h->OnPointerDown(e);
            // The drag taker above hears the down too (a scroll view stops its fling under a
            // finger), unless it took the down itself.
            if (auto* taker = dynamic_cast<IPointerDownHandler*>(Bubble<IBeginDragHandler>(hit));
                taker && taker != h)
                taker->OnPointerDown(e);
        } else {
            const Vec3 w = WorldPoint(e.position);
            ToWorld([&](IWorldPointerHandler& h) { h.OnWorldPointerDown(e, w); });
        }
        break;
    }
    case PointerPhase::Drag: {
        Press* press = FindPress(e.pointerId);
        if (!press) return;
        e.pressPosition = press->pressPosition;
        if (press->receiver == Receiver::UI) {
            MaybeTakeOver(*press, e);
            press = FindPress(e.pointerId); // handlers never queue presses now, but stay safe
            if (!press) return;
            if (press->drag) {
                if (auto* h = As<IDragHandler>(press->drag.get())) h->OnDrag(e);
            } else if (auto* h = Bubble<IDragHandler>(press->object.get())) {
                h->OnDrag(e);
            }
        } else {
            const Vec3 w = WorldPoint(e.position);
            ToWorld([&](IWorldPointerHandler& h) { h.OnWorldPointerDrag(e, w); });
        }
        break;
    }
    case PointerPhase::Up: {
        Press* found = FindPress(e.pointerId);
        if (!found) return;
        const Press press = *found;
        std::erase_if(s.presses, [&](const Press& p) { return p.pointerId == e.pointerId; });
        e.pressPosition = press.pressPosition;
        if (press.receiver == Receiver::UI && press.drag) {
            // The element already had its (cancelled) up; the taker ends its drag, enabled or not,
            // so it never stays dragging.
            if (auto* h = dynamic_cast<IEndDragHandler*>(press.drag.get())) h->OnEndDrag(e);
        } else if (press.receiver == Receiver::UI) {
            GameObject* down = press.object.get();
            if (auto* h = Bubble<IPointerUpHandler>(down)) h->OnPointerUp(e);
            auto* clickDown = Bubble<IPointerClickHandler>(press.object.get());
            auto* clickUp = Bubble<IPointerClickHandler>(Input::RaycastUI(e.position));
            if (clickDown && clickDown == clickUp) clickDown->OnPointerClick(e);
        } else {
            const Vec3 w = WorldPoint(e.position);
            ToWorld([&](IWorldPointerHandler& h) { h.OnWorldPointerUp(e, w); });
        }
        break;
    }
    case PointerPhase::Scroll: {
        ++s.pointerUses;
        if (auto* h = Bubble<IScrollHandler>(Input::RaycastUI(e.position))) h->OnScroll(e);
        break;
    }
    }
}

// A canvas that takes pointers on its own in this scene: live, the first live canvas of its
// object, under a root of the scene and not inside another such canvas (that one draws it).
bool TakesPointers(Canvas& c, const Scene& scene, std::vector<Transform*>& path) {
    GameObject& go = c.gameObject();
    if (&go.scene() != &scene || !c.isActiveAndEnabled() || go.GetComponent<Canvas>() != &c) return false;
    path.clear();
    for (Transform* t = &go.transform(); t; t = t->parent()) {
        if (t != &go.transform())
            if (auto* outer = t->gameObject().GetComponent<Canvas>(); outer && outer->isActiveAndEnabled())
                return false;
        path.push_back(t);
    }
    const auto& roots = scene.rootObjects();
    return std::find(roots.begin(), roots.end(), path.back()) != roots.end();
}

size_t IndexIn(const std::vector<Transform*>& list, const Transform* t) {
    return size_t(std::find(list.begin(), list.end(), t) - list.begin());
}

// Depth first order of the scene, as a walk from its roots meets them: a before b. Neither is
// inside the other (canvases inside canvases are left out).
bool TreeBefore(const Canvas& a, const Canvas& b, const Scene& scene, std::vector<Transform*>& pa,
                std::vector<Transform*>& pb) {
    pa.clear();
    pb.clear();
    for (Transform* t = &a.gameObject().transform(); t; t = t->parent())
        pa.push_back(t);
    for (Transform* t = &b.gameObject().transform(); t; t = t->parent())
        pb.push_back(t);
    // Down from the roots to where the two paths part.
    size_t i = pa.size(), j = pb.size();
    while (i > 0 && j > 0 && pa[i - 1] == pb[j - 1]) {
        --i;
        --j;
    }
    if (i == 0 || j == 0) return i == 0 && j != 0;
    Transform* parent = pa[i - 1]->parent();
    const auto& siblings = parent ? parent->children() : scene.rootObjects();
    return IndexIn(siblings, pa[i - 1]) < IndexIn(siblings, pb[j - 1]);
}

} // namespace

namespace {
PointerEvent Event(PointerPhase phase, Vec2 p, int id) {
    PointerEvent e;
    e.phase = phase;
    e.position = p;
    e.pointerId = id;
    e.pressPosition = p;
    return e;
}
} // namespace

void Input::PointerDown(Vec2 p, int id) {
    Queue(Event(PointerPhase::Down, p, id));
}
void Input::PointerDrag(Vec2 p, int id) {
    Queue(Event(PointerPhase::Drag, p, id));
}
void Input::PointerUp(Vec2 p, int id) {
    Queue(Event(PointerPhase::Up, p, id));
}
void Input::Wheel(Vec2 p, Vec2 delta) {
    PointerEvent e = Event(PointerPhase::Scroll, p, 0);
    e.scrollDelta = delta;
    Queue(e);
}
void Input::Queue(const PointerEvent& e) {
    state().queue.push_back(e);
}

bool Input::pointerHeld() {
    return !state().presses.empty();
}
Vec2 Input::pointerPosition() {
    return state().lastPosition;
}

void Input::AddWorldHandler(IWorldPointerHandler* handler) {
    auto& w = state().world;
    if (handler && std::find(w.begin(), w.end(), handler) == w.end()) w.push_back(handler);
}

void Input::RemoveWorldHandler(IWorldPointerHandler* handler) {
    auto& w = state().world;
    w.erase(std::remove(w.begin(), w.end(), handler), w.end());
}

GameObject* Input::RaycastUI(Vec2 p) {
    Scene* scene = Scene::active();
    if (!scene) return nullptr;
    auto& s = state();
    auto& canvases = s.canvases;
    canvases.clear();
    for (Canvas* c : Canvas::All())
        if (TakesPointers(*c, *scene, s.pathA)) {
            // Into the scene's depth first order; made in that order mostly, so this rarely moves.
            size_t at = canvases.size();
            while (at > 0 && TreeBefore(*c, *canvases[at - 1], *scene, s.pathA, s.pathB))
                --at;
            canvases.insert(canvases.begin() + std::ptrdiff_t(at), c);
        }
    // Top first: higher sorting order, then the later one.
    // Insertion sort: stable and allocation-free for the handful of canvases.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j - 1]->sortingOrder <= canvases[j]->sortingOrder; --j)
            std::swap(canvases[j - 1], canvases[j]);
    for (auto it = canvases.begin(); it != canvases.end(); ++it)
        if (GameObject* hit = HitIn((*it)->transform(), p)) return hit;
    return nullptr;
}

void Input::KeyDown(Key key) {
    if (key >= Key::Count) return;
    auto& s = state();
    s.keysQueued.set(size_t(key));
    // The keyboard's editing keys go to the field; a controller's buttons and the function keys
    // never type.
    if (s.textFocus && key <= Key::Down) s.textQueue.push_back({TextKind::Key, {}, 0, key});
}

void Input::KeyUp(Key key) {
    if (key < Key::Count) state().upsQueued.set(size_t(key));
}

unsigned Input::pointerUses() {
    return state().pointerUses;
}

void Input::TextEntered(std::string_view utf8) {
    if (!utf8.empty()) state().textQueue.push_back({TextKind::Commit, std::string(utf8)});
}

void Input::TextComposition(std::string_view utf8, int cursor) {
    state().textQueue.push_back({TextKind::Compose, std::string(utf8), cursor});
}

void Input::SetTextFocus(ITextInputHandler* handler, const gfx::RectF& canvasRect) {
    auto& s = state();
    s.textFocus = handler;
    s.textRect = handler ? canvasRect : gfx::RectF{};
}

void Input::ClearTextFocus(ITextInputHandler* handler) {
    if (state().textFocus == handler) SetTextFocus(nullptr, {});
}

ITextInputHandler* Input::textFocus() {
    return state().textFocus;
}

gfx::RectF Input::textFocusRect() {
    return state().textRect;
}

bool Input::GetKeyDown(Key key) {
    return key < Key::Count && state().keysDown.test(size_t(key));
}

bool Input::GetKey(Key key) {
    return key < Key::Count && state().keysHeld.test(size_t(key));
}

bool Input::GetKeyUp(Key key) {
    return key < Key::Count && state().keysUp.test(size_t(key));
}

bool Input::KeyWentToText(Key key) {
    return key < Key::Count && state().keysToText.test(size_t(key));
}

void Input::Dispatch() {
    auto& s = state();
    s.keysDown = s.keysQueued;
    s.keysQueued.reset();
    s.keysUp = s.upsQueued;
    s.upsQueued.reset();
    s.keysHeld |= s.keysDown;
    s.keysHeld &= ~s.keysUp;
    s.keysToText.reset();
    // Text goes to whoever has the keyboard now; a field that drops focus mid-way gets no more.
    s.textDispatching.swap(s.textQueue);
    for (const TextEvent& t : s.textDispatching) {
        ITextInputHandler* h = s.textFocus;
        if (!h) break;
        switch (t.kind) {
        case TextKind::Commit:
            h->OnTextInput(t.text);
            break;
        case TextKind::Compose:
            h->OnTextComposition(t.text, t.cursor);
            break;
        case TextKind::Key:
            s.keysToText.set(size_t(t.key));
            h->OnTextKey(t.key);
            break;
        }
    }
    s.textDispatching.clear();
    s.dispatching.swap(s.queue); // events queued by handlers wait for the next frame
    for (const PointerEvent& e : s.dispatching)
        Deliver(e);
    s.dispatching.clear();
}

void Input::Reset() {
    auto& s = state();
    s.queue.clear();
    s.dispatching.clear();
    s.presses.clear();
    s.world.clear();
    s.worldSnapshot.clear();
    s.lastPosition = {};
    s.keysQueued.reset();
    s.keysDown.reset();
    s.upsQueued.reset();
    s.keysUp.reset();
    s.keysHeld.reset();
    s.keysToText.reset();
    s.pointerUses = 0;
    s.textQueue.clear();
    s.textDispatching.clear();
    s.textFocus = nullptr;
    s.textRect = {};
}

} // namespace edgefall
