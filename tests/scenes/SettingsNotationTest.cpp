// The number notation and progress-while-away choices of the settings screen: what is in force
// with nothing stored, what a choice stores, that every amount on screen follows at once (and
// that a text whose string is unchanged is not drawn anew), and that the screen's rows fit.
#include "app/LocalizationManager.h"
#include "battle/Gauge.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/IntegerUtil.h"
#include "core/NumberNotation.h"
#include "data/DatabaseManager.h"
#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SdlRenderer.h"
#include "progression/ForgeController.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenSetup.h"
#include "scenes/SettingController.h"
#include "support/FreshGame.h"
#include "support/GameRenderer.h"
#include "support/World.h"
#include "ui/BuyButton.h"
#include "ui/ListViewIconButtonsItemDescription.h"
#include "ui/ToggleSwitch.h"
#include "ui/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace edgefall {
namespace {

using testing::World;

class SettingsNotationTest : public ::testing::Test {
  protected:
    // Each test makes its World first: a World starts with a fresh data folder, no settings.
    SettingsNotationTest() {
        testing::ResetGameState();
        scenes::RegisterGameScenes();
    }
    ~SettingsNotationTest() override { testing::ResetGameState(); }

    void Launch(World& w) {
        LocalizationManager::ResetInstance();
        w.Load("1.Main");
        w.Step(2);
        settings = w.scene().FindObjectOfType<SettingController>();
        ASSERT_NE(settings, nullptr);
    }
    void Open(World& w, const char* screen) {
        w.scene().FindObjectOfType<scenes::MainScreens>()->Open(scenes::ScreenTabIndex(screen));
        w.Step(2);
    }
    void Tap(World& w, Component* c) {
        ASSERT_NE(c, nullptr);
        const Vec2 at = c->gameObject().GetComponent<UIRect>()->canvasBounds().center();
        Input::PointerDown(at);
        w.Step();
        Input::PointerUp(at);
        w.Step();
    }
    Text* GoldText(World& w) {
        for (Transform* root : w.scene().rootObjects())
            if (root->gameObject().name() == "Canvas")
                if (Transform* t = root->Find("StatusBar/Gold/Value"))
                    return t->gameObject().GetComponent<Text>();
        return nullptr;
    }

    SettingController* settings = nullptr;
};

// Absent, the notation follows the game's language and nothing is stored; a stored choice wins
// over the language; an unreadable one is logged and the default used.
TEST_F(SettingsNotationTest, NothingStoredFollowsTheLanguageAndAStoredChoiceWins) {
    const struct {
        SystemLanguage device;
        const char* stored;
        NumberNotation inForce;
        const char* gold;
    } cases[] = {
        {SystemLanguage::English, nullptr, NumberNotation::Letters, "123.456a"},
        {SystemLanguage::Korean, nullptr, NumberNotation::Korean, "1억 2345만"},
        {SystemLanguage::Korean, "scientific", NumberNotation::Scientific, "1.234e8"},
        {SystemLanguage::English, "korean", NumberNotation::Korean, "1억 2345만"},
        {SystemLanguage::English, "engineering", NumberNotation::Engineering, "123.4e6"},
        {SystemLanguage::Korean, "Roman", NumberNotation::Korean, "1억 2345만"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(nothing)");
        testing::ResetGameState();
        World w; // a fresh data folder: nothing stored
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        Application::SetSystemLanguage(c.device);
        if (c.stored) PlayerPrefs::SetString(SettingController::NUMBER_NOTATION, c.stored);
        DatabaseManager::Instance().userData().gold(BigInteger(123456789));
        Log::Capture cap;
        Launch(w);
        EXPECT_EQ(Notation::Current(), c.inForce);
        ASSERT_NE(GoldText(w), nullptr);
        EXPECT_EQ(GoldText(w)->text, c.gold);
        EXPECT_EQ(PlayerPrefs::HasKey(SettingController::NUMBER_NOTATION), c.stored != nullptr);
        const bool unreadable = c.stored && !Notation::FromName(c.stored);
        bool logged = false;
        for (const auto& line : cap.lines())
            logged |= line.text.find("unknown notation") != std::string::npos;
        EXPECT_EQ(logged, unreadable);
        // The choice in force is the lit one.
        for (size_t i = 0; i < Notation::ALL.size(); ++i) {
            ASSERT_NE(settings->m_NotationChoices[i], nullptr);
            EXPECT_EQ(settings->m_NotationChoices[i]->color ==
                          settings->m_NotationChoices[size_t(c.inForce)]->color,
                      Notation::ALL[i] == c.inForce)
                << i;
        }
    }
}

// A tap on a choice stores it and rewrites the status bar, a gauge and the forge's prices at
// once; the next launch keeps it.
TEST_F(SettingsNotationTest, AChoiceRewritesTheAmountsOnScreenAtOnceAndIsKept) {
    World w;
    PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
    DatabaseManager::Instance().userData().gold(BigInteger(1234567890123LL));
    Launch(w);
    Gauge* gauge = nullptr; // an enemy's: the swords' gauges show no number
    for (Gauge* g : w.scene().FindObjectsOfType<Gauge>())
        if (g->m_Text && !gauge) gauge = g;
    ASSERT_NE(gauge, nullptr);
    gauge->SetMaxValue(123456789.0);
    EXPECT_STREQ(gauge->textValue(), "123.457a");
    EXPECT_EQ(GoldText(w)->text, "1.234c");

    Open(w, "settings");
    Tap(w, settings->m_NotationChoices[3]); // Korean
    EXPECT_EQ(PlayerPrefs::GetString(SettingController::NUMBER_NOTATION), "korean");
    EXPECT_EQ(Notation::Current(), NumberNotation::Korean);
    EXPECT_EQ(GoldText(w)->text, "1조 2345억");
    EXPECT_STREQ(gauge->textValue(), "1억 2346만");

    Open(w, "forge");
    auto* forge = w.scene().FindObjectOfType<ForgeController>();
    ASSERT_NE(forge, nullptr);
    // The list makes rows only where they are seen: each price shown is a row's, in Korean units.
    std::set<std::string> korean, letters;
    for (const auto& row : forge->rows())
        if (row) {
            korean.insert(IntegerUtil::ConvertToAbbreviation(row->price(), NumberNotation::Korean));
            letters.insert(IntegerUtil::ConvertToAbbreviation(row->price(), NumberNotation::Letters));
        }
    int prices = 0, rewritten = 0;
    for (BuyButton* b : w.scene().FindObjectsOfType<BuyButton>()) {
        if (!b->m_PriceText || !b->m_PriceText->gameObject().activeInHierarchy()) continue;
        const std::string& text = b->m_PriceText->text;
        ++prices;
        EXPECT_TRUE(korean.count(text)) << text;
        rewritten += letters.count(text) == 0 ? 1 : 0;
    }
    EXPECT_GT(prices, 0);
    EXPECT_GT(rewritten, 0) << "no price reads differently in the two notations";

    PlayerPrefs::Unload();
    Notation::SetCurrent(NumberNotation::Letters); // as a new process starts
    Launch(w);
    EXPECT_EQ(Notation::Current(), NumberNotation::Korean);
    EXPECT_EQ(GoldText(w)->text, "1조 2345억");
}

// Each screen and window, switched to another notation while it is open, reads exactly as it
// would had the game started in that notation: no amount is left in the old one.
TEST_F(SettingsNotationTest, EveryScreenSwitchedWhileOpenReadsAsOneStartedInTheNotation) {
    auto textsOf = [this](const char* screen, bool storedFromStart, NumberNotation n) {
        scenes::SetScreenAtStart(screen);
        World w;
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        DatabaseManager::Instance().userData().gold(BigInteger(987654321987LL));
        if (storedFromStart) PlayerPrefs::SetString(SettingController::NUMBER_NOTATION, Notation::Name(n));
        Launch(w);
        w.Step(30);
        settings->ActiveNotation(n); // a change, or the one already in force
        w.Step(150);                 // windows done popping
        std::vector<std::string> texts;
        for (Text* t : w.scene().FindObjectsOfType<Text>())
            texts.push_back(t->text);
        std::sort(texts.begin(), texts.end());
        scenes::SetScreenAtStart("");
        testing::ResetGameState();
        return texts;
    };
    for (const char* screen :
         {"forge", "armory", "shop", "book", "dungeon", "levelup", "unlock", "dungeon-result", "leaderboard"})
        for (NumberNotation n : {NumberNotation::Korean, NumberNotation::Engineering}) {
            SCOPED_TRACE(std::string(screen) + " " + std::string(Notation::Name(n)));
            const std::vector<std::string> switched = textsOf(screen, false, n);
            const std::vector<std::string> started = textsOf(screen, true, n);
            EXPECT_EQ(switched, started);
        }
}

// Progress while away: on when absent (stored as 1 through the switch, as the other switches
// are), a tap stores 0, a stored 0 shows off.
TEST_F(SettingsNotationTest, TimeAwaySwitchIsOnWhenAbsentAndStoresItsState) {
    World w;
    PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
    Launch(w);
    ASSERT_NE(settings->m_TimeAwayToggle, nullptr);
    EXPECT_TRUE(settings->m_TimeAwayToggle->isOn());
    EXPECT_EQ(PlayerPrefs::GetInt(SettingController::TIME_AWAY, -1), 1);
    Open(w, "settings");
    Tap(w, settings->m_TimeAwayToggle);
    EXPECT_FALSE(settings->m_TimeAwayToggle->isOn());
    EXPECT_EQ(PlayerPrefs::GetInt(SettingController::TIME_AWAY, -1), 0);
    PlayerPrefs::Unload(); // the next launch reads the file
    Launch(w);
    EXPECT_FALSE(settings->m_TimeAwayToggle->isOn());
}

// The screen does not scroll: every row lies between the title and the tab bar and no two rows
// overlap, in both languages.
TEST_F(SettingsNotationTest, EveryRowOfTheScreenFitsAboveTheTabBarWithoutOverlap) {
    for (const char* language : {"ENGLISH", "KOREAN"}) {
        SCOPED_TRACE(language);
        World w;
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        PlayerPrefs::SetString("LANGUAGE", language);
        Launch(w);
        Open(w, "settings");
        Transform* body = settings->m_View->transform().Find("Body");
        ASSERT_NE(body, nullptr);
        const RectF area = body->gameObject().GetComponent<UIRect>()->canvasBounds();
        float tabTop = area.bottom();
        for (Transform* root : w.scene().rootObjects())
            if (Transform* bar = root->Find("TabBar"))
                tabTop = bar->gameObject().GetComponent<UIRect>()->canvasBounds().y;
        std::vector<std::pair<std::string, RectF>> rows;
        for (Transform* child : body->children()) {
            if (!child->gameObject().activeSelf()) continue; // the import window, shown on demand
            rows.emplace_back(child->gameObject().name(),
                              child->gameObject().GetComponent<UIRect>()->canvasBounds());
        }
        ASSERT_GE(rows.size(), 14u);
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& [name, r] = rows[i];
            EXPECT_GE(r.y, area.y) << name;
            EXPECT_LE(r.bottom(), tabTop) << name << " reaches under the tab bar";
            EXPECT_GE(r.x, area.x) << name;
            EXPECT_LE(r.right(), area.right()) << name;
            for (size_t j = i + 1; j < rows.size(); ++j) {
                const RectF& o = rows[j].second;
                const bool overlap =
                    r.x < o.right() && o.x < r.right() && r.y < o.bottom() && o.y < r.bottom();
                EXPECT_FALSE(overlap) << name << " overlaps " << rows[j].first;
            }
        }
    }
}

// A notation broadcast re-sets every number text; drawn again, a text whose string did not change
// comes from the renderer's cache, and only the amounts that read differently are rasterised.
TEST_F(SettingsNotationTest, OnlyTextsThatReadDifferentlyAreRasterisedAgain) {
    auto renderer = testing::OffscreenGameRenderer();
    if (!renderer) GTEST_SKIP() << "no SDL renderer here";
    World w(renderer.get());
    PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
    DatabaseManager::Instance().userData().gold(BigInteger(1234567890123LL));
    Launch(w);
    Open(w, "forge");
    EventManager::Instance().Broadcast(EventId::DISABLE_ATTACK); // a still field: no new damage texts
    w.StepSeconds(3.f);                                          // the flying ones gone

    renderer->ResetStats();
    w.Step(3);
    ASSERT_EQ(renderer->stats().textRenders, 0) << "the field is not still";

    EventManager::Instance().Broadcast(EventId::NOTATION_CHANGED); // the same notation: same strings
    w.Step(3);
    EXPECT_EQ(renderer->stats().textRenders, 0);

    settings->ActiveNotation(NumberNotation::Scientific);
    w.Step(3);
    const int changed = renderer->stats().textRenders;
    EXPECT_GT(changed, 0); // the gold at least
    EXPECT_LE(changed, 12) << "more texts were drawn anew than show amounts";
    std::printf("texts rasterised after a notation change: %d\n", changed);
}

} // namespace
} // namespace edgefall
