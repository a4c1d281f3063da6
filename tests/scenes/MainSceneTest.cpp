#include "scenes/Scenes.h"

#include "app/LocalizationManager.h"
#include "core/IntegerUtil.h"
#include "data/DatabaseManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "support/World.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

using testing::World;

class MainSceneTest : public ::testing::Test {
  protected:
    MainSceneTest() {
        DatabaseManager::Instance().ResetForTests();
        LocalizationManager::ResetInstance();
        scenes::RegisterGameScenes();
    }
    ~MainSceneTest() override {
        DatabaseManager::Instance().ResetForTests();
        LocalizationManager::ResetInstance();
    }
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
        GameObject* bg = Find("Background");
        ASSERT_NE(bg, nullptr);
        const std::string expected = db.FindStageDataAt(c.row).info.bgPrefab;
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(bg->GetComponent<SpriteRenderer>()->sprite, expected) << c.major;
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

TEST_F(MainSceneTest, SplashHasItsBarTextAndController) {
    world.Load("0.Splash");
    EXPECT_NE(Find("Canvas")->transform().Find("LoadingBar"), nullptr);
    EXPECT_NE(Find("Canvas")->transform().Find("Logo"), nullptr);
    world.Step();
    EXPECT_EQ(TextAt("Canvas", "LoadingText")->text, LocalizationManager::Instance().Text("UI_LOADING"));
}

} // namespace
} // namespace edgefall
