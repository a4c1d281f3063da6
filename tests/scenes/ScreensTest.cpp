// The screens of "1.Main" as a player reaches them: through the bottom tab bar, with the mouse.
#include "scenes/Scenes.h"

#include "app/LocalizationManager.h"
#include "core/BigInteger.h"
#include "data/DatabaseManager.h"
#include "data/ForgeData.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/ListView.h"
#include "engine/ScrollView.h"
#include "engine/TabBar.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "progression/ForgeController.h"
#include "progression/LevelUpController.h"
#include "progression/ListViewIconForgeItemComponent.h"
#include "progression/UnlockView.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/ScreenSetup.h"
#include "shop/ShopController.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/BuyButton.h"
#include "ui/ListViewIconButtonsItemDescription.h"

#include <gtest/gtest.h>

#include <string>

namespace edgefall {
namespace {

using testing::World;

class ScreensTest : public ::testing::Test {
  protected:
    ScreensTest() {
        testing::ResetGameState();
        // A returning player: the tutorial a first launch opens would take the taps.
        PlayerPrefs::SetInt("ALREADY_WATCH_TUTORIAL", 1);
        scenes::RegisterGameScenes();
    }
    ~ScreensTest() override {
        scenes::SetScreenAtStart("");
        testing::ResetGameState();
    }
    void StartMain(const BigInteger& gold = BigInteger(0)) {
        DatabaseManager::Instance().userData().gold(gold);
        world.Load("1.Main");
        world.Step(2);
    }
    GameObject* Root(const char* name) {
        for (Transform* root : world.scene().rootObjects())
            if (root->gameObject().name() == name) return &root->gameObject();
        return nullptr;
    }
    GameObject* UI(const std::string& path, const char* root = "ScreenCanvas") {
        GameObject* r = Root(root);
        Transform* t = r ? r->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    static Vec2 Centre(GameObject* go) { return go->GetComponent<UIRect>()->canvasBounds().center(); }
    static RectF Bounds(GameObject* go) { return go->GetComponent<UIRect>()->canvasBounds(); }
    void Click(GameObject* go) {
        ASSERT_NE(go, nullptr);
        const Vec2 at = Centre(go);
        Input::PointerDown(at);
        world.Step();
        Input::PointerUp(at);
        world.Step();
    }
    // The views that are open now, by name.
    std::string OpenScreens() {
        std::string open;
        for (const char* name : SCREENS)
            if (GameObject* v = UI(name); v && v->activeSelf())
                open += std::string(open.empty() ? "" : " ") + name;
        return open;
    }
    ListView* ForgeList() {
        GameObject* list = UI("ForgeView/Body/List");
        return list ? list->GetComponent<ListView>() : nullptr;
    }
    ListViewIconForgeItemComponent* ForgeRow(size_t index) {
        ListView* list = ForgeList();
        GameObject* row = list ? list->RowObjectAt(index) : nullptr;
        return row ? row->GetComponent<ListViewIconForgeItemComponent>() : nullptr;
    }

    static constexpr const char* SCREENS[] = {"ForgeView", "ArmoryView", "ShopView", "BookView"};
    static constexpr const char* TABS[] = {"ForgeTab", "ArmoryTab", "ShopTab", "BookTab"};
    World world;
};

// Each screen opens by its tab, alone; its tab and its close button each close it; another tab
// takes its place.
TEST_F(ScreensTest, EachTabOpensItsScreenAloneAndItsTabOrCloseButtonClosesIt) {
    StartMain();
    auto* bar = UI("TabBar")->GetComponent<TabBar>();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(SCREENS[i]);
        GameObject* tab = UI(std::string("TabBar/") + TABS[i]);
        GameObject* next = UI(std::string("TabBar/") + TABS[(i + 1) % 4]);
        Click(tab);
        EXPECT_EQ(OpenScreens(), SCREENS[i]);
        EXPECT_EQ(bar->selected(), i);
        Click(tab);
        EXPECT_EQ(OpenScreens(), "");
        EXPECT_EQ(bar->selected(), -1);

        Click(tab);
        Click(UI(std::string(SCREENS[i]) + "/Header/Close"));
        EXPECT_EQ(OpenScreens(), "");
        EXPECT_EQ(bar->selected(), -1);

        Click(tab);
        Click(next);
        EXPECT_EQ(OpenScreens(), SCREENS[(i + 1) % 4]);
        Click(next);
        EXPECT_EQ(OpenScreens(), "");
    }
}

TEST_F(ScreensTest, ScreenAskedForAtStartIsOpenAfterTheFirstFrames) {
    struct Case {
        const char* name;
        const char* view;
        const char* root;
    };
    const Case cases[] = {
        {"forge", "ForgeView", "ScreenCanvas"},     {"armory", "ArmoryView", "ScreenCanvas"},
        {"shop", "ShopView", "ScreenCanvas"},       {"book", "BookView", "ScreenCanvas"},
        {"levelup", "LevelUpView", "WindowCanvas"}, {"unlock", "UnlockView", "WindowCanvas"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scenes::SetScreenAtStart(c.name);
        StartMain();
        GameObject* view = UI(c.view, c.root);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->activeSelf());
        if (std::string(c.root) == "ScreenCanvas") {
            EXPECT_EQ(OpenScreens(), c.view);
        }
        if (std::string(c.name) == "levelup") {
            EXPECT_EQ(world.scene().FindObjectOfType<LevelUpController>()->lastLevel(), 2);
        }
        if (std::string(c.name) == "unlock") {
            auto* unlock = view->GetComponent<UnlockView>();
            EXPECT_EQ(unlock->m_TitleText->text, LocalizationManager::Instance().Text("UNLOCK_TITLE_SWORD"));
            EXPECT_EQ(unlock->m_NameText->text.rfind("Lv.2", 0), 0u) << unlock->m_NameText->text;
        }
    }
}

// The screens leave the upper field in view and end at the tab bar; the panel's buttons stay
// clear of the tab bar.
TEST_F(ScreensTest, ScreensAndPanelButtonsStayClearOfTheTabBar) {
    StartMain();
    const RectF bar = Bounds(UI("TabBar"));
    EXPECT_NEAR(bar.bottom(), 1280.f, 0.5f);
    for (const char* name : {"BottomPanel/DungeonButton", "BottomPanel/LeaderboardButton",
                             "BottomPanel/LoginButton", "BottomPanel/LogoutButton"}) {
        SCOPED_TRACE(name);
        const RectF r = Bounds(UI(name, "Canvas"));
        EXPECT_LE(r.bottom(), bar.y);
        EXPECT_GE(r.x, 0.f);
        EXPECT_LE(r.right(), 720.f);
    }
    for (const char* name : SCREENS) {
        SCOPED_TRACE(name);
        const RectF r = Bounds(UI(name));
        EXPECT_GE(r.y, scenes::FIELD_TOP + 300.f);
        EXPECT_NEAR(r.bottom(), bar.y, 0.5f);
    }
}

TEST_F(ScreensTest, ForgeAndArmoryTabDotsFollowTheGold) {
    StartMain(BigInteger(0));
    GameObject* forgeDot = UI("TabBar/ForgeTab/NotiDot");
    GameObject* armoryDot = UI("TabBar/ArmoryTab/NotiDot");
    ASSERT_NE(forgeDot, nullptr);
    ASSERT_NE(armoryDot, nullptr);
    EXPECT_EQ(world.scene().FindObjectOfType<ForgeController>()->m_NotiDot, forgeDot);
    EXPECT_FALSE(forgeDot->activeSelf());
    EXPECT_FALSE(armoryDot->activeSelf());
    StartMain(BigInteger(1000000000LL));
    EXPECT_TRUE(UI("TabBar/ForgeTab/NotiDot")->activeSelf());
    EXPECT_TRUE(UI("TabBar/ArmoryTab/NotiDot")->activeSelf());
}

// The authored rows in order, as a fresh record shows them: title, level, effect now and next,
// price and its currency.
TEST_F(ScreensTest, ForgeListShowsTheEightRowsInOrderWithTheFreshRecordsTexts) {
    StartMain();
    Click(UI("TabBar/ForgeTab"));
    auto& loc = LocalizationManager::Instance();
    struct Row {
        const char* id;
        const char* now; // empty: the damage rows' values depend on the swords
        const char* next;
        const char* price;
        const char* currency;
    };
    const Row rows[] = {{"CRITICAL_UPGRADE", "1.0", "1.2", "10", "ui/coin"},
                        {"UPGRADE_DAMAGE_AXE", "", "", "20", "ui/coin"},
                        {"UPGRADE_ADDITIONAL_GOLD", "0.0", "1.0", "40", "ui/coin"},
                        {"UPGRADE_SPAWN_AXE", "", "", "", "ui/coin"},
                        {"FAST_ATTACK_TIME", "7", "9", "1", "ui/ruby"},
                        {"MONSTER_INC", "12", "14", "2", "ui/ruby"},
                        {"FAST_FIX", "17", "19", "1", "ui/ruby"},
                        {"SPAWN_AXE", "7", "9", "2", "ui/ruby"}};
    const auto& items = world.scene().FindObjectOfType<ForgeController>()->rows();
    ASSERT_EQ(items.size(), std::size(rows));
    ListView* list = ForgeList();
    ASSERT_NE(list, nullptr);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.id);
        EXPECT_EQ(items[i]->id(), r.id);
        list->ScrollToIndex(i);
        world.Step();
        ListViewIconForgeItemComponent* row = ForgeRow(i);
        ASSERT_NE(row, nullptr);
        const std::string key = std::string("FORGE_") + r.id;
        EXPECT_EQ(row->m_Title->text, loc.Text(key + "_TITLE"));
        EXPECT_EQ(row->m_Level->text, "Lv.1");
        std::string description = loc.Text(key + "_DESC");
        if (*r.now) {
            description.replace(description.find("{0}"), 3, r.now);
            description.replace(description.find("{1}"), 3, r.next);
            EXPECT_EQ(row->m_Description->text, description);
        } else {
            EXPECT_FALSE(row->m_Description->text.empty());
        }
        if (*r.price) {
            EXPECT_EQ(row->m_Button->m_PriceText->text, r.price);
        }
        EXPECT_EQ(row->m_Button->m_PriceIcon->sprite, r.currency);
        // Only the gold upgrades buy on while held.
        EXPECT_EQ(row->m_Button->m_UsePressAction, std::string(r.currency) == "ui/coin");
    }
}

// A drag on the list scrolls it and buys nothing, whether it starts on a buy button or ends over
// one (the up belongs to the drag); a tap on that button buys.
TEST_F(ScreensTest, DragOverBuyButtonsScrollsAndDoesNotBuy) {
    const BigInteger gold(1000000000LL);
    auto& user = DatabaseManager::Instance().userData();
    auto& forge = DatabaseManager::Instance().forgeData();
    for (const bool fromButton : {true, false}) {
        SCOPED_TRACE(fromButton ? "from a button" : "onto a button");
        StartMain(gold);
        Click(UI("TabBar/ForgeTab"));
        ASSERT_NE(ForgeRow(1), nullptr);
        ScrollView* scroll = UI("ForgeView/Body/List")->GetComponent<ScrollView>();
        // Up the list: from the first row's button, or from the second row's text to where the
        // first row's button was (the list follows the finger, so the up lands on a button).
        const Vec2 button = Centre(&ForgeRow(0)->m_Button->gameObject());
        const Vec2 from = fromButton ? button : Centre(&ForgeRow(1)->m_Description->gameObject());
        const Vec2 to{button.x, from.y - 250.f};
        Input::PointerDown(from);
        world.Step();
        for (int i = 1; i <= 10; ++i) { // 0.17 s: well short of a hold's repetition
            const float k = float(i) / 10.f;
            Input::PointerDrag({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
            world.Step();
        }
        Input::PointerUp(to);
        world.Step();
        EXPECT_GT(scroll->scrollOffset(), 100.f);
        EXPECT_EQ(forge.criticalPropLevel(), 1);
        EXPECT_EQ(forge.axeDamageLevel(), 1);
        EXPECT_EQ(user.gold(), gold);

        scroll->SetScrollOffset(0.f);
        world.Step(2);
        Click(&ForgeRow(0)->m_Button->gameObject());
        EXPECT_EQ(forge.criticalPropLevel(), 2);
        EXPECT_EQ(user.gold(), gold - BigInteger(10));
        forge.criticalPropLevel(1);
    }
}

// Held, a gold row's button buys level after level while the rows refresh under the finger; a
// ruby row's buys once.
TEST_F(ScreensTest, HoldingAForgeButtonBuysOnOnlyOnGoldRows) {
    StartMain(BigInteger(1000000000LL));
    DatabaseManager::Instance().userData().ruby(BigInteger(1000));
    Click(UI("TabBar/ForgeTab"));
    auto& forge = DatabaseManager::Instance().forgeData();
    struct Case {
        size_t row;
        int (ForgeData::*level)() const;
        bool repeats;
    };
    for (const Case c :
         {Case{0, &ForgeData::criticalPropLevel, true}, Case{4, &ForgeData::fastAttackLevel, false}}) {
        SCOPED_TRACE(c.row);
        ForgeList()->ScrollToIndex(c.row);
        world.Step(2);
        const Vec2 at = Centre(&ForgeRow(c.row)->m_Button->gameObject());
        Input::PointerDown(at);
        world.StepSeconds(1.f);
        Input::PointerUp(at);
        world.Step();
        if (c.repeats)
            EXPECT_GT((forge.*c.level)(), 10);
        else
            EXPECT_EQ((forge.*c.level)(), 2);
    }
}

// Every buy button of a list freezes that list while held; the armory's level-up repeats when
// held, its promotion and opening buttons and the shop's offers never do.
TEST_F(ScreensTest, BuyButtonsFreezeTheirOwnListAndOnlyLevelUpsRepeat) {
    StartMain();
    struct Case {
        int tab;
        const char* list;
        const char* repeating; // the name of the buttons that repeat; empty for none
    };
    const Case cases[] = {{1, "ArmoryView/Body/List", "LevelUpButton"}, {2, "ShopView/Body/List", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        Click(UI(std::string("TabBar/") + TABS[c.tab]));
        GameObject* list = UI(c.list);
        ASSERT_NE(list, nullptr);
        const auto buttons = list->GetComponentsInChildren<BuyButton>(true);
        ASSERT_FALSE(buttons.empty());
        for (BuyButton* b : buttons) {
            SCOPED_TRACE(b->gameObject().name());
            EXPECT_EQ(b->m_ScrollRect, list->GetComponent<ScrollView>());
            EXPECT_EQ(b->m_UsePressAction, b->gameObject().name() == c.repeating);
        }
    }
}

// A screen its controller closes (the rebirth closes the shop) frees its tab: one tap opens it
// again.
TEST_F(ScreensTest, AScreenClosedByItsControllerOpensAgainWithOneTap) {
    StartMain();
    Click(UI("TabBar/ShopTab"));
    ASSERT_EQ(OpenScreens(), "ShopView");
    world.scene().FindObjectOfType<ShopController>()->ShowView(false);
    world.Step();
    EXPECT_EQ(OpenScreens(), "");
    EXPECT_EQ(UI("TabBar")->GetComponent<TabBar>()->selected(), -1);
    Click(UI("TabBar/ShopTab"));
    EXPECT_EQ(OpenScreens(), "ShopView");
}

} // namespace
} // namespace edgefall
