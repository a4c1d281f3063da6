#include "scenes/Scenes.h"

#include "app/LocalizationManager.h"
#include "battle/BattleController.h"
#include "battle/EnemyController.h"
#include "battle/Sword.h"
#include "battle/SwordController.h"
#include "core/IntegerUtil.h"
#include "core/RunStats.h"
#include "data/DatabaseManager.h"
#include "data/ShopData.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "scenes/MainSceneRefs.h"
#include "stage/StageController.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

using testing::World;

constexpr Vec2 FIELD_CENTRE{360.f, (scenes::FIELD_TOP + scenes::FIELD_BOTTOM) * 0.5f};

class MainSceneTest : public ::testing::Test {
  protected:
    MainSceneTest() {
        testing::ResetGameState();
        // A returning player: the tutorial a first launch opens would take the taps.
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        scenes::RegisterGameScenes();
    }
    ~MainSceneTest() override { testing::ResetGameState(); }
    GameObject* Find(const char* path) {
        for (Transform* root : world.scene().rootObjects())
            if (root->gameObject().name() == path) return &root->gameObject();
        return nullptr;
    }
    Text* TextAt(const char* root, const char* path) {
        GameObject* r = Find(root);
        Transform* t = r ? r->transform().Find(path) : nullptr;
        return t ? t->gameObject().GetComponent<Text>() : nullptr;
    }
    template <class T> T* One() { return world.scene().FindObjectOfType<T>(); }
    void Tap(Vec2 at = FIELD_CENTRE) {
        Input::PointerDown(at);
        world.Step();
        Input::PointerUp(at);
        world.Step();
    }

    World world;
};

TEST_F(MainSceneTest, BackgroundIsTheCurrentStagesClampedToTheLastRow) {
    auto& db = DatabaseManager::Instance();
    const int count = db.GetTotalStagesCount();
    ASSERT_GT(count, 1);
    const struct {
        int major;
        int row;
    } cases[] = {{0, 0}, {count - 1, count - 1}, {count + 5, count - 1}};
    for (const auto& c : cases) {
        db.userData().majorStageIdx(c.major);
        world.Load("1.Main");
        world.Step(2); // the stage flow sets the stage's background when the battle starts
        GameObject* root = Find("BackgroundRoot");
        ASSERT_NE(root, nullptr);
        ASSERT_FALSE(root->transform().children().empty());
        auto* bg = root->transform().children().front()->gameObject().GetComponent<SpriteRenderer>();
        ASSERT_NE(bg, nullptr);
        const std::string expected = db.FindStageDataAt(c.row).info.bgPrefab;
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(bg->sprite, expected) << c.major;
    }
}

TEST_F(MainSceneTest, StatusBarShowsTheRecordAbbreviatedWithLocalizedLabels) {
    auto& db = DatabaseManager::Instance();
    db.userData().gold(BigInteger(1234567890LL));
    db.userData().ruby(BigInteger(42));
    db.userData().level(17);
    PlayerPrefs::SetString("LANGUAGE", "KOREAN");
    world.Load("1.Main");
    world.Step(); // Start of every component
    ASSERT_NE(TextAt("Canvas", "StatusBar/Gold/Value"), nullptr);
    EXPECT_EQ(TextAt("Canvas", "StatusBar/Gold/Value")->text,
              IntegerUtil::ConvertToAbbreviation(BigInteger(1234567890LL)));
    EXPECT_EQ(TextAt("Canvas", "StatusBar/Ruby/Value")->text, "42");
    EXPECT_NE(TextAt("Canvas", "StatusBar/Level/Value")->text.find("17"), std::string::npos);
    auto& loc = LocalizationManager::Instance();
    EXPECT_EQ(TextAt("Canvas", "StatusBar/Gold/Label")->text, loc.Text("UI_GOLD"));
    EXPECT_EQ(TextAt("Canvas", "StatusBar/Ruby/Label")->text, loc.Text("UI_RUBY"));
    EXPECT_EQ(loc.Language(), SystemLanguage::Korean);
}

// The level-up window and the unlock notice open in the middle of the canvas, wholly on it.
TEST_F(MainSceneTest, PopupPanelsSitInTheMiddleOfTheCanvas) {
    world.Load("1.Main");
    for (const char* path : {"LevelUpView/Panel", "UnlockView/Panel"}) {
        SCOPED_TRACE(path);
        Transform* panel = Find("WindowCanvas")->transform().Find(path);
        ASSERT_NE(panel, nullptr);
        const RectF r = panel->gameObject().GetComponent<UIRect>()->canvasBounds();
        EXPECT_NEAR(r.center().x, 360.f, 1.f);
        EXPECT_NEAR(r.center().y, 640.f, 1.f);
        EXPECT_GE(r.x, 0.f);
        EXPECT_LE(r.right(), 720.f);
    }
}

TEST_F(MainSceneTest, SplashHasItsBarTextAndController) {
    world.Load("0.Splash");
    EXPECT_NE(Find("Canvas")->transform().Find("LoadingBar"), nullptr);
    EXPECT_NE(Find("Canvas")->transform().Find("Logo"), nullptr);
    world.Step();
    EXPECT_EQ(TextAt("Canvas", "LoadingText")->text, LocalizationManager::Instance().Text("UI_LOADING"));
}

// The battle controller's start builds the swords and loads the saved stage; the shop's start
// puts the skills in force. Both have happened by the end of the first frame.
TEST_F(MainSceneTest, BattleIsUnderWayAfterTheFirstFrame) {
    auto& db = DatabaseManager::Instance();
    db.userData().majorStageIdx(0);
    db.userData().minorStageIdx(9); // a boss stage is never resumed
    world.Load("1.Main");
    world.Step();

    auto* stage = One<StageController>();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->currMinorStageIdx(), 8);
    EXPECT_FALSE(stage->isBossStage());
    EXPECT_EQ(stage->m_StageText->text, "STAGE 1-9");
    auto* enemies = One<EnemyController>();
    ASSERT_NE(enemies, nullptr);
    int onField = 0;
    for (Enemy* e : enemies->enemies())
        onField += e ? 1 : 0;
    EXPECT_GT(onField, 0);
    EXPECT_EQ(stage->currEnemyCount(), onField);

    auto* swords = One<SwordController>();
    ASSERT_NE(swords, nullptr);
    EXPECT_EQ(swords->m_Swords.size(), db.armoryData().size());
    ASSERT_GE(swords->m_SubSwords.size(), 2u);
    int activeAxes = 0;
    for (Sword* axe : swords->m_SubSwords)
        activeAxes += axe->gameObject().activeInHierarchy() ? 1 : 0;
    EXPECT_GE(activeAxes, 2) << "the spawn-axe skill is permanent from the start";
    EXPECT_NE(swords->m_TouchSword, nullptr);

    ASSERT_NE(stage->m_FeverGaugeGO, nullptr);
    EXPECT_TRUE(stage->m_FeverGaugeGO->activeInHierarchy());
    ASSERT_NE(stage->m_DungeonButton, nullptr);
    EXPECT_TRUE(stage->m_DungeonButton->interactable);
    // The fade is the canvas's last child, over every window.
    Transform* canvas = &stage->m_FadeImage->transform().parent()->gameObject().transform();
    EXPECT_EQ(canvas->children().back(), &stage->m_FadeImage->transform());
}

TEST_F(MainSceneTest, SwordsClearStagesWithoutAnyInput) {
    world.Load("1.Main");
    world.StepSeconds(45.f);
    auto* stage = One<StageController>();
    ASSERT_NE(stage, nullptr);
    EXPECT_GE(RunStats::Current().stagesCleared, 1);
    EXPECT_GT(RunStats::Current().kills, 0);
    EXPECT_GT(RunStats::Current().hits, 0);
    EXPECT_EQ(RunStats::Current().touches, 0);
    EXPECT_GE(stage->currMinorStageIdx(), 1);
    EXPECT_GT(DatabaseManager::Instance().userData().gold(), BigInteger(0));
}

// A press on the field through the engine's pointer queue is one battle action: the fever gauge
// hears it and the run counts a touch; a second press within 0.1 s does nothing.
TEST_F(MainSceneTest, PointerPressOnTheFieldIsOneTouchAction) {
    world.Load("1.Main");
    world.Step(30);
    auto* battle = One<BattleController>();
    ASSERT_NE(battle, nullptr);
    const int before = battle->actionCount();
    Tap();
    EXPECT_EQ(battle->actionCount(), before + 1);
    EXPECT_EQ(RunStats::Current().touches, 1);
    Tap(); // two frames after the first: within 0.1 s
    EXPECT_EQ(battle->actionCount(), before + 1);
    world.Step(6);
    Tap();
    EXPECT_EQ(battle->actionCount(), before + 2);
    // A press on the interface (a skill button) is not a field touch.
    Tap({360.f - 225.f, scenes::FIELD_BOTTOM + 80.f});
    world.Step(6);
    EXPECT_EQ(battle->actionCount(), before + 2);
}

// Holds a press on the field for one second and counts the battle actions it made.
int HeldPressActions(World& world, bool boost) {
    world.Load("1.Main");
    world.Step(30);
    if (boost) DatabaseManager::Instance().shopData().ActivePressAttack();
    auto* battle = world.scene().FindObjectOfType<BattleController>();
    if (!battle) return -1;
    const int before = battle->actionCount();
    Input::PointerDown(FIELD_CENTRE);
    world.StepSeconds(1.f);
    Input::PointerUp(FIELD_CENTRE);
    world.Step(12);
    return battle->actionCount() - before;
}

TEST_F(MainSceneTest, HeldPressActsOnceWithoutThePressAttackBoost) {
    EXPECT_EQ(HeldPressActions(world, false), 1);
}

TEST_F(MainSceneTest, HeldPressRepeatsAboutTenTimesASecondWithTheBoost) {
    const int actions = HeldPressActions(world, true);
    EXPECT_GE(actions, 9);
    EXPECT_LE(actions, 11);
}

} // namespace
} // namespace edgefall
