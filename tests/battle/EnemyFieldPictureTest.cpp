// The enemy part drawn offscreen: enemies with their gauges, a critical number, dropped boxes
// and the fever bar. Set EDGEFALL_SHOT to a .png path to keep the frame for a look.
#include "battle/Enemy.h"
#include "battle/EnemyController.h"
#include "battle/FeverGauge.h"
#include "battle/Gauge.h"
#include "battle/ItemDropper.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "data/DatabaseManager.h"
#include "data/GameDatabase.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Resources.h"
#include "engine/gfx/SdlRenderer.h"
#include "scenes/EnemySetup.h"
#include "support/World.h"

#include <cstdlib>

namespace edgefall::testing {
namespace {

TEST(EnemyFieldPicture, GaugesNumbersAndBoxesAreDrawn) {
    gfx::SdlRendererOptions options;
    options.assetsRoot = Resources::AssetsRoot();
    options.offscreen = true;
    auto renderer = gfx::CreateSdlRenderer(options);
    if (!renderer) GTEST_SKIP() << "no SDL renderer here";
    EventManager::Instance().ResetForTests();
    GameDatabase::Instance().LoadContent();
    DatabaseManager::Instance().ResetForTests();
    World world(renderer.get());

    GameObject* cam = world.Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* canvasGo = world.Create("Canvas");
    canvasGo->SetTag("RootUI");
    canvasGo->AddComponent<Canvas>();
    Transform* field = &world.Create("BattleField")->transform();
    field->SetPosition({0.f, 1.44f, 0.f});
    EnemyFieldRefs refs = BuildEnemyField({.field = field, .canvas = &canvasGo->transform()});
    world.Step();

    StageData stage = DatabaseManager::Instance().FindStageDataAt(0);
    refs.enemyController->m_MonsterIncMode = true;
    EventManager::Instance().Broadcast(EventId::START_FEVER_MODE);
    ASSERT_EQ(refs.enemyController->LoadNormalEnemies(stage, 0.f), 9);
    world.Step(3);
    const auto& enemies = refs.enemyController->enemies();
    enemies[0]->Damage(BigInteger(321), true, false);
    enemies[1]->Damage(BigInteger(120), false, false);
    refs.itemDropper->DropSingleItem(100, 0);
    refs.itemDropper->DropSingleItem(100, 0);
    refs.feverGauge->SetValue(0.6f);
    renderer->ResetStats();
    world.StepSeconds(0.6f);

    EXPECT_GT(renderer->stats().drawCalls, 30);
    EXPECT_GT(renderer->stats().textRenders + renderer->stats().textCacheHits, 9);
    if (const char* shot = std::getenv("EDGEFALL_SHOT")) {
        EXPECT_TRUE(renderer->SavePng(shot));
    }
}

} // namespace
} // namespace edgefall::testing
