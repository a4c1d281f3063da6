/*
 * Runs the life of scene objects, from creation through Awake, OnEnable, Start and the frame hooks
 * to deferred deletion. Attach and Build feed new components to TryAwake, which leads on to Enable
 * and the pending Start list; RunStarts then lets the hook lists call Update and LateUpdate.
 * Destruction has two stages: marking stops the hooks at once, while FlushDestroys later runs
 * OnDisable and OnDestroy and then frees the memory. The queues between these steps sit in one
 * State shared by all scenes, so a scene must take its own pointers out before it goes.
 */
#include "engine/GameObject.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/RectMask.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/UIRect.h"

#include <algorithm>
#include <exception>

namespace edgefall {
namespace detail {
namespace {

// Holds an id and not a pointer, since the object may be freed by other means before its time. The
// due time is in seconds of Time::timeAsDouble.
struct DelayedDestroy {
    ObjectId id;
    double due;
};

// Work that may outlive its object is kept as ids and looked up again. The raw pointers below are
// valid only until DeleteReleased or FreeScene, which remove them.
struct State {
    int buildDepth = 0;
    std::vector<Scene*> buildTargets;
    std::vector<ObjectId> pendingAwake;
    std::vector<ObjectId> destroyQueue;
    std::vector<ObjectId> flushing; // reused by FlushDestroys
    std::vector<DelayedDestroy> delayed;
    std::vector<GameObject*> released;       // whole objects waiting for deletion
    std::vector<GameObject*> lostComponents; // objects that lost a component
    std::vector<Scene*> touchedScenes;
};

// Built at the first call, so it does not depend on the order in which static objects are
// initialised.
State& state() {
    static State s;
    return s;
}

// For the lists that only ever hold component ids (waiting for Awake or Start).
Component* AsComponent(ObjectId id) {
    return static_cast<Component*>(Object::Find(id));
}

template <class T> void AddUnique(std::vector<T*>& v, T* p) {
    if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}

} // namespace

// ---------------------------------------------------------------- construction batches

void Lifecycle::BeginBuild(Scene* target) {
    auto& s = state();
    ++s.buildDepth;
    // A null target inherits the enclosing batch's scene. Something is pushed even when that is
    // null too, so that each EndBuild has one entry to pop.
    s.buildTargets.push_back(target ? target : (s.buildTargets.empty() ? nullptr : s.buildTargets.back()));
}

std::vector<ObjectId> Lifecycle::EndBuild() {
    auto& s = state();
    // An EndBuild without its BeginBuild must stop here, as pop_back on an empty vector is
    // undefined.
    if (s.buildDepth == 0) return {};
    --s.buildDepth;
    s.buildTargets.pop_back();
    // An inner batch hands out nothing; its components wait for the outermost one. With two nested
    // builds, depth 2 to 1 returns an empty list and 1 to 0 returns the ids of both.
    if (s.buildDepth > 0) return {};
    std::vector<ObjectId> out;
    // Emptied before the caller runs any Awake, so an Awake that instantiates something starts its
    // batch with a fresh list.
    out.swap(s.pendingAwake);
    return out;
}

bool Lifecycle::building() {
    return state().buildDepth > 0;
}

Scene* Lifecycle::buildTarget() {
    auto& s = state();
    return s.buildTargets.empty() ? nullptr : s.buildTargets.back();
}

// Each id is looked up just before use, because an earlier Awake in the list can change what the
// later ones find; TryAwake skips those marked for destruction.
void Lifecycle::AwakeAll(const std::vector<ObjectId>& ids) {
    for (ObjectId id : ids)
        if (Component* c = AsComponent(id)) TryAwake(*c);
}

// ---------------------------------------------------------------- hooks

void Lifecycle::TryAwake(Component& c) {
    if (c.m_Awoken || c.m_Freed || c.isDestroying()) return;
    if (!c.m_GameObject->activeInHierarchy()) return; // waits for the first activation
    // Set before the call, so an Awake that toggles its own object's activity does not run a
    // second time.
    c.m_Awoken = true;
    c.Awake();
    // Awake may have disabled, destroyed or deactivated its own component, so all three are tested
    // again before OnEnable.
    if (c.m_Enabled && !c.isDestroying() && c.m_GameObject->activeInHierarchy()) Enable(c);
}

// m_EnableCalled pairs the hooks: OnEnable runs once until a Disable clears the flag, however many
// paths lead here.
void Lifecycle::Enable(Component& c) {
    if (c.m_EnableCalled || c.m_Freed || c.isDestroying()) return;
    c.m_EnableCalled = true;
    SyncHooks(c);
    c.OnEnable();
    // A component switched off and on before its first Start is queued twice; RunStarts skips the
    // second entry because m_Started is set by then.
    if (!c.m_Started && c.m_Updatable) c.m_GameObject->m_Scene->m_PendingStart.push_back(c.id());
}

void Lifecycle::Disable(Component& c) {
    if (!c.m_EnableCalled) return;
    c.m_EnableCalled = false;
    SyncHooks(c);
    c.OnDisable();
    // Comes after OnDisable, so that whatever OnDisable itself schedules under this id is
    // cancelled too.
    Scheduler::CancelOwner(c.id());
}

// Called once the effective state of go has really changed. Components run before children, so a
// parent's hooks come before those of the objects below it.
void Lifecycle::ActivationChanged(GameObject& go, bool nowActive) {
    // Index loops: a hook may add components or children.
    for (size_t i = 0; i < go.m_Components.size(); ++i) {
        Component& c = *go.m_Components[i];
        if (c.m_Freed) continue;
        if (nowActive) {
            if (!c.m_Awoken)
                TryAwake(c);
            else if (c.m_Enabled)
                Enable(c);
        } else {
            Disable(c);
        }
    }
    const auto& children = go.m_Transform->m_Children;
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject& child = children[i]->gameObject();
        // A child that is switched off itself was inactive before and stays so, and its whole
        // subtree is left out. Switching it on later goes through its own SetActive.
        if (child.m_ActiveSelf && !child.m_Freed) ActivationChanged(child, nowActive);
    }
}

void Lifecycle::RunStarts(Scene& scene) {
    auto& pending = scene.m_PendingStart;
    // The size is read again on each pass, so a component enabled by another's Start gets its own
    // Start in this same call.
    for (size_t i = 0; i < pending.size(); ++i) {
        Component* c = AsComponent(pending[i]);
        if (!c || c->m_Started || !c->m_EnableCalled || c->isDestroying() || c->m_Freed) continue;
        c->m_Started = true;
        SyncHooks(*c);
        c->Start();
    }
    // Skipped entries are dropped as well. A component disabled before its Start loses nothing,
    // since the next Enable queues it again.
    pending.clear();
}

// Entries must keep their places during the loop. CompactHook moves them, so FlushDestroys must
// not be called from within a hook.
void Lifecycle::RunHook(HookList& list, void (Component::*hook)()) {
    const size_t n = list.items.size(); // components attached meanwhile wait for their Start
    for (size_t i = 0; i < n; ++i) {
        // The state is read at each step, not beforehand: a component disabled or marked by an
        // earlier hook is already IDLE and is skipped in this frame.
        if (list.states[i] != HookList::RUNS) continue;
        Component* c = list.items[i];
        if (c->m_Started && c->m_EnableCalled && !c->m_Freed && !c->isDestroying()) (c->*hook)();
    }
}

// Copies the component's flags into the state byte that RunHook reads. It must be called after
// each change to m_Freed, m_Started, m_EnableCalled or the destroying mark, or the lists go stale.
void Lifecycle::SyncHooks(Component& c) {
    const std::uint8_t state = c.m_Freed                                              ? HookList::FREED
                               : c.m_Started && c.m_EnableCalled && !c.isDestroying() ? HookList::RUNS
                                                                                      : HookList::IDLE;
    Scene& scene = *c.m_GameObject->m_Scene;
    HookList* lists[2] = {&scene.m_Updaters, &scene.m_LateUpdaters};
    for (int k = 0; k < 2; ++k) {
        const std::uint32_t slot = c.m_HookSlots[k];
        HookList& list = *lists[k];
        // A component that overrides neither hook is in no list. Comparing the pointer keeps its
        // slot number from changing another component's state.
        if (slot < list.items.size() && list.items[slot] == &c) list.states[slot] = state;
    }
}

// The items and states vectors run in parallel, and the slot is the index both entries are about
// to get.
void Lifecycle::JoinHook(HookList& list, int which, Component& c) {
    c.m_HookSlots[which] = std::uint32_t(list.items.size());
    list.items.push_back(&c);
    list.states.push_back(HookList::IDLE); // not started yet
}

// Drops the freed entries; only the ones after the first gap move and learn their new place.
void Lifecycle::CompactHook(HookList& list, int which) {
    size_t keep = 0;
    const size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        // The state byte decides, so a freed entry goes without its component being touched. With
        // RUNS, FREED, IDLE, the third entry moves to index 1 and its slot becomes 1; the calling
        // order stays the same.
        if (list.states[i] == HookList::FREED) continue;
        if (keep != i) {
            list.items[keep] = list.items[i];
            list.states[keep] = list.states[i];
            list.items[keep]->m_HookSlots[which] = std::uint32_t(keep);
        }
        ++keep;
    }
    list.items.resize(keep);
    list.states.resize(keep);
}

void Lifecycle::RunUpdates(Scene& scene) {
    RunHook(scene.m_Updaters, &Component::Update);
}

void Lifecycle::RunLateUpdates(Scene& scene) {
    RunHook(scene.m_LateUpdaters, &Component::LateUpdate);
}

// ---------------------------------------------------------------- destruction

void Lifecycle::MarkTree(GameObject& go) {
    // Takes effect at once for the whole subtree: lookups skip it and its frame hooks stop, though
    // OnDisable and OnDestroy wait for the flush.
    go.m_Destroying = true;
    for (auto& c : go.m_Components) {
        c->m_Destroying = true;
        SyncHooks(*c);
    }
    for (Transform* child : go.m_Transform->m_Children)
        MarkTree(child->gameObject());
}

void Lifecycle::MarkDestroy(Object* o) {
    if (!o || o->isDestroying()) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        MarkTree(*go);
        // Only the top object is queued, as ReleaseObject reaches the children from it.
        state().destroyQueue.push_back(go->id());
        return;
    }
    // Has to be tested before Component, because a Transform is a Component too and would
    // otherwise be queued on its own.
    if (dynamic_cast<Transform*>(o)) {
        Log::Error("Destroy: a Transform goes only with its GameObject; destroy the object instead");
        return;
    }
    if (auto* c = dynamic_cast<Component*>(o)) {
        c->m_Destroying = true;
        SyncHooks(*c);
        state().destroyQueue.push_back(c->id());
    }
}

void Lifecycle::ProcessDelayedDestroys() {
    auto& d = state().delayed;
    if (d.empty()) return;
    const double now = Time::timeAsDouble();
    size_t keep = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        Object* o = Object::Find(d[i].id);
        if (!o || o->isDestroying()) continue;
        if (now >= d[i].due) {
            MarkDestroy(o);
            continue;
        }
        // Kept entries slide down over the finished ones. At time 3, due times 1, 5, 2 leave just
        // the 5, at index 0. Marking runs no component hooks, so the list cannot grow during the
        // loop.
        d[keep++] = d[i];
    }
    d.resize(keep);
}

void Lifecycle::ClearDelayed() {
    state().delayed.clear();
    // Objects already marked keep their mark without being queued. FreeScene still releases them,
    // since it goes by m_Freed.
    state().destroyQueue.clear();
}

void Lifecycle::ReleaseComponent(Component& c) {
    if (c.m_Freed) return;
    c.m_Destroying = true;
    Disable(c);
    // Set between the two hooks: OnDisable has run, and a release asked for again from OnDestroy
    // returns at the top.
    c.m_Freed = true;
    SyncHooks(c);
    // A component that never woke, for example on an object that was never active, gets no
    // OnDestroy either.
    if (c.m_Awoken) c.OnDestroy();
    Scheduler::CancelOwner(c.id()); // anything OnDestroy started
    AddUnique(state().touchedScenes, c.m_GameObject->m_Scene);
}

void Lifecycle::ReleaseObject(GameObject& go) {
    if (go.m_Freed) return;
    // Marks again, because children may have joined since the first mark.
    MarkTree(go);
    // Children first; the list is copied because releasing detaches.
    std::vector<Transform*> children = go.m_Transform->m_Children;
    for (Transform* child : children)
        ReleaseObject(child->gameObject());
    // The size is read each time: a component added by an OnDestroy is appended by Attach as dying
    // and is released by this same loop.
    for (size_t i = 0; i < go.m_Components.size(); ++i)
        ReleaseComponent(*go.m_Components[i]);
    go.m_Freed = true;
    SetParentRaw(*go.m_Transform, nullptr);
    auto& roots = go.m_Scene->m_Roots;
    roots.erase(std::remove(roots.begin(), roots.end(), go.m_Transform), roots.end());
    state().released.push_back(&go);
    AddUnique(state().touchedScenes, go.m_Scene);
}

void Lifecycle::DeleteReleased() {
    auto& s = state();
    for (Scene* scene : s.touchedScenes) {
        CompactHook(scene->m_Updaters, 0);
        CompactHook(scene->m_LateUpdaters, 1);
    }
    // Must come before the objects are erased below, as it reads through these pointers.
    for (GameObject* go : s.lostComponents) {
        if (go->m_Freed) continue;
        auto& v = go->m_Components;
        v.erase(std::remove_if(v.begin(), v.end(), [](const auto& c) { return c->m_Freed; }), v.end());
        // Rebuilt from the survivors, because a bit cannot simply be cleared when another
        // component may share it.
        go->m_Traits = 0;
        for (const auto& c : v)
            go->m_Traits |= c->m_Traits;
    }
    s.lostComponents.clear();
    for (Scene* scene : s.touchedScenes) {
        auto& objs = scene->m_Objects;
        objs.erase(std::remove_if(objs.begin(), objs.end(), [](const auto& o) { return o->m_Freed; }),
                   objs.end());
    }
    s.released.clear();
    s.touchedScenes.clear();
}

void Lifecycle::FlushDestroys() {
    auto& s = state();
    // OnDestroy may destroy more; those go in the same flush.
    for (int guard = 0; !s.destroyQueue.empty() && guard < 64; ++guard) {
        // New requests land in the other vector, not in the one being walked. Whatever is left
        // after 64 rounds stays queued for the next flush.
        s.flushing.swap(s.destroyQueue);
        for (ObjectId id : s.flushing) {
            Object* o = Object::Find(id);
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                ReleaseObject(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (c->m_Freed) continue;
                ReleaseComponent(*c);
                AddUnique(s.lostComponents, c->m_GameObject);
            }
        }
        s.flushing.clear();
    }
    // Memory goes only after the hooks of all rounds, so pointers between dying objects still hold
    // inside OnDestroy.
    DeleteReleased();
}

void Lifecycle::FreeScene(Scene& scene) {
    if (scene.m_Freed) return;
    // OnDestroy may create objects in this scene; they go too.
    for (int guard = 0; guard < 64; ++guard) {
        bool any = false;
        for (size_t i = 0; i < scene.m_Objects.size(); ++i) {
            GameObject& go = *scene.m_Objects[i];
            if (go.m_Freed) continue;
            any = true;
            // Starts from the root so that a tree goes as a whole, children before parents,
            // whichever of its objects comes first in the list.
            ReleaseObject(go.m_Transform->root()->gameObject());
        }
        if (!any) break;
    }
    scene.m_Freed = true;
    // The shared lists hold raw pointers to this scene and its objects. They are cleaned before
    // m_Objects is cleared, because the tests read m_Scene from the objects.
    auto& s = state();
    s.touchedScenes.erase(std::remove(s.touchedScenes.begin(), s.touchedScenes.end(), &scene),
                          s.touchedScenes.end());
    s.lostComponents.erase(std::remove_if(s.lostComponents.begin(), s.lostComponents.end(),
                                          [&scene](GameObject* g) { return g->m_Scene == &scene; }),
                           s.lostComponents.end());
    s.released.erase(std::remove_if(s.released.begin(), s.released.end(),
                                    [&scene](GameObject* g) { return g->m_Scene == &scene; }),
                     s.released.end());
    for (HookList* list : {&scene.m_Updaters, &scene.m_LateUpdaters}) {
        list->items.clear();
        list->states.clear();
    }
    scene.m_PendingStart.clear();
    scene.m_Roots.clear();
    scene.m_Objects.clear();
}

// Changes just the two links. The root list, activation and placement are left to the caller, and
// t goes to the end of its new siblings.
void Lifecycle::SetParentRaw(Transform& t, Transform* parent) {
    if (t.m_Parent) {
        auto& sib = t.m_Parent->m_Children;
        sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
    }
    t.m_Parent = parent;
    if (parent) parent->m_Children.push_back(&t);
}

} // namespace detail

// ---------------------------------------------------------------- Component

Component::~Component() = default;

Transform& Component::transform() const {
    return m_GameObject->transform();
}
const std::string& Component::name() const {
    return m_GameObject->name();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    // The flag is stored even when no hook can run now; TryAwake and ActivationChanged read it at
    // the next activation.
    if (m_Freed || isDestroying() || !m_GameObject->activeInHierarchy()) return;
    if (enabled) {
        if (!m_Awoken)
            detail::Lifecycle::TryAwake(*this);
        else
            detail::Lifecycle::Enable(*this);
    } else {
        detail::Lifecycle::Disable(*this);
    }
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Key, Scene& scene, std::string name) : m_Scene(&scene), m_Name(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->m_GameObject = this;
    // This component is pushed below without Attach, so it is marked as awake and started here;
    // TryAwake then skips it and Enable queues no Start.
    t->m_Updatable = false;
    t->m_Awoken = true;
    t->m_Started = true;
    m_Transform = t.get();
    // Room for the few components an object usually has, so adding them does not regrow it.
    m_Components.reserve(4);
    m_Components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    // A parent's scene comes first, then the scene being built, then the active one.
    Scene* scene = parent ? &parent->gameObject().scene() : detail::Lifecycle::buildTarget();
    if (!scene) scene = Scene::active();
    if (!scene) {
        Log::Error("GameObject::Create: no scene is loaded");
        return nullptr;
    }
    return scene->CreateObject(std::move(name), parent);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = m_Transform; t; t = t->parent())
        if (!t->gameObject().m_ActiveSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    const bool was = activeInHierarchy();
    m_ActiveSelf = active;
    const bool now = activeInHierarchy();
    // Under an inactive parent the flag changes but both values are false, so no hook runs; the
    // parent's own activation visits this object later.
    if (was != now && !m_Freed && !isDestroying()) detail::Lifecycle::ActivationChanged(*this, now);
}

void GameObject::Attach(std::unique_ptr<Component> component, bool updates, bool lateUpdates,
                        std::uint16_t traits, UIRect* rect) {
    Component* c = component.get();
    c->m_GameObject = this;
    if (rect) m_Transform->m_Rect = rect;
    c->m_Traits = traits;
    m_Traits |= c->m_Traits;
    m_Components.push_back(std::move(component));
    // No hook list and no Awake for a late arrival; it is owned by the object and freed with it.
    if (m_Freed || isDestroying()) {
        c->m_Destroying = true; // joins its dying object
        return;
    }
    // Joins before TryAwake, so the slot already exists when Enable calls SyncHooks.
    if (updates) detail::Lifecycle::JoinHook(m_Scene->m_Updaters, 0, *c);
    if (lateUpdates) detail::Lifecycle::JoinHook(m_Scene->m_LateUpdaters, 1, *c);
    if (detail::Lifecycle::building())
        detail::state().pendingAwake.push_back(c->id());
    else
        detail::Lifecycle::TryAwake(*c);
}

const std::vector<Transform*>& GameObject::childTransforms() const {
    return m_Transform->children();
}
GameObject& GameObject::ObjectOf(const Transform* t) {
    return t->gameObject();
}
const Transform* GameObject::ParentOf(const Transform* t) {
    return t->parent();
}

// ---------------------------------------------------------------- Scene

Scene::Scene(std::string name) : m_Name(std::move(name)) {}
Scene::~Scene() {
    // Runs while the members are still whole, since OnDisable and OnDestroy may use the scene.
    // After an earlier FreeScene it does nothing.
    detail::Lifecycle::FreeScene(*this);
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    if (m_Freed) {
        Log::Error("Scene::CreateObject: the scene \"" + m_Name + "\" is unloaded");
        return nullptr;
    }
    if (parent && &parent->gameObject().scene() != this) {
        Log::Error("Scene::CreateObject: the parent of \"" + name + "\" is in another scene");
        // The object is still made, as a root of this scene, because links across scenes would
        // outlive one of them.
        parent = nullptr;
    }
    m_Objects.push_back(std::make_unique<GameObject>(GameObject::Key{}, *this, std::move(name)));
    GameObject* go = m_Objects.back().get();
    if (parent)
        detail::Lifecycle::SetParentRaw(go->transform(), parent);
    else
        m_Roots.push_back(&go->transform());
    return go;
}

// Returns the first match in creation order. The activity test comes last because it climbs the
// parents.
GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& o : m_Objects)
        if (!o->m_Freed && !o->isDestroying() && o->CompareTag(tag) && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : m_Objects)
        if (!o->m_Freed && !o->isDestroying() && o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// ---------------------------------------------------------------- free functions

void Destroy(Object* object, float delay) {
    if (!object || object->isDestroying()) return;
    if (delay > 0.f) {
        // The object is not marked yet, so it keeps running until ProcessDelayedDestroys finds it
        // due.
        detail::state().delayed.push_back({object->id(), Time::timeAsDouble() + double(delay)});
        return;
    }
    detail::Lifecycle::MarkDestroy(object);
}

GameObject* detail::Lifecycle::Build(const Prefab& prefab, Transform* parent, const Vec3* position,
                                     float rotationZ) {
    detail::Lifecycle::BeginBuild(parent ? &parent->gameObject().scene() : nullptr);
    GameObject* go = GameObject::Create(prefab.name, parent);
    if (go) {
        go->m_Prefab = &prefab;
        if (prefab.build) {
            // A failing template leaves its half-built object in place, and the catch lets
            // EndBuild below still close the batch.
            try {
                prefab.build(*go);
            } catch (const std::exception& e) {
                Log::Error("Instantiate \"" + prefab.name + "\": the template failed: " + e.what());
            }
        }
        // Applied after the template, so it overrides the template's placement, and before the
        // batch ends, so Awake already sees it.
        if (position) {
            go->transform().SetPosition(*position);
            go->transform().SetRotationZ(rotationZ);
        }
    }
    // Also runs when go is null, to balance BeginBuild. Inside an outer build the list is empty
    // and the Awakes wait for that one.
    detail::Lifecycle::AwakeAll(detail::Lifecycle::EndBuild());
    return go;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent, Vec3 position, float rotationZ) {
    return detail::Lifecycle::Build(prefab, parent, &position, rotationZ);
}

// With a null position Build ignores the rotation too, so the 0 here does not reset the template's
// own.
GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return detail::Lifecycle::Build(prefab, parent, nullptr, 0.f);
}

GameObject* FindWithTag(std::string_view tag) {
    Scene* scene = Scene::active();
    return scene ? scene->FindWithTag(tag) : nullptr;
}

} // namespace edgefall
