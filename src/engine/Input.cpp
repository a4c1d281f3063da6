#include "engine/Input.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectMask.h"
#include "engine/UIRect.h"

#include <algorithm>

namespace edgefall {
namespace {

enum class Receiver { UI, World };

struct Press {
    int pointerId = 0;
    Receiver receiver = Receiver::World;
    ObjectRef object; // the UI element that took the down
    Vec2 pressPosition;
};

struct State {
    std::vector<PointerEvent> queue;
    std::vector<PointerEvent> dispatching;
    std::vector<Press> presses;
    std::vector<IWorldPointerHandler*> world;
    std::vector<IWorldPointerHandler*> worldSnapshot;
    std::vector<Canvas*> canvases;
    Vec2 lastPosition;
};

State& state() {
    static State s;
    return s;
}

// The last hit in drawing order below t (the topmost), or null.
GameObject* HitIn(Transform& t, Vec2 p) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf() || go.isDestroying()) return nullptr;
    if (auto* group = go.GetComponent<CanvasGroup>();
        group && group->isActiveAndEnabled() && !group->blocksRaycasts)
        return nullptr;
    UIRect* rect = t.uiRect();
    if (auto* mask = go.GetComponent<RectMask>();
        mask && mask->isActiveAndEnabled() && rect && !rect->ContainsCanvasPoint(p))
        return nullptr;
    GameObject* hit = nullptr;
    if (rect && (go.traits() & detail::TRAIT_GRAPHIC)) {
        for (const auto& c : go.components()) {
            if (!(c->traits() & detail::TRAIT_GRAPHIC)) continue;
            auto* g = static_cast<Graphic*>(c.get());
            if (g->raycastTarget && g->isActiveAndEnabled() && rect->ContainsCanvasPoint(p)) {
                hit = &go;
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
        if (!(t->gameObject().traits() & trait)) continue;
        for (const auto& c : t->gameObject().components())
            if ((c->traits() & trait) && c->isActiveAndEnabled()) return dynamic_cast<H*>(c.get());
    }
    return nullptr;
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
        // A down while already down means the up was lost: start over.
        std::erase_if(s.presses, [&](const Press& p) { return p.pointerId == e.pointerId; });
        e.pressPosition = e.position;
        GameObject* hit = Input::RaycastUI(e.position);
        Press press{e.pointerId, hit ? Receiver::UI : Receiver::World, hit, e.position};
        s.presses.push_back(press);
        if (hit) {
            if (auto* h = Bubble<IPointerDownHandler>(hit)) h->OnPointerDown(e);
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
            if (auto* h = Bubble<IDragHandler>(press->object.get())) h->OnDrag(e);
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
        if (press.receiver == Receiver::UI) {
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
    }
}

void CollectCanvases(Transform& t, std::vector<Canvas*>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf()) return;
    if (auto* c = go.GetComponent<Canvas>(); c && c->isActiveAndEnabled()) {
        out.push_back(c);
        return; // a canvas inside a canvas draws with its parent
    }
    for (Transform* child : t.children())
        CollectCanvases(*child, out);
}

} // namespace

void Input::PointerDown(Vec2 p, int id) {
    Queue({PointerPhase::Down, p, id, p});
}
void Input::PointerDrag(Vec2 p, int id) {
    Queue({PointerPhase::Drag, p, id, {}});
}
void Input::PointerUp(Vec2 p, int id) {
    Queue({PointerPhase::Up, p, id, {}});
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
    auto& canvases = state().canvases;
    canvases.clear();
    for (Transform* root : scene->rootObjects())
        CollectCanvases(*root, canvases);
    // Top first: higher sorting order, then the later one.
    // Insertion sort: stable and allocation-free for the handful of canvases.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j - 1]->sortingOrder <= canvases[j]->sortingOrder; --j)
            std::swap(canvases[j - 1], canvases[j]);
    for (auto it = canvases.begin(); it != canvases.end(); ++it)
        if (GameObject* hit = HitIn((*it)->transform(), p)) return hit;
    return nullptr;
}

void Input::Dispatch() {
    auto& s = state();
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
}

} // namespace edgefall
