#include "scenes/Scenes.h"

#include "battle/BattleController.h"
#include "battle/FeverGauge.h"
#include "core/RunStats.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/TutorialController.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/View.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace edgefall {
namespace {

using testing::World;

constexpr Vec2 FIELD_CENTRE{360.f, (scenes::FIELD_TOP + scenes::FIELD_BOTTOM) * 0.5f};

class TutorialTest : public ::testing::Test {
  protected:
    TutorialTest() {
        testing::ResetGameState();
        scenes::RegisterGameScenes();
    }
    ~TutorialTest() override { testing::ResetGameState(); }

    // A book of `pages` pages with its buttons, outside any scene.
    TutorialController* MakeBook(int pages) {
        GameObject* view = world.Create("TutorialView");
        auto* tutorial = world.Add<TutorialController>("Tutorial");
        tutorial->m_TutorialView = view->AddComponent<View>();
        tutorial->m_Image = world.Create("Image", &view->transform())->AddComponent<Image>();
        tutorial->m_DescriptionText = world.Create("Description", &view->transform())->AddComponent<Text>();
        tutorial->m_PageText = world.Create("Page", &view->transform())->AddComponent<Text>();
        tutorial->m_PrevButton = world.Create("Prev", &view->transform())->AddComponent<Button>();
        tutorial->m_NextButton = world.Create("Next", &view->transform())->AddComponent<Button>();
        tutorial->m_CloseButton = world.Create("Close", &view->transform())->AddComponent<Button>();
        tutorial->m_CloseButton->gameObject().SetActive(false);
        for (int i = 0; i < pages; ++i)
            tutorial->m_Contents.push_back({"tutorial/page_" + std::to_string(i + 1), "TUTORIAL_PAGE_1"});
        view->SetActive(false);
        return tutorial;
    }
    static bool Shown(Button* b) { return b->gameObject().activeSelf(); }

    void Tap(Vec2 at) {
        Input::PointerDown(at);
        world.Step();
        Input::PointerUp(at);
        world.Step();
    }
    void Tap(Component* c) { Tap(c->gameObject().GetComponent<UIRect>()->canvasBounds().center()); }

    World world;
};

// Opening shows the first page without a back button; next walks to the last page, which hides
// next, offers close and marks the tutorial seen; back from there keeps close. Presses past either
// end stay on the end page.
TEST_F(TutorialTest, PagesWalkToTheLastWhichMarksTheTutorialSeen) {
    const struct {
        int pages;
        const char* presses; // N next, P back
        const char* pageText;
        bool prev, next, close;
        int seen;
    } cases[] = {
        {4, "", "1 / 4", false, true, false, 0},     {4, "NN", "3 / 4", true, true, false, 0},
        {4, "NNN", "4 / 4", true, false, true, 1},   {4, "NNNP", "3 / 4", true, true, true, 1},
        {4, "NNNNN", "4 / 4", true, false, true, 1}, {4, "PP", "1 / 4", false, true, false, 0},
        {1, "", "1 / 1", false, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pages) + " pages, presses " + c.presses);
        PlayerPrefs::DeleteAll();
        TutorialController* tutorial = MakeBook(c.pages);
        tutorial->Show(true);
        EXPECT_TRUE(tutorial->isShown());
        for (const char* p = c.presses; *p; ++p)
            *p == 'N' ? tutorial->NextTutorial() : tutorial->PrevTutorial();
        EXPECT_EQ(tutorial->m_PageText->text, c.pageText);
        EXPECT_EQ(Shown(tutorial->m_PrevButton), c.prev);
        EXPECT_EQ(Shown(tutorial->m_NextButton), c.next);
        EXPECT_EQ(Shown(tutorial->m_CloseButton), c.close);
        EXPECT_EQ(PlayerPrefs::GetInt(TutorialController::PREF_KEY, 0), c.seen);
        const int page = tutorial->m_CurrTutorialIdx;
        EXPECT_EQ(tutorial->m_Image->sprite, "tutorial/page_" + std::to_string(page + 1));
        EXPECT_EQ(tutorial->m_DescriptionText->text.empty(), false);
        tutorial->Show(false);
        EXPECT_FALSE(tutorial->isShown());
        EXPECT_EQ(tutorial->m_CurrTutorialIdx, 0);
        Destroy(&tutorial->gameObject());
        Destroy(&tutorial->m_TutorialView->gameObject());
        world.Step();
    }
}

// While the tutorial is open a tap on the field reaches nothing: no repair, strike or fever
// charge. Read to the end through its own buttons and closed, the field takes taps again.
TEST_F(TutorialTest, AnOpenTutorialKeepsTapsOffTheFieldUntilItIsClosed) {
    world.Load("1.Main");
    world.Step(30);
    auto* tutorial = world.scene().FindObjectOfType<TutorialController>();
    auto* battle = world.scene().FindObjectOfType<BattleController>();
    auto* fever = world.scene().FindObjectOfType<FeverGauge>();
    ASSERT_TRUE(tutorial && battle && fever);
    ASSERT_TRUE(tutorial->isShown()); // a first launch
    const int before = battle->actionCount();
    // Under the book's panel, and beside it where only the dimmed back covers the field.
    for (Vec2 at : {FIELD_CENTRE, Vec2{8.f, FIELD_CENTRE.y}, Vec2{360.f, scenes::FIELD_TOP + 12.f}}) {
        Tap(at);
        world.Step(6);
    }
    EXPECT_EQ(battle->actionCount(), before);
    EXPECT_EQ(RunStats::Current().touches, 0);
    EXPECT_EQ(fever->value(), 0.f);

    const int pages = int(tutorial->m_Contents.size());
    ASSERT_GE(pages, 2);
    for (int i = 1; i < pages; ++i)
        Tap(tutorial->m_NextButton);
    EXPECT_EQ(tutorial->m_PageText->text, std::to_string(pages) + " / " + std::to_string(pages));
    EXPECT_EQ(PlayerPrefs::GetInt(TutorialController::PREF_KEY, 0), 1);
    Tap(tutorial->m_CloseButton);
    EXPECT_FALSE(tutorial->isShown());
    Tap(FIELD_CENTRE);
    EXPECT_EQ(battle->actionCount(), before + 1);
    EXPECT_GT(fever->value(), 0.f);
}

// Left before the last page, the tutorial opens again at the next start; once its last page has
// been seen, it does not.
TEST_F(TutorialTest, OpensAgainAtTheNextStartUntilTheLastPageIsSeen) {
    world.Load("1.Main");
    world.Step(2);
    auto* tutorial = world.scene().FindObjectOfType<TutorialController>();
    ASSERT_TRUE(tutorial && tutorial->isShown());
    tutorial->NextTutorial();
    world.Load("1.Main");
    world.Step(2);
    tutorial = world.scene().FindObjectOfType<TutorialController>();
    ASSERT_TRUE(tutorial && tutorial->isShown());
    EXPECT_EQ(tutorial->m_PageText->text, "1 / " + std::to_string(tutorial->m_Contents.size()));
    for (size_t i = 1; i < tutorial->m_Contents.size(); ++i)
        tutorial->NextTutorial();
    world.Load("1.Main");
    world.Step(2);
    EXPECT_FALSE(world.scene().FindObjectOfType<TutorialController>(true)->isShown());
}

// Every page has its picture on disk and a description in both languages.
TEST_F(TutorialTest, EveryPageHasItsPictureAndTextInBothLanguages) {
    world.Load("1.Main");
    world.Step(2);
    auto* tutorial = world.scene().FindObjectOfType<TutorialController>(true);
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->m_Contents.size(), 5u);
    for (const char* language : {"ENGLISH", "KOREAN"}) {
        PlayerPrefs::SetString("LANGUAGE", language);
        LocalizationManager::ResetInstance();
        for (const auto& page : tutorial->m_Contents) {
            SCOPED_TRACE(std::string(language) + " " + page.m_DescKey);
            EXPECT_TRUE(std::filesystem::is_regular_file(Resources::AssetsRoot() + "/" +
                                                         page.m_TutorialSprite + ".svg"));
            EXPECT_FALSE(LocalizationManager::Instance().Text(page.m_DescKey).empty());
        }
    }
}

} // namespace
} // namespace edgefall
