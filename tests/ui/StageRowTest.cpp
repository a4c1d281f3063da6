// The row along the top of the field in "1.Main": the stage title, and on a boss stage the boss
// icon, the timer bar with the seconds left and the give-up button. None of it may cover an
// enemy, in any formation the field can hold.
#include "battle/Enemy.h"
#include "battle/EnemyController.h"
#include "battle/EnemyModel.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "data/DatabaseManager.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "scenes/Scenes.h"
#include "stage/StageController.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace edgefall {
namespace {

using testing::World;

// A rectangle in canvas pixels with the name that a failure message prints for it.
struct Box {
    std::string what;
    RectF r;
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: a part ending
// at y = 50 and an enemy starting at y = 50 are clear of each other.
bool Overlap(const RectF& a, const RectF& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

class StageRowTest : public ::testing::Test {
  protected:
    StageRowTest() {
        // Game state outlives a single world, so it is reset before the scene loads and again in
        // the destructor. That second reset runs while the world member still exists.
        testing::ResetGameState();
        scenes::RegisterGameScenes();
        world.Load(scenes::MAIN_SCENE);
        world.Step(2);
        stage = world.scene().FindObjectOfType<StageController>();
        enemies = world.scene().FindObjectOfType<EnemyController>();
    }
    ~StageRowTest() override { testing::ResetGameState(); }

    // Looks through the roots in scene order, trying each root itself and then what its Find
    // gives. The first match wins, and null means that the scene has no such object.
    GameObject* Root(const char* name) {
        for (Transform* root : world.scene().rootObjects()) {
            if (root->gameObject().name() == name) return &root->gameObject();
            if (Transform* t = root->Find(name)) return &t->gameObject();
        }
        return nullptr;
    }
    // The row's shown parts, in canvas pixels.
    std::vector<Box> RowParts() {
        // Parts that are hidden or have no UIRect are left out, so the size of the result tells
        // how much of the row is showing.
        std::vector<Box> out;
        for (const char* name : {"StageText", "BossIcon", "BossTimer", "GiveUpButton"}) {
            GameObject* go = Root(name);
            if (go && go->activeInHierarchy() && go->transform().uiRect())
                out.push_back({name, go->transform().uiRect()->canvasBounds()});
        }
        return out;
    }
    // Every enemy's picture and its health gauge with its number, in canvas pixels.
    std::vector<Box> EnemyParts() {
        std::vector<Box> out;
        Camera* cam = Camera::main();
        for (Enemy* enemy : enemies->enemies()) {
            // The list of enemies can hold empty slots.
            if (!enemy) continue;
            const std::string id = std::string(enemy->gameObject().name()) + " at " +
                                   std::to_string(enemy->transform().localPosition().x) + ", " +
                                   std::to_string(enemy->transform().localPosition().y);
            if (EnemyModel* model = enemy->model(); model && model->m_Renderer && cam) {
                const SpriteRenderer& s = *model->m_Renderer;
                const Vec3 scale = s.transform().lossyScale();
                // A sprite has no canvas rectangle, so one is worked out: world size times the
                // scale of the object and its parents, times the camera's pixels per unit.
                const float w = s.size.x * scale.x * cam->pixelsPerUnit();
                const float h = s.size.y * scale.y * cam->pixelsPerUnit();
                const Vec2 at = cam->WorldToCanvas(s.transform().position());
                // Canvas y grows downward while the pivot is measured from the bottom of the
                // picture, hence 1 - pivot.y. A 100 x 200 picture with pivot (0.5, 0) drawn at
                // (300, 400) gets left 250 and top 200, so its bottom edge is at 400.
                out.push_back(
                    {id + " (picture)", {at.x - s.pivot.x * w, at.y - (1.f - s.pivot.y) * h, w, h}});
            }
            if (GameObject* gauge = enemy->m_GaugeHolder; gauge && gauge->activeInHierarchy()) {
                out.push_back({id + " (gauge)", gauge->transform().uiRect()->canvasBounds()});
                // The number has a rectangle of its own that need not lie inside the gauge's, so
                // it is measured separately.
                for (Transform* child : gauge->transform().children())
                    if (child->uiRect() && child->gameObject().GetComponent<Text>())
                        out.push_back({id + " (gauge number)", child->uiRect()->canvasBounds()});
            }
        }
        return out;
    }
    void ExpectClear(const char* formation) {
        SCOPED_TRACE(formation);
        const std::vector<Box> row = RowParts();
        const std::vector<Box> field = EnemyParts();
        // With no enemies the loops below would compare nothing and the check would pass for the
        // wrong reason.
        ASSERT_FALSE(field.empty());
        for (const Box& part : row)
            for (const Box& enemy : field)
                EXPECT_FALSE(Overlap(part.r, enemy.r))
                    << part.what << " [" << part.r.y << ", " << part.r.bottom() << "] covers " << enemy.what
                    << " [" << enemy.r.y << ", " << enemy.r.bottom() << "]";
    }
    // Finds the text by its component and not by name: the first direct child of the bar that has
    // one. Null means either no bar or no text on it.
    Text* TimeLeft() {
        GameObject* bar = Root("BossTimer");
        if (!bar) return nullptr;
        for (Transform* child : bar->transform().children())
            if (auto* text = child->gameObject().GetComponent<Text>()) return text;
        return nullptr;
    }

    World world;
    StageController* stage = nullptr;
    EnemyController* enemies = nullptr;
};

TEST_F(StageRowTest, BossTimerShowsTheSecondsLeft) {
    ASSERT_NE(stage, nullptr);
    stage->LoadEnemiesAtStageImmediately(0, StageController::m_BossStageIdx);
    EventManager::Instance().Broadcast(EventId::DISABLE_ATTACK); // the boss holds out to the end
    world.Step();
    Text* left = TimeLeft();
    ASSERT_NE(left, nullptr) << "the boss timer bar carries no text";
    EXPECT_TRUE(left->isActiveAndEnabled());
    // Times are rounded down to whole seconds. The expected values fit a countdown from 30: just
    // under 30 s reads 29, about 27.5 s reads 27, and about half a second reads 00:00 while the
    // countdown is still running.
    EXPECT_EQ(left->text, "00:29");
    world.StepSeconds(2.5f);
    EXPECT_EQ(left->text, "00:27");
    world.StepSeconds(27.f);
    EXPECT_EQ(left->text, "00:00");
}

TEST_F(StageRowTest, TitleAndBossTimerLeaveEveryEnemyClear) {
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(enemies, nullptr);
    stage->LoadEnemiesAtStageImmediately(0, StageController::m_BossStageIdx);
    world.Step(3);
    ASSERT_EQ(RowParts().size(), 4u); // the title, the icon, the timer and the button are all up
    ExpectClear("the boss and its escort");

    // Normal stages keep the title alone; their formations reach as high as the boss's escort.
    StageData data = DatabaseManager::Instance().FindStageDataAt(0);
    enemies->m_MonsterIncMode = true;
    for (int load = 0; load < 12; ++load) {
        // The previous formation is cleared first, so that each check sees one formation alone.
        enemies->RemoveAllEnemy();
        // The number of enemies comes from the load itself and goes into the trace, so a failure
        // names the formation it happened in.
        const int n = enemies->LoadNormalEnemies(data, 0.f);
        world.Step(3);
        ExpectClear(("a normal stage of " + std::to_string(n)).c_str());
    }
    enemies->RemoveAllEnemy();
    EventManager::Instance().Broadcast(EventId::START_FEVER_MODE);
    // Fever mode must be on before the load. The returned count proves that the broadcast took
    // effect, otherwise an ordinary formation would be measured under the fever name.
    ASSERT_EQ(enemies->LoadNormalEnemies(data, 0.f), EnemyController::FEVER_COUNT);
    world.Step(3);
    ExpectClear("the fever field of nine");
}

} // namespace
} // namespace edgefall
