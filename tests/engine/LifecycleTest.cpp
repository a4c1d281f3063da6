/*
 * Pins down the order in which component hooks run and when objects come to life and go away.
 * Probes write each hook to one shared Journal, and tests compare that list with the expected
 * sequence after creating, switching or destroying objects and running frames with world.Step. The
 * order covers Awake and OnEnable, Start before the first Update, and OnDisable before OnDestroy
 * at the end of a frame. Scene loading, prefabs, finders, pausing and transforms are checked as
 * well. Because the Journal outlives a test, the fixture clears it first, and many tests clear it
 * again to drop their setup entries.
 */
#include "support/World.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace edgefall {
namespace {

using testing::World;
using testing::WorldTest;

// The list is a function-local static, so it is built on first use and probes from different
// scenes write to the same one.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Logs its hooks under tagName, which is read when the hook runs. A name set after AddComponent on
// a live object therefore misses Awake and OnEnable; pass it to the constructor when those entries
// matter.
class Probe final : public Component {
  public:
    explicit Probe(std::string t = "P") : tagName(std::move(t)) {}
    std::string tagName;
    void Awake() override { Journal().push_back(tagName + ".Awake"); }
    void OnEnable() override { Journal().push_back(tagName + ".OnEnable"); }
    void OnDisable() override { Journal().push_back(tagName + ".OnDisable"); }
    void Start() override { Journal().push_back(tagName + ".Start"); }
    void Update() override {
        // Counted even when logging is off, so a test can check updates without filling the
        // Journal.
        ++updates;
        if (logUpdates) Journal().push_back(tagName + ".Update");
    }
    void OnDestroy() override { Journal().push_back(tagName + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        Journal().push_back(tagName + (paused ? ".Pause" : ".Resume"));
    }
    int updates = 0;
    bool logUpdates = false;
};

// Creates a probe in Update, as spawners do.
class Spawner final : public Component {
  public:
    Probe* spawned = nullptr;
    void Update() override {
        // Makes the spawn happen once, however many frames run.
        if (spawned) return;
        spawned = GameObject::Create("child")->AddComponent<Probe>("S");
        spawned->logUpdates = true;
        // Marks the point after the call, so the Journal shows that Awake and OnEnable ran inside
        // AddComponent.
        Journal().push_back("after AddComponent");
    }
};

class LifecycleTest : public WorldTest {
  protected:
    void SetUp() override { Journal().clear(); }
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceThenStartBeforeFirstUpdate) {
    auto* p = world.Add<Probe>();
    p->logUpdates = true;
    EXPECT_EQ(Journal(), (std::vector<std::string>{"P.Awake", "P.OnEnable"}));
    world.Step(2);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"P.Awake", "P.OnEnable", "P.Start", "P.Update", "P.Update"}));
}

// A component made during the update pass waits for the next frame for both Start and Update, so
// the first frame leaves just three entries.
TEST_F(LifecycleTest, ComponentCreatedDuringUpdateAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    world.Add<Spawner>();
    world.Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"S.Awake", "S.OnEnable", "after AddComponent"}));
    world.Step();
    EXPECT_EQ(Journal().back(), "S.Update");
    // Index 3 is the first entry of the second frame, which puts Start ahead of the update.
    EXPECT_EQ(Journal()[3], "S.Start");
}

// While a scene builder runs, Awake is held back until it returns, so fields and links set after
// AddComponent are already in place. Awake and OnEnable then run as a pair for each component in
// creation order, and the Start calls follow.
TEST_F(LifecycleTest, SceneBuildRunsEveryAwakeBeforeAnyStartAndSeesBuilderFields) {
    struct Reader final : Component {
        Probe* other = nullptr;
        void Awake() override {
            Journal().push_back(other ? "R.Awake sees " + other->tagName : "R.Awake sees null");
        }
        void Start() override { Journal().push_back("R.Start"); }
    };
    SceneManager::Register("Built", [](Scene& scene) {
        auto* a = scene.CreateObject("a")->AddComponent<Probe>();
        a->tagName = "A"; // set after AddComponent, like an inspector field
        auto* r = scene.CreateObject("r")->AddComponent<Reader>();
        // Set after the reader was added; if Awake ran inside AddComponent, the reader would log
        // null.
        r->other = a;
        auto* b = scene.CreateObject("b")->AddComponent<Probe>();
        b->tagName = "B";
    });
    world.Load("Built");
    world.Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "R.Awake sees A", "B.Awake",
                                                   "B.OnEnable", "A.Start", "R.Start", "B.Start"}));
}

TEST_F(LifecycleTest, SceneChangeInAFrameWaitsForItsEndAndDestroysTheOldScene) {
    // Static because a local struct cannot use the automatic variables of the function around it.
    static std::string sceneAfterCall;
    struct Loader final : Component {
        void Update() override {
            SceneManager::LoadScene("Other");
            // Reads the active scene straight after the request, which must still be the old one.
            sceneAfterCall = SceneManager::activeScene()->name();
        }
    };
    Handle<Probe> weak = world.Add<Probe>();
    world.Add<Loader>();
    SceneManager::Register("Other", [](Scene&) {});
    Journal().clear();
    world.Step();
    EXPECT_EQ(sceneAfterCall, "Test");
    EXPECT_FALSE(weak);
    // The old scene's probe still gets its Start in this frame and is disabled and destroyed when
    // the frame ends.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"P.Start", "P.OnDisable", "P.OnDestroy"}));
    EXPECT_EQ(SceneManager::activeScene()->name(), "Other");
}

// With no frame running there is nothing to wait for: the old scene is gone and the new one awake
// when LoadScene returns. An unknown name logs an error and keeps the current scene.
TEST_F(LifecycleTest, SceneLoadOutsideAFrameIsImmediate) {
    Handle<Probe> weak = world.Add<Probe>();
    SceneManager::Register("Other", [](Scene& s) { s.CreateObject("o")->AddComponent<Probe>("O"); });
    SceneManager::LoadScene("Other");
    EXPECT_FALSE(weak);
    EXPECT_EQ(SceneManager::activeScene()->name(), "Other");
    EXPECT_EQ(Journal().back(), "O.OnEnable");
    // The capture has to exist before the failing load, or the error would be missed.
    Log::Capture log;
    SceneManager::LoadScene("Nowhere");
    EXPECT_TRUE(log.Contains(Log::Level::Error, "Nowhere"));
    EXPECT_EQ(SceneManager::activeScene()->name(), "Other");
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    GameObject* parent = world.Create("parent");
    auto* child = world.Create("child", &parent->transform())->AddComponent<Probe>();
    // These references turn false once their object is freed. The raw pointers do not, so they
    // must not be used after the Step that carries out the destruction.
    ObjectRef parentRef = parent;
    Handle<Probe> childRef = child;
    world.Step();
    Journal().clear();

    Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    EXPECT_TRUE(parent->isDestroying());
    Destroy(parent); // twice is harmless
    world.Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // One pair of hooks, although Destroy was called twice.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"P.OnDisable", "P.OnDestroy"}));
    EXPECT_EQ(world.scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyedComponentGetsNoMoreHooks) {
    auto* p = world.Add<Probe>();
    world.Step();
    // Copied out now, because p is freed at the end of the next Step.
    const int before = p->updates;
    Destroy(p);
    world.Step(); // marked: skipped this frame, freed at its end
    EXPECT_EQ(Journal().back(), "P.OnDestroy");
    Journal().clear();
    world.Step(3);
    EXPECT_TRUE(Journal().empty());
    EXPECT_LE(before, 1);
}

// Switches objects during its Update, as pools do: one later in the list put away, one
// brought back.
class Switcher final : public Component {
  public:
    GameObject* off = nullptr;
    std::vector<GameObject*> on;
    void Update() override {
        // Logged before the switches, so the OnDisable and OnEnable entries they cause come after
        // it.
        Journal().push_back("W.Update");
        if (off) off->SetActive(false);
        for (GameObject* go : on)
            go->SetActive(true);
        // Cleared so that the next frame does not repeat the switches.
        off = nullptr;
        on.clear();
    }
};

// The update order is A to E, then W, F and G. Removing B must keep the rest in order, and D must
// return to its place between C and E after being switched off, not to the end.
TEST_F(LifecycleTest, UpdatesFollowAttachOrderThroughDestructionPoolingAndSwitchesMidPass) {
    std::vector<Probe*> p;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        p.push_back(world.Create(name)->AddComponent<Probe>(name));
        p.back()->logUpdates = true;
    }
    auto* switcher = world.Add<Switcher>("W");
    auto* f = world.Create("F")->AddComponent<Probe>("F");
    auto* g = world.Create("G")->AddComponent<Probe>("G");
    f->logUpdates = g->logUpdates = true;
    world.Step();
    // From the next Step on, p[1] points to a freed probe; the other indexes stay valid.
    Destroy(p[1]->gameObject()); // the ones after it move up in the list
    world.Step();
    p[3]->gameObject().SetActive(false);
    world.Step();
    Journal().clear();
    p[3]->gameObject().SetActive(true);
    world.Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"D.OnEnable", "A.Update", "C.Update", "D.Update",
                                                   "E.Update", "W.Update", "F.Update", "G.Update"}));

    // Switched during the pass: a later one put away misses this frame, a later one brought
    // back (already started) takes it, an earlier one brought back waits for the next frame.
    p[0]->gameObject().SetActive(false);
    f->gameObject().SetActive(false);
    world.Step();
    Journal().clear();
    // W comes after A and before F and G, so this covers a later object put away and both a later
    // and an earlier one brought back.
    switcher->off = &g->gameObject();
    switcher->on = {&f->gameObject(), &p[0]->gameObject()};
    world.Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C.Update", "D.Update", "E.Update", "W.Update",
                                                   "G.OnDisable", "F.OnEnable", "A.OnEnable", "F.Update"}));
    world.Step();
    // The frame before left eight entries, 0 to 7, so this is the first update of the new frame: A
    // leads again.
    EXPECT_EQ(Journal()[8], "A.Update");
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    ObjectRef ref = world.Create("temp");
    Destroy(ref.get(), 1.f);
    Time::SetTimeScale(0.5f);
    world.StepSeconds(1.5f);
    EXPECT_TRUE(ref) << "0.75 s of game time so far";
    world.StepSeconds(0.6f);
    EXPECT_FALSE(ref);
}

// Switching off a parent disables the components below it but leaves the child's own flag set. A
// component added under an inactive parent gets no Awake until the parent is switched on.
TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndDefersAwakeOfInactiveObjects) {
    GameObject* root = world.Create("root");
    GameObject* child = world.Create("child", &root->transform());
    auto* c = child->AddComponent<Probe>("C");
    root->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    GameObject* late = world.Create("late", &root->transform());
    late->AddComponent<Probe>("L");
    world.Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C.Awake", "C.OnEnable", "C.OnDisable"}));
    EXPECT_EQ(c->updates, 0);

    Journal().clear();
    root->SetActive(true);
    world.Step();
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"C.OnEnable", "L.Awake", "L.OnEnable", "C.Start", "L.Start"}));
}

// The prefab's builder runs to its end before any Awake, which is why the names it sets show up in
// the Journal.
TEST_F(LifecycleTest, InstantiateBuildsTheWholeTreeBeforeAwakeAndPlacesIt) {
    Prefab prefab{"Coin", [](GameObject& go) {
                      auto* p = go.AddComponent<Probe>();
                      p->tagName = "built";
                      GameObject::Create("inner", &go.transform())->AddComponent<Probe>()->tagName = "inner";
                  }};
    GameObject* parent = world.Create("parent");
    parent->transform().SetPosition({10.f, 0.f, 0.f});
    // The position is in world space even with a parent: x 3 under a parent at 10 becomes local x
    // -7.
    GameObject* copy = Instantiate(prefab, &parent->transform(), {3.f, 4.f, 0.f}, 90.f);
    // An assert rather than an expectation, since the lines below use the pointer.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Coin");
    EXPECT_EQ(copy->prefab(), &prefab);
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    EXPECT_NEAR(copy->transform().position().x, 3.f, 1e-4f);
    EXPECT_NEAR(copy->transform().localPosition().x, -7.f, 1e-4f);
    EXPECT_NEAR(copy->transform().rotationZ(), 90.f, 1e-4f);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"built.Awake", "built.OnEnable", "inner.Awake", "inner.OnEnable"}));
    EXPECT_NE(copy->GetComponentInChildren<Probe>(), nullptr);
    // The search includes the object itself: one probe on the copy and one on "inner".
    EXPECT_EQ(copy->GetComponentsInChildren<Probe>().size(), 2u);
}

// Finders return the first match in creation order. Inactive objects are skipped unless the
// argument is true.
TEST_F(LifecycleTest, FindersSkipInactiveAndDestroyedObjects) {
    GameObject* a = world.Create("a");
    a->SetTag("GoldDestination");
    a->AddComponent<Probe>()->tagName = "A";
    GameObject* b = world.Create("b");
    b->AddComponent<Probe>()->tagName = "B";
    EXPECT_EQ(FindWithTag("GoldDestination"), a);
    EXPECT_EQ(FindObjectOfType<Probe>()->tagName, "A");
    a->SetActive(false);
    EXPECT_EQ(FindWithTag("GoldDestination"), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>()->tagName, "B");
    EXPECT_EQ(FindObjectOfType<Probe>(true)->tagName, "A");
    Destroy(b);
    // No frame has run since Destroy, so being marked is enough to hide b, while a is still
    // inactive.
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
}

// The hooks run inside the Pause call, without a frame. The second true changes nothing and is not
// passed on.
TEST_F(LifecycleTest, PauseReachesActiveComponentsOnlyOnAChange) {
    world.Add<Probe>()->tagName = "On";
    GameObject* off = world.Create("off");
    off->AddComponent<Probe>()->tagName = "Off";
    off->SetActive(false);
    world.Step();
    Journal().clear();
    Application::Pause(true);
    Application::Pause(true);
    Application::Pause(false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"On.Pause", "On.Resume"}));
}

TEST(TransformTest, WorldPlacementThroughParentsAndReparenting) {
    World world;
    GameObject* parent = world.Create("p");
    parent->transform().SetPosition({10.f, 0.f, 0.f});
    parent->transform().SetLocalRotationZ(90.f);
    parent->transform().SetLocalScale(2.f);
    GameObject* child = world.Create("c", &parent->transform());
    child->transform().SetLocalPosition({1.f, 0.f, 0.f});
    const Vec3 w = child->transform().position();
    EXPECT_NEAR(w.x, 10.f, 1e-4f);
    // Local (1, 0) is doubled to (2, 0), turned to (0, 2) and moved by the parent's (10, 0) to
    // (10, 2).
    EXPECT_NEAR(w.y, 2.f, 1e-4f); // turned 90 degrees and doubled

    // Passing true keeps the world placement, so the parent's scale and rotation move into the
    // child's own values.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().position().y, 2.f, 1e-4f);
    EXPECT_NEAR(child->transform().localScale().x, 2.f, 1e-4f);
    EXPECT_NEAR(child->transform().rotationZ(), 90.f, 1e-4f);

    Log::Capture log;
    // An object cannot be its own parent: the call logs one error and leaves the parent as it was.
    parent->transform().SetParent(&parent->transform());
    EXPECT_EQ(log.Count(Log::Level::Error), 1u);
    EXPECT_EQ(parent->transform().parent(), nullptr);
}

} // namespace
} // namespace edgefall
