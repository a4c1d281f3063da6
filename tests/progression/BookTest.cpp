// The collection book: two icon grids of every sword grade and enemy kind, locked until met, and
// the notice that announces a newly met sword grade.
#include "battle/EnemyController.h"
#include "battle/SwordController.h"
#include "data/DatabaseManager.h"
#include "data/EnemyInfo.h"
#include "data/SwordData.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/ListView.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/ScrollView.h"
#include "engine/TabBar.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "progression/BookController.h"
#include "progression/BookEnemyView.h"
#include "progression/BookWeaponView.h"
#include "progression/UnlockView.h"
#include "progression/UnlockViewController.h"
#include "scenes/Scenes.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/ListViewItemSelected.h"
#include "ui/ListViewItemSelectedComponent.h"
#include "ui/ListViewItemSelectedDescription.h"
#include "ui/ListViewItemSelector.h"
#include "ui/Localize.h"

#include <gtest/gtest.h>

#include <string>

namespace edgefall {
namespace {

// The label gets its own object under the parent, so one panel can hold several labels; the caller
// keeps just the component pointer to wire into a view field.
Text* AddText(GameObject& parent, const char* name) {
    return GameObject::Create(name, &parent.transform())->AddComponent<Text>();
}

Image* AddImage(GameObject& parent, const char* name) {
    return GameObject::Create(name, &parent.transform())->AddComponent<Image>();
}

// Recipe that fills one row object of a grid. The root's own Image serves as the background, while
// the icon and the two marks sit on child objects so they can be switched or tinted separately. It
// lives at namespace scope because the lists keep its address in rowTemplate.
const Prefab CELL{"Cell", [](GameObject& go) {
                      go.AddComponent<UIRect>();
                      auto* background = go.AddComponent<Image>();
                      go.AddComponent<Button>();
                      auto* cell = go.AddComponent<ListViewItemSelectedComponent>();
                      cell->m_Background = background;
                      cell->m_NormalStateSprite = "normal";
                      cell->m_SelectedStateSprite = "selected";
                      cell->m_Icon = AddImage(go, "Icon");
                      cell->m_Selected = AddImage(go, "SelectedMark");
                      cell->m_Locked = AddImage(go, "LockMark");
                  }};

class BookTest : public ::testing::Test {
  protected:
    // The database is a singleton, so unlock flags set by one test would still be there for the
    // next; the state is reset on both sides of a test.
    void SetUp() override { testing::ResetGameState(); }
    void TearDown() override { testing::ResetGameState(); }

    // A grid of five columns, about four rows in view: every sword row is not on screen at once.
    ListViewItemSelected* MakeGrid(const char* name) {
        GameObject* go = world.Create(name);
        // Five columns of 100 fill 500 of the 560 width, and 420 of height gives 4.2 rows. Low
        // indexes therefore have a cell on screen, and tests that look at a cell stay with those.
        go->AddComponent<UIRect>()->SetSize({560.f, 420.f});
        GameObject* content = world.Create("Content", &go->transform());
        content->AddComponent<UIRect>()->SetSize({560.f, 0.f});
        go->AddComponent<ScrollView>()->content = &content->transform();
        auto* list = go->AddComponent<ListView>();
        list->rowTemplate = &CELL;
        list->cellSize = {100.f, 100.f};
        list->columns = 5;
        auto* grid = go->AddComponent<ListViewItemSelected>();
        go->AddComponent<ListViewItemSelector>();
        return grid;
    }

    // The book with its grids and panels, the unlock notice, and a sword controller reporting
    // to both. Start runs on the first step.
    void MakeBook() {
        // Fields are wired after the component is added, which is in time because Start waits for
        // the first step. A test has to call MakeBook before world.Step(), or Start would find the
        // fields null.
        book = world.Add<BookController>("Book");
        book->m_WeaponListView = MakeGrid("Weapons");
        book->m_MosterListView = MakeGrid("Monsters");
        // All five fields of the weapon panel are filled because the tests read each of them back.
        // The enemy panel below gets just its name label.
        book->m_WeaponView = weaponView = world.Add<BookWeaponView>("WeaponView");
        weaponView->m_NameText = AddText(weaponView->gameObject(), "Name");
        weaponView->m_DescriptionText = AddText(weaponView->gameObject(), "Description");
        weaponView->m_ThumbnailImage = AddImage(weaponView->gameObject(), "Thumbnail");
        weaponView->m_SwordDamageRange = AddText(weaponView->gameObject(), "Damage");
        weaponView->m_SwordGoldRange = AddText(weaponView->gameObject(), "Gold");
        book->m_EnemyView = world.Add<BookEnemyView>("EnemyView");
        book->m_EnemyView->m_NameText = AddText(book->m_EnemyView->gameObject(), "Name");
        book->m_SwordController = swords = world.Add<SwordController>("Swords");

        unlock = world.Add<UnlockViewController>("Unlock");
        unlock->m_View = notice = world.Add<UnlockView>("Notice");
        notice->m_TitleText = AddText(notice->gameObject(), "Title");
        notice->m_NameText = AddText(notice->gameObject(), "Name");
        // The two areas are siblings: a sword notice turns m_SwordArea on and leaves m_EnemyArea
        // off. The damage and gold labels hang under the sword area and go with it.
        notice->m_SwordArea = world.Create("SwordArea", &notice->transform());
        notice->m_EnemyArea = world.Create("EnemyArea", &notice->transform());
        notice->m_SwordDamageRange = AddText(*notice->m_SwordArea, "Damage");
        notice->m_SwordGoldRange = AddText(*notice->m_SwordArea, "Gold");
        // Hidden from the outset, so a later isShown() proves that the promotion brought the
        // notice up.
        notice->Show(false);

        // The book and the sword controller point at each other: the book reads the current sword
        // from the controller, and the controller passes new grades on to the book and the notice.
        swords->m_UnlockViewController = unlock;
        swords->m_BookController = book;
    }

    // Returns null when the list has no row object for the index, as for a row out of view, so
    // callers test the result or pick an index near the top. Fetch the cell again after a refresh,
    // since the row may by then be shown by another object.
    ListViewItemSelectedComponent* CellOf(ListViewItemSelected* grid, size_t index) {
        GameObject* row = grid->listView()->RowObjectAt(index);
        return row ? row->GetComponent<ListViewItemSelectedComponent>() : nullptr;
    }
    ListViewItemSelector* SelectorOf(ListViewItemSelected* grid) {
        return grid->gameObject().GetComponent<ListViewItemSelector>();
    }

    testing::World world;
    // These stay null until MakeBook runs. The main screen test never calls it and finds the book
    // of the loaded scene instead.
    BookController* book = nullptr;
    BookWeaponView* weaponView = nullptr;
    SwordController* swords = nullptr;
    UnlockViewController* unlock = nullptr;
    UnlockView* notice = nullptr;
};

TEST_F(BookTest, EntriesAreLockedUntilMetEvenWhenTheBattleUnlocksBeforeTheBook) {
    DatabaseManager& db = DatabaseManager::Instance();
    // Set before the book exists, so the entry can learn of it only by reading the database when
    // the book is built.
    db.FindSwordDataAt(3).isUnlocked(true); // met in an earlier session
    MakeBook();
    book->UnlockWeapon(5); // the battle's first frame can come before the book's Start
    world.Step();

    const auto& weapons = book->weaponEntries();
    ASSERT_EQ(weapons.size(), size_t(db.GetTotalSwordCount()));
    // Indexes 3, 4 and 5 are used below, so the table must be long enough to hold them.
    ASSERT_GT(weapons.size(), 6u);
    for (size_t i = 0; i < weapons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(weapons[i]->index(), int(i));
        // The test sets the database flag for grade 3 but not for grade 5, so the early
        // UnlockWeapon(5) is counted by hand.
        const bool met = db.FindSwordDataAt(int(i)).isUnlocked() || i == 5;
        EXPECT_EQ(weapons[i]->locked(), !met);
        // Entries exist for the whole table but cells just for the rows in view; the others are
        // judged by their entry alone.
        if (ListViewItemSelectedComponent* cell = CellOf(book->m_WeaponListView, i)) {
            EXPECT_EQ(cell->m_Locked->enabled(), !met);
        }
    }
    // Two fixed answers beside the computed ones. Grade 4 lies between two met grades and stays
    // locked: unlocking 5 does not open the grades below it.
    EXPECT_FALSE(weapons[3]->locked());
    EXPECT_TRUE(weapons[4]->locked());
    const auto& monsters = book->monsterEntries();
    ASSERT_EQ(monsters.size(), db.EntitiesToEnemyDataList().size());
    for (size_t i = 0; i < monsters.size(); ++i)
        EXPECT_EQ(monsters[i]->locked(), !db.FindEnemyDataAt(int(i)).isUnlocked()) << i;
    // The grids show the book's own entries, so a later unlock reaches the cells.
    EXPECT_EQ(book->m_WeaponListView->items().size(), weapons.size());
}

TEST_F(BookTest, PromotionToANewGradeAnnouncesItUnlocksItsCellAndTheBookSelectsTheCurrentSword) {
    MakeBook();
    world.Step();
    DatabaseManager& db = DatabaseManager::Instance();
    // The grade a promotion of slot 0 leads to: with index 0 in the slot, grade 1 is the one that
    // must unlock.
    const int grade = db.armoryData()[0].weapon().index() + 1;
    // Both the entry and its visible mark must start out locked, otherwise the checks after the
    // promotion would pass without it.
    ASSERT_TRUE(book->weaponEntries()[size_t(grade)]->locked());
    ListViewItemSelectedComponent* cell = CellOf(book->m_WeaponListView, size_t(grade));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->m_Locked->enabled());

    swords->UpgradeWeaponAtSlot(0, true); // what the armory's promotion does
    EXPECT_TRUE(notice->isShown());
    EXPECT_EQ(notice->m_TitleText->text, Localize("UNLOCK_TITLE_SWORD"));
    // Guards the comparison above, which two empty strings would also satisfy.
    EXPECT_FALSE(notice->m_TitleText->text.empty());
    EXPECT_EQ(notice->m_NameText->text, UnlockViewController::SwordTitle(db.FindSwordDataAt(grade).info));
    EXPECT_TRUE(notice->m_SwordArea->activeSelf());
    EXPECT_FALSE(notice->m_EnemyArea->activeSelf());
    EXPECT_FALSE(book->weaponEntries()[size_t(grade)]->locked());
    // The cell on screen is bound again at once: its lock mark is gone.
    cell = CellOf(book->m_WeaponListView, size_t(grade));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->m_Locked->enabled());
    // White is the neutral tint, so a met sword's icon is drawn in its own colours.
    EXPECT_EQ(cell->m_Icon->color, gfx::WHITE);

    // A locked entry can't be picked by a tap, so grade 2 is unlocked in the database and in the
    // already built book before the book is asked to select it.
    swords->m_CurrSwordIdx = 2;
    db.FindSwordDataAt(2).isUnlocked(true);
    book->UnlockWeapon(2);
    book->ShowBookView(true);
    ListViewItemSelector* selector = SelectorOf(book->m_WeaponListView);
    // One selection shows in three places that must agree: the selector's index, the entry's flag
    // and the detail panel.
    EXPECT_EQ(selector->m_SelectedItemIdx, 2);
    EXPECT_TRUE(book->weaponEntries()[2]->selected());
    EXPECT_EQ(weaponView->m_NameText->text, UnlockViewController::SwordTitle(db.FindSwordDataAt(2).info));
}

TEST_F(BookTest, FiguresPerSecondTruncateTheDelayToHundredths) {
    MakeBook();
    world.Step();
    // Inputs are damage and gold per hit with the delay in seconds; dps and gps are the texts
    // expected for one second. In the second case 100 / 0.33 = 303.03 gives 303, whereas the full
    // 0.333 would give 300. In the third, 5 / 2 = 2.5 gives 2 and 1 / 2 gives 0.
    struct Case {
        int64_t damage, gold;
        float delay;
        const char *dps, *gps;
    } cases[] = {
        {150, 30, 0.5f, "300", "60"},
        {100, 7, 0.333f, "303", "21"}, // 0.333 s counts as 0.33 s
        {5, 1, 2.f, "2", "0"},         // whole numbers: the remainder is dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dps);
        // A copy, so changing the figures leaves the database row as it was.
        SwordInfo info = DatabaseManager::Instance().FindSwordDataAt(0).info;
        info.damage = BigInteger(c.damage);
        info.goldPerAttack = BigInteger(c.gold);
        info.attackDelay = c.delay;
        // The book's panel and the unlock notice show the same two figures, so both are fed the
        // same info and held to the same texts.
        weaponView->ShowInfo(info);
        unlock->ShowSwordUnlock(info);
        EXPECT_EQ(weaponView->m_SwordDamageRange->text, c.dps);
        EXPECT_EQ(weaponView->m_SwordGoldRange->text, c.gps);
        EXPECT_EQ(notice->m_SwordDamageRange->text, c.dps);
        EXPECT_EQ(notice->m_SwordGoldRange->text, c.gps);
    }
}

TEST_F(BookTest, AnIndexWithoutAnEntryIsLoggedAndChangesNothing) {
    MakeBook();
    world.Step();
    // Lock states are copied out as plain values; comparing the live entries with themselves would
    // prove nothing.
    std::vector<bool> before;
    for (const auto& e : book->monsterEntries())
        before.push_back(e->locked());
    // Must exist before the two calls, since it has to be listening when they log.
    Log::Capture capture;
    book->UnlockMonster(999);
    // The lower bound matters as much as the upper: converted to size_t, -1 becomes the largest
    // value there is, far outside the vector.
    book->UnlockWeapon(-1);
    EXPECT_TRUE(
        capture.Contains(Log::Level::Error, "BookController::UnlockMonster - Invalid index is used (999)"));
    EXPECT_TRUE(
        capture.Contains(Log::Level::Error, "BookController::UnlockWeapon - Invalid index is used (-1)"));
    std::vector<bool> after;
    for (const auto& e : book->monsterEntries())
        after.push_back(e->locked());
    EXPECT_EQ(before, after);
}

TEST_F(BookTest, TappingALockedIconChangesNothingAndAnUnlockedOneShowsItsDetails) {
    DatabaseManager& db = DatabaseManager::Instance();
    db.FindSwordDataAt(1).isUnlocked(true);
    MakeBook();
    world.Step();
    book->ShowBookView(true); // selects the current sword, row 0
    ListViewItemSelector* selector = SelectorOf(book->m_WeaponListView);
    ASSERT_EQ(selector->m_SelectedItemIdx, 0);
    // Copied, because the label's own text is what a wrong selection would overwrite.
    const std::string shown = weaponView->m_NameText->text;
    ASSERT_TRUE(book->weaponEntries()[4]->locked());

    ListViewItemSelectedComponent* locked = CellOf(book->m_WeaponListView, 4);
    ASSERT_NE(locked, nullptr);
    // Fires the button's listeners directly, as a tap would, without going through pointer input.
    locked->gameObject().GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(selector->m_SelectedItemIdx, 0);
    EXPECT_EQ(weaponView->m_NameText->text, shown);
    EXPECT_FALSE(book->weaponEntries()[4]->selected());

    CellOf(book->m_WeaponListView, 1)->gameObject().GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(selector->m_SelectedItemIdx, 1);
    // One entry is selected at a time, so picking row 1 has to clear row 0.
    EXPECT_FALSE(book->weaponEntries()[0]->selected());
    const SwordInfo info = db.FindSwordDataAt(1).info;
    // The title is spelled out here instead of calling SwordTitle, which pins its format: the
    // index plus one, so index 1 reads Lv.2, then two spaces and the localized name.
    EXPECT_EQ(weaponView->m_NameText->text, "Lv.2  " + Localize(info.nameKey));
    EXPECT_EQ(weaponView->m_DescriptionText->text, Localize(info.descKey));
    EXPECT_EQ(weaponView->m_ThumbnailImage->sprite, info.icon);
}

// The book of "1.Main" is built hidden, its grids' selectors not yet created: opening it and
// switching tabs still selects the current sword and enemy.
TEST_F(BookTest, TheMainScreensBookOpensOnTheCurrentSwordAndEnemy) {
    // The scene is loaded by name, so the game's scenes have to be registered first.
    scenes::RegisterGameScenes();
    world.Load(scenes::MAIN_SCENE);
    world.Step();
    // The book starts hidden, so the search has to include inactive objects, which the true asks
    // for.
    auto* mainBook = world.scene().FindObjectOfType<BookController>(true);
    ASSERT_NE(mainBook, nullptr);
    ASSERT_NE(mainBook->m_TabBar, nullptr);
    ASSERT_NE(mainBook->m_SwordController, nullptr);
    ASSERT_NE(mainBook->m_EnemyController, nullptr);
    EXPECT_EQ(mainBook->m_TabBar->labels[0]->text, Localize("BOOK_TOGGLE_WEAPON"));
    EXPECT_EQ(mainBook->m_TabBar->labels[1]->text, Localize("BOOK_TOGGLE_MONSTER"));

    mainBook->ShowBookView(true);
    // Opening the book activates the grids; this step lets their selectors come up before the
    // selection is read.
    world.Step();
    DatabaseManager& db = DatabaseManager::Instance();
    // Asked of the controller, not fixed here, because the scene decides which sword is current.
    const int sword = mainBook->m_SwordController->currSwordIdx();
    EXPECT_EQ(mainBook->m_WeaponSelector->m_SelectedItemIdx, sword);
    EXPECT_EQ(mainBook->m_WeaponView->m_NameText->text,
              UnlockViewController::SwordTitle(db.FindSwordDataAt(sword).info));

    // Tab 1 is the monster tab, as its label above shows. Switching must swap the two panels as
    // well as select the current enemy.
    mainBook->m_TabBar->Select(1);
    world.Step();
    const int enemy = mainBook->m_EnemyController->currEnemyIndex();
    EXPECT_TRUE(mainBook->m_EnemyView->gameObject().activeInHierarchy());
    EXPECT_FALSE(mainBook->m_WeaponView->gameObject().activeInHierarchy());
    EXPECT_EQ(mainBook->m_MonsterSelector->m_SelectedItemIdx, enemy);
    EXPECT_EQ(mainBook->m_EnemyView->m_NameText->text, Localize(db.FindEnemyDataAt(enemy).info.nameKey));
}

} // namespace
} // namespace edgefall
