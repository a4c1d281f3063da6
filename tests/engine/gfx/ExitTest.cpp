#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace edgefall {
namespace {

// A process-wide service made on first use, after the scene that uses it, as the game's are.
struct LateService {
    bool alive = true;
    ~LateService() { alive = false; }
    static LateService& Instance() {
        static LateService s;
        return s;
    }
};

class ServiceUser final : public Component {
  public:
    void Awake() override { LateService::Instance(); }
    void OnDestroy() override {
        if (!LateService::Instance().alive) std::abort(); // the fault: torn down under its service
    }
};

// A library calling exit() mid-play (Xlib's fatal handlers did) must not tear the scene down after
// the services its components use.
TEST(EngineExitTest, AnExitWithTheGameRunningLeavesWithoutTearingDown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto* engine = new Engine(); // never destroyed: the exit comes while the game runs
            SceneManager::Register("ExitTest",
                                   [](Scene& s) { s.CreateObject("u")->AddComponent<ServiceUser>(); });
            SceneManager::LoadScene("ExitTest");
            engine->Step(1.f / 60.f);
            std::exit(0);
        },
        testing::ExitedWithCode(EXIT_FAILURE), "");
}

} // namespace
} // namespace edgefall
