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
#include "engine/FillBar.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/UIRect.h"
#include "engine/gfx/GfxFixture.h"
#include "engine/gfx/SdlRenderer.h"
#include "scenes/EnemySetup.h"
#include "support/GameRenderer.h"
#include "support/World.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace edgefall::testing {
namespace {

TEST(EnemyFieldPicture, GaugesNumbersAndBoxesAreDrawn) {
    auto renderer = testing::OffscreenGameRenderer();
    if (!renderer) GTEST_SKIP() << "no SDL renderer here";
    // These singletons outlive a test, so state left by an earlier one is cleared before the world
    // is built.
    EventManager::Instance().ResetForTests();
    GameDatabase::Instance().LoadContent();
    DatabaseManager::Instance().ResetForTests();
    // The world gets a plain pointer, so the renderer is declared first and destroyed after it.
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
    // Two enemies lose different amounts, so the picture holds partly filled gauges beside full
    // ones.
    enemies[0]->Damage(BigInteger(321), true, false);
    enemies[1]->Damage(BigInteger(120), false, false);
    refs.itemDropper->DropSingleItem(100, 0);
    refs.itemDropper->DropSingleItem(100, 0);
    refs.feverGauge->SetValue(0.6f);
    // Resetting here keeps the set-up frames out of the counts checked below.
    renderer->ResetStats();
    world.StepSeconds(0.6f);

    EXPECT_GT(renderer->stats().drawCalls, 30);
    // A text counts whether it was rendered anew or taken from the cache, hence the sum.
    EXPECT_GT(renderer->stats().textRenders + renderer->stats().textCacheHits, 9);
    const char* keep = std::getenv("EDGEFALL_SHOT");
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's picture.
    const std::string shot = keep ? keep
                                  : (std::filesystem::path(::testing::TempDir()) /
                                     ("edgefall_enemy_field-" + std::to_string(::getpid()) + ".png"))
                                        .string();
    ASSERT_TRUE(renderer->SavePng(shot));
    const gfx::testing::Frame frame(shot);
    ASSERT_TRUE(frame.ok());
    // The pixels are still read below after the file is gone, so Frame must hold them itself.
    if (!keep) std::filesystem::remove(shot);

    // Each living enemy's health bar shows its fill colour along the part its health fills, and
    // not past it.
    constexpr Color HEALTH{226, 62, 62, 255};
    int shown = 0;
    for (Enemy* e : enemies) {
        if (!e || !e->m_GaugeHolder || !e->m_GaugeHolder->activeInHierarchy()) continue;
        const Image* fill = e->m_Gauge->m_Bar->fill;
        // Canvas coordinates are used directly as pixel positions in the frame, so the two must
        // have the same scale and origin. The rectangle is taken as the full bar, whatever part of
        // it is filled.
        const gfx::RectF bar = fill->transform().uiRect()->canvasBounds();
        const float filled = float(e->m_Gauge->gaugeValue()) / float(Gauge::BAR_MAX);
        const int y = int(bar.y + bar.h * 0.5f);
        SCOPED_TRACE(::testing::Message() << "gauge at " << bar.x << "," << bar.y << " filled " << filled);
        // With a bar filled to 0.8 the probes fall at 0.1, 0.4 and 0.75 of its width. The first is
        // fixed, so a bar filled to less than a tenth would fail here.
        for (float along : {0.1f, 0.5f * filled, filled - 0.05f})
            EXPECT_TRUE(gfx::testing::Near(frame.At(int(bar.x + bar.w * along), y), HEALTH, 12)) << along;
        // The probe lies 0.05 past the fill, so a nearly full bar has no room for it. The wider
        // tolerance of 40 makes this check stricter: the colour must be clearly different, not
        // just slightly off.
        if (filled < 0.9f) {
            EXPECT_FALSE(gfx::testing::Near(frame.At(int(bar.x + bar.w * (filled + 0.05f)), y), HEALTH, 40))
                << "past the fill";
        }
        ++shown;
    }
    // Without this, a field whose gauges were all hidden would pass with nothing compared. Nine
    // enemies were loaded, so one may lack a visible gauge.
    EXPECT_GE(shown, 8);
}

} // namespace
} // namespace edgefall::testing
