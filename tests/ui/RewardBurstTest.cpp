// Where a reward flight bursts on the screen: icons appear at the reward's spot seen through the
// camera, scatter over the middle of the interface and fly on to the counter.
#include "core/EventManager.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Prefab.h"
#include "engine/UIRect.h"
#include "engine/gfx/Renderer.h"
#include "support/World.h"
#include "ui/PointIcon.h"
#include "ui/ShopUtilManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace edgefall {
namespace {

using testing::World;

const Prefab ICON{"Icon", [](GameObject& go) {
                      go.AddComponent<UIRect>()->SetSize({40.f, 40.f});
                      go.AddComponent<CanvasGroup>();
                      go.AddComponent<PointIcon>();
                  }};

constexpr Vec3 MIDDLE{float(gfx::CANVAS_WIDTH) * 0.5f, float(gfx::CANVAS_HEIGHT) * 0.5f, 0.f};

float Distance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class RewardBurstTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EventManager::Instance().ResetForTests();
        // The main scene's camera: at the world origin, showing 6.4 units above and below it.
        GameObject* cam = world.Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        GameObject* canvas = world.Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->SetTag("RootUI");
        GameObject* counter = world.Create("GoldEnd", &canvas->transform());
        counter->transform().SetLocalPosition({225.f, 56.f, 0.f});
        manager = world.Add<ShopUtilManager>("ShopUtil");
        manager->m_GoldIconTemplate = &ICON;
        manager->m_GoldEnd = &counter->transform();
        world.Step();
    }
    World world;
    ShopUtilManager* manager = nullptr;
};

TEST_F(RewardBurstTest, IconsStartAtTheRewardsSpotAndScatterOverTheMiddle) {
    const struct {
        const char* what;
        Vec3 start; // world
        Vec3 onCanvas;
    } cases[] = {
        {"level-up window and shop offers (the world origin)", {0.f, 0.f, 0.f}, MIDDLE},
        {"a box on the field", {1.5f, 2.f, 0.f}, {MIDDLE.x + 150.f, MIDDLE.y - 200.f, 0.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(world.scene().FindObjectsOfType<PointIcon>().empty()); // the last flight is over
        manager->SpreadGold(12, c.start, BigInteger(100));
        std::vector<PointIcon*> icons = world.scene().FindObjectsOfType<PointIcon>();
        ASSERT_EQ(icons.size(), 12u);
        for (PointIcon* icon : icons)
            EXPECT_LT(Distance(icon->transform().position(), c.onCanvas), 0.5f);

        world.StepSeconds(0.35f); // the scatter has ended; the flight to the counter waits 0.5 s or more
        for (PointIcon* icon : icons) {
            const Vec3 at = icon->transform().position();
            EXPECT_LE(Distance(at, MIDDLE), 300.5f) << at.x << ", " << at.y;
        }
        world.StepSeconds(3.f);
    }
}

} // namespace
} // namespace edgefall
