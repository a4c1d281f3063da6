// The armory: which slots are listed, what each row offers, the three purchases and the dots.
#include "ProgressionFixture.h"

#include "battle/ICollectionBook.h"
#include "battle/Sword.h"
#include "battle/SwordController.h"
#include "data/ArmoryData.h"
#include "data/Entities.h"
#include "data/ForgeData.h"
#include "data/SwordData.h"
#include "data/UserData.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "progression/ArmoryController.h"
#include "progression/ArmoryNotiDot.h"
#include "progression/ListViewIconArmoryItemComponent.h"
#include "scenes/SwordSetup.h"
#include "ui/BuyButton.h"
#include "ui/ListViewIconButtonsArmoryItemDescription.h"
#include "ui/Localize.h"

namespace edgefall {
namespace {

using testing::ProgressionTest;

// Takes the place of both the collection book and the unlock notice, and keeps the sword indices
// each was told about in call order, so a test can see a repeated announcement as well as a
// missing one.
struct MetRecorder final : ICollectionBook, ISwordUnlockNotice {
    void UnlockWeapon(int idx) override { book.push_back(idx); }
    void UnlockMonster(int) override {}
    void ShowSwordUnlock(const SwordInfo& info) override { notices.push_back(info.index); }
    std::vector<int> book, notices;
};

class ArmoryTest : public ProgressionTest {
  protected:
    // The base set-up runs first because the world, sound and armory used here come from it.
    // Prices are pinned before anything can read a slot record, and the row is built last because
    // it keeps a pointer to the armory.
    void SetUp() override {
        ProgressionTest::SetUp();
        PinPrices();
        for (const char* id : {"ui_click", "unlock"})
            sound->m_UISoundDic[id] = SoundClip{id, 0.f};
        // A level-up plays one of these five sounds and which one is not fixed, so all are
        // registered and the test adds up their counts.
        for (int i = 1; i <= 5; ++i) {
            const std::string id = "fix_" + std::to_string(i);
            sound->m_PlayerSoundDic[id] = SoundClip{id, 0.f};
        }
        GameObject* canvas = world.Create("Canvas");
        canvas->AddComponent<Canvas>();
        swords = BuildSwordField({.field = nullptr,
                                  .canvas = &canvas->transform(),
                                  .camera = nullptr,
                                  .unlockView = nullptr,
                                  .book = nullptr});
        // The sword field was built without a book or an unlock view, so both are pointed at the
        // recorder here, before any sword is created or promoted.
        swords.swordController->m_BookController = &met;
        swords.swordController->m_UnlockViewController = &met;
        armory->m_SwordController = swords.swordController;
        armory->m_NotiDot = world.Create("ArmoryTabDot");
        row = MakeRow();
    }

    // The numbers these cases check, set here rather than taken from the tuned tables; before
    // the slot records are first read, as those keep their price and level.
    static void PinPrices() {
        // With 2000 as the sword's price a level-up costs 2000 / 100 x level, so 20 at level 1,
        // and the promotion costs the full 2000.
        E_Sword::GetEntity(0).f_upgradePrice("2000"); // level-up 20 x level, promotion 2000
        E_Armory::GetEntity(1).f_unlockPrice("3000");
        E_Armory::GetEntity(1).f_unlockLevel(5);
        E_Armory::GetEntity(2).f_unlockPrice("30000");
        E_Armory::GetEntity(2).f_unlockLevel(12);
    }

    template <class T> T* Child(GameObject* parent, const char* name) {
        return world.Create(name, &parent->transform())->AddComponent<T>();
    }
    GameObject* Set(GameObject* parent, const char* name) { return world.Create(name, &parent->transform()); }
    // The Image and Button are added before the BuyButton that works with them. Click later goes
    // through the BuyButton's m_Button, which no test sets by hand.
    BuyButton* Buy(GameObject* parent, const char* name) {
        GameObject* go = Set(parent, name);
        go->AddComponent<Image>();
        go->AddComponent<Button>();
        return go->AddComponent<BuyButton>();
    }
    // The row template: every part the row switches, in its own object.
    ListViewIconArmoryItemComponent* MakeRow() {
        // Open and Closed are siblings, and so are the three promotion states under UpgradeSet, so
        // the row can show one and hide the others by switching objects. A part added to the row
        // component needs its object here too.
        auto* r = world.Add<ListViewIconArmoryItemComponent>("ArmoryRow");
        GameObject* root = &r->gameObject();
        r->m_CellBackground = root->AddComponent<Image>();
        r->m_ActivatedCell = Set(root, "Open");
        r->m_InactivatedCell = Set(root, "Closed");
        r->m_Title = Child<Text>(r->m_ActivatedCell, "Title");
        r->m_Icon = Child<Image>(r->m_ActivatedCell, "Icon");
        r->m_LevelText = Child<Text>(r->m_ActivatedCell, "Level");
        r->m_DamageDescriptionText = Child<Text>(r->m_ActivatedCell, "Damage");
        r->m_AttackDelayDescriptionText = Child<Text>(r->m_ActivatedCell, "Delay");
        r->m_LevelUpButtonSet = Set(r->m_ActivatedCell, "LevelUpSet");
        r->m_Button = Buy(r->m_LevelUpButtonSet, "LevelUp");
        // Of the row's three buy buttons this one alone is set to react to being held, which the
        // test of the last level-up depends on.
        r->m_Button->m_UsePressAction = true;
        r->m_LevelUpPriceText = Child<Text>(r->m_LevelUpButtonSet, "LevelUpPrice");
        r->m_ButtonFeedBack = Set(r->m_LevelUpButtonSet, "Feedback");
        r->m_LevelUpParticle = Set(r->m_ActivatedCell, "Particle");
        r->m_UpgradeButtonSet = Set(r->m_ActivatedCell, "UpgradeSet");
        r->m_UpgradeUnderMaxGradeSet = Set(r->m_UpgradeButtonSet, "Under");
        r->m_UpgradeBlockLevelSet = Set(r->m_UpgradeButtonSet, "Block");
        r->m_UpgradeMaxGradeSet = Set(r->m_UpgradeButtonSet, "MaxGrade");
        r->m_UpgradeButton = Buy(r->m_UpgradeUnderMaxGradeSet, "Upgrade");
        r->m_UpgradePriceText = Child<Text>(r->m_UpgradeUnderMaxGradeSet, "UpgradePrice");
        r->m_UpgradeBlockLevelText = Child<Text>(r->m_UpgradeBlockLevelSet, "BlockText");
        GameObject* dot = Set(r->m_ActivatedCell, "Dot");
        dot->AddComponent<Image>();
        r->m_NotiDot = dot->AddComponent<ArmoryNotiDot>();
        r->m_NotiDot->m_Image = dot->GetComponent<Image>();
        r->m_UnlockButton = Buy(r->m_InactivatedCell, "Unlock");
        r->m_UnlockPriceText = Child<Text>(r->m_InactivatedCell, "UnlockPrice");
        r->m_LevelBlockArea = Set(r->m_InactivatedCell, "LevelBlock");
        r->m_LevelBlockText = Child<Text>(r->m_LevelBlockArea, "LevelBlockText");
        r->m_ArmoryController = armory;
        return r;
    }

    // Asks the database anew on each call. After a reset and load a reference kept from before
    // could be stale, so tests call this again and do not hold on to the vector.
    std::vector<ArmoryData>& slots() { return DatabaseManager::Instance().armoryData(); }
    // Shows slot i's row as the list does on every (re)bind.
    ListViewIconButtonsArmoryItemDescription& Show(int i) {
        // The row copies its state when it is bound, so after a purchase or a change of level a
        // test has to call Show again before checking the row's parts. A slot the list leaves out
        // has no item, and the check reports its number.
        ListViewIconButtonsArmoryItemDescription* item = armory->RowAt(i);
        EXPECT_NE(item, nullptr) << "slot " << i << " is not listed";
        row->SetData(*item);
        return *item;
    }
    // Fires the click handlers directly, with no pointer event and no look at whether the button
    // is interactable; tests check interactable on its own.
    static void Click(BuyButton* b) { b->m_Button->onClick.Invoke(); }
    // Far more than a 64-bit integer holds, hence parsed from text. It makes gold no obstacle, so
    // that another rule has to be what allows or refuses a purchase.
    static BigInteger Lots() { return BigInteger::TryParse("1000000000000000000000000").value(); }

    SwordFieldRefs swords;
    MetRecorder met;
    ListViewIconArmoryItemComponent* row = nullptr;
};

// Slots 0 and 1 are open and 2 is the first closed one, so the list ends there and slot 3 is left
// out although it is closed as well.
TEST_F(ArmoryTest, TheListShowsTheOpenSlotsAndTheFirstClosedOne) {
    slots()[1].isUnlocked(true);
    slots()[2].isUnlocked(false);
    slots()[3].isUnlocked(false);
    StartScene();
    ASSERT_EQ(armory->rows().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(armory->rows()[size_t(i)]->index(), i);
    EXPECT_EQ(armory->RowAt(2)->id(), "ARMORY_UNLOCK");
    EXPECT_EQ(armory->RowAt(2)->price(), slots()[2].unlockPrice());

    Show(2);
    EXPECT_FALSE(row->m_ActivatedCell->activeSelf());
    EXPECT_TRUE(row->m_InactivatedCell->activeSelf());
    EXPECT_FALSE(row->m_CellBackground->enabled());
    EXPECT_EQ(row->m_UnlockPriceText->text, "30,000");
    EXPECT_TRUE(row->m_LevelBlockArea->activeSelf());
    EXPECT_EQ(row->m_LevelBlockText->text, "Opens at player Lv.12");
}

TEST_F(ArmoryTest, AnOpenRowShowsDamageAndDelayWithTheirBonuses) {
    struct Case {
        int damagePoints, speedPoints;
        const char* damage;
        const char* delay;
    };
    // Sword 0: damage 100, delay 1 s. A bonus below one shows as 1.
    const Case cases[] = {
        {0, 0, "100\n<color=#00FF00><size=30>+1</size></color>",
         "1.00s\n<color=#00FF00><size=30>-0.000s</size></color>"},
        {3, 10, "100\n<color=#00FF00><size=30>+3</size></color>",
         "1.00s\n<color=#00FF00><size=30>-0.050s</size></color>"},
    };
    StartScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damagePoints);
        // A damage point is worth 1 % of the sword's 100, so 3 points show +3, and none still
        // shows the least bonus of 1. A speed point takes 0.005 s off the delay: 10 points give
        // 0.050 s.
        slots()[0].bonusDamageFactor(c.damagePoints);
        slots()[0].bonusAttackSpeedFactor(c.speedPoints);
        // The points are written straight to the slot, past the armory, so the list has to be
        // rebuilt before the row is bound again.
        armory->UpdateListView();
        Show(0);
        EXPECT_EQ(row->m_DamageDescriptionText->text, c.damage);
        EXPECT_EQ(row->m_AttackDelayDescriptionText->text, c.delay);
    }
    EXPECT_EQ(row->m_LevelText->text, "Lv.1");
    EXPECT_EQ(row->m_Title->text, Localize("SWORD_NAME_0"));
    EXPECT_TRUE(row->m_LevelUpButtonSet->activeSelf());
    EXPECT_FALSE(row->m_UpgradeButtonSet->activeSelf());
    EXPECT_EQ(row->m_LevelUpPriceText->text, "20"); // 2000 / 100 x level 1 x gain 1
}

TEST_F(ArmoryTest, TheLastLevelUpSwitchesToThePromotionAndStopsTheHold) {
    slots()[0].level(99);
    user().gold(Lots());
    user().level(50);
    StartScene();
    Show(0);
    BuyButton* levelUp = row->m_Button;
    // Starts a hold without a pointer. The assertion after it makes sure the button really is
    // held, or the later check that the hold has ended would prove nothing.
    levelUp->m_Button->onPress.Invoke();
    ASSERT_TRUE(levelUp->isPressing());

    Click(levelUp);
    EXPECT_EQ(slots()[0].level(), 100);
    // The point goes to damage or speed at random, so just the sum of the two can be checked.
    EXPECT_EQ(slots()[0].bonusDamageFactor() + slots()[0].bonusAttackSpeedFactor(), 1);
    EXPECT_EQ(row->levelUpFeedbackCount(), 1);
    EXPECT_EQ(Played("fix_1") + Played("fix_2") + Played("fix_3") + Played("fix_4") + Played("fix_5"), 1);
    EXPECT_EQ(RunStats::Current().purchases["ARMORY_LEVEL_UP"], 1);

    // Binding the row at level 100 is what swaps the level-up set for the promotion set and ends
    // the hold. The item's price and id change with it, from the level-up's to the promotion's.
    ListViewIconButtonsArmoryItemDescription& item = Show(0);
    EXPECT_FALSE(levelUp->isPressing());
    EXPECT_FALSE(row->m_LevelUpButtonSet->activeSelf());
    EXPECT_TRUE(row->m_UpgradeButtonSet->activeSelf());
    EXPECT_TRUE(row->m_UpgradeUnderMaxGradeSet->activeSelf());
    EXPECT_TRUE(row->m_UpgradeButton->interactable());
    EXPECT_EQ(item.price(), BigInteger(2000));
    EXPECT_EQ(row->m_UpgradePriceText->text, "2,000");
    EXPECT_EQ(item.id(), "ARMORY_UPGRADE");

    // A held button that fires once more buys no level past the top.
    const BigInteger gold = user().gold();
    // A price of 1 against a huge purse leaves the level limit as the only reason to refuse, and
    // the unchanged gold shows that nothing was charged.
    armory->LevelUpWeapon(0, BigInteger(1));
    EXPECT_EQ(slots()[0].level(), 100);
    EXPECT_EQ(user().gold(), gold);
}

TEST_F(ArmoryTest, APromotionAnnouncesOnlyAGradeNotMetBefore) {
    user().gold(Lots());
    user().level(50);
    // Both slots stand at the top of grade 0, so the two promotions lead to the same grade 1 and
    // the second one meets nothing new.
    for (int i : {0, 1}) {
        slots()[size_t(i)].isUnlocked(true);
        slots()[size_t(i)].level(100);
        slots()[size_t(i)].bonusDamageFactor(40);
    }
    StartScene();
    // The swords must exist before the promotion, since its effect is also read from the damage of
    // the sword in the field.
    swords.swordController->CreateSword();
    ASSERT_FALSE(DatabaseManager::Instance().FindSwordDataAt(1).isUnlocked());

    Show(0);
    Click(row->m_UpgradeButton);
    // A promotion moves the slot to the next sword and starts it over: level 100 goes back to 1
    // and the 40 damage points are lost.
    EXPECT_EQ(slots()[0].weapon().index(), 1);
    EXPECT_EQ(slots()[0].level(), 1);
    EXPECT_EQ(slots()[0].bonusDamageFactor(), 0);
    EXPECT_EQ(met.notices, std::vector<int>{1});
    EXPECT_EQ(met.book, std::vector<int>{1});
    EXPECT_TRUE(DatabaseManager::Instance().FindSwordDataAt(1).isUnlocked());
    // The field sword is updated along with the slot: 180 is the new grade's base damage, and the
    // 1 is the least bonus, which applies even with no points.
    EXPECT_EQ(swords.mainSwords[0]->damage(), BigInteger(180) + BigInteger(1)); // grade 1, no points
    EXPECT_EQ(Played("unlock"), 1);
    EXPECT_EQ(Show(0).id(), "ARMORY_LEVEL_UP");

    Show(1);
    // The promotion itself still goes through, as the weapon index and the purchase count of 2
    // show; it is the notice and the book entry that are not repeated.
    Click(row->m_UpgradeButton);
    EXPECT_EQ(slots()[1].weapon().index(), 1);
    EXPECT_EQ(met.notices.size(), 1u) << "grade 1 was met through slot 0";
    EXPECT_EQ(met.book.size(), 1u);
    EXPECT_EQ(RunStats::Current().purchases["ARMORY_UPGRADE"], 2);
}

TEST_F(ArmoryTest, ThePromotionBlockIsLiftedByTheLevelUpsRebuild) {
    E_Sword(DatabaseManager::Instance().swordEntity(), 9).f_upgradableUserLevel(30);
    slots()[0].weapon(E_Sword(DatabaseManager::Instance().swordEntity(), 9));
    slots()[0].level(100);
    user().gold(Lots());
    user().level(29);
    user().exp(290);
    // A total of level x 10 makes the step easy to follow: the player starts at 29 x 10 = 290, and
    // the 10 broadcast below reach 30 x 10 = 300, which is level 30. It is set before the scene
    // starts.
    bar->m_TotalExpForLevel = [](int level) { return level * 10; };
    StartScene();
    Show(0);
    EXPECT_TRUE(row->m_UpgradeBlockLevelSet->activeSelf());
    EXPECT_FALSE(row->m_UpgradeUnderMaxGradeSet->activeSelf());
    EXPECT_EQ(row->m_UpgradeBlockLevelText->text, "Promote at player Lv.30");
    EXPECT_FALSE(row->m_UpgradeButton->interactable());
    // The gold would cover the promotion, yet the dot stays hidden while the player's level blocks
    // it.
    EXPECT_FALSE(row->m_NotiDot->gameObject().activeSelf());

    // Nothing here asks the armory to update its list. The level-up that this experience causes
    // has to do it, or the Show that follows would bind the blocked state again.
    Broadcast(EventId::ADD_EXP, int32_t(10));
    ASSERT_EQ(user().level(), 30);
    Show(0);
    EXPECT_FALSE(row->m_UpgradeBlockLevelSet->activeSelf());
    EXPECT_TRUE(row->m_UpgradeUnderMaxGradeSet->activeSelf());
    EXPECT_TRUE(row->m_UpgradeButton->interactable());
    EXPECT_TRUE(row->m_NotiDot->gameObject().activeSelf());
    EXPECT_TRUE(row->m_NotiDot->isOn());
}

TEST_F(ArmoryTest, TheLastGradeShowsItsMarkAndOffersNothing) {
    // Sword indices start at 0, so the last grade is the count less one. Level, gold and player
    // level are all high enough, which leaves the missing next grade as the reason nothing is
    // offered.
    const int last = DatabaseManager::Instance().GetTotalSwordCount() - 1;
    slots()[0].weapon(E_Sword(DatabaseManager::Instance().swordEntity(), last));
    slots()[0].level(100);
    user().gold(Lots());
    user().level(100);
    StartScene();
    ListViewIconButtonsArmoryItemDescription& item = Show(0);
    EXPECT_TRUE(row->m_UpgradeMaxGradeSet->activeSelf());
    EXPECT_FALSE(row->m_UpgradeUnderMaxGradeSet->activeSelf());
    EXPECT_FALSE(row->m_UpgradeButton->interactable());
    EXPECT_FALSE(row->m_NotiDot->gameObject().activeSelf());
    EXPECT_TRUE(item.purchased());
    // Runs the item's action directly, past the disabled button, to show that the purchase does
    // nothing by itself at the last grade.
    item.action()(item.priceType(), item.price());
    EXPECT_EQ(slots()[0].weapon().index(), last);
}

TEST_F(ArmoryTest, BonusPointsSplitAboutEvenly) {
    ArmoryData& slot = slots()[0];
    for (int i = 0; i < 2000; ++i)
        armory->AssignRandomBonus(slot);
    EXPECT_EQ(slot.bonusDamageFactor() + slot.bonusAttackSpeedFactor(), 2000);
    // For 2000 even draws the standard deviation is about 22, so a margin of 80 is some three and
    // a half deviations: wide enough that chance rarely fails it, narrow enough to catch a
    // lopsided split. The total above is exact, since each call adds one point.
    EXPECT_NEAR(slot.bonusDamageFactor(), 1000, 80);
}

TEST_F(ArmoryTest, TheTabDotAtTheTopFollowsTheOpeningPrice) {
    // Slot 1 alone is open, at the top of grade 0: promotion 2000, opening price 3000.
    slots()[0].isUnlocked(false);
    slots()[1].isUnlocked(true);
    slots()[1].level(100);
    user().level(10);
    // 2500 would pay for the promotion at 2000 but not the opening price of 3000, and the dot is
    // expected to stay off. The broadcasts then try both sides of the limit: 3000 lights it and
    // 2999 puts it out again.
    user().gold(2500);
    StartScene();
    EXPECT_FALSE(armory->m_NotiDot->activeSelf());
    Broadcast(EventId::SET_GOLD, EventParam(BigInteger(3000)));
    EXPECT_TRUE(armory->m_NotiDot->activeSelf());
    Broadcast(EventId::SET_GOLD, EventParam(BigInteger(2999)));
    EXPECT_FALSE(armory->m_NotiDot->activeSelf());
}

TEST_F(ArmoryTest, NotEnoughGoldClicksToastsAndChangesNothing) {
    slots()[1].isUnlocked(true);
    slots()[1].level(100);
    user().level(50);
    user().gold(5); // below every price here
    StartScene();
    // Each attempt passes the price its own row offers: 20 for the level-up, 2000 for the
    // promotion and 30000 for the opening, all above the 5 gold held. The calls go straight to the
    // armory and not through the row's buttons.
    const std::function<void()> attempts[] = {
        [&] { armory->LevelUpWeapon(0, armory->RowAt(0)->price()); },
        [&] { armory->UpgradeWeaponAtSlot(1, armory->RowAt(1)->price()); },
        [&] { armory->UnlockWeaponAtSlot(2, armory->RowAt(2)->price()); },
    };
    for (size_t i = 0; i < std::size(attempts); ++i) {
        SCOPED_TRACE(i);
        // The count of plays runs on through the loop, so each attempt is measured against the
        // count just before it.
        const int clicks = Played("ui_click");
        attempts[i]();
        EXPECT_EQ(Played("ui_click"), clicks + 1);
        EXPECT_EQ(toast->message(), Localize("TOAST_NOT_ENOUGH_GOLD"));
    }
    EXPECT_EQ(user().gold(), BigInteger(5));
    EXPECT_EQ(slots()[0].level(), 1);
    EXPECT_EQ(slots()[1].weapon().index(), 0);
    EXPECT_FALSE(slots()[2].isUnlocked());
    EXPECT_TRUE(RunStats::Current().purchases.empty());
}

TEST_F(ArmoryTest, OpeningASlotListsTheNextAndArmsItsSwordAndSurvivesASave) {
    // Exactly the opening price of 3000 plus one level-up at 20, so the purse must go to 20 and
    // then to 0. Level 5 is just the level slot 1 asks for, and that is enough to lift its block.
    user().gold(3020);
    user().level(5);
    StartScene();
    swords.swordController->CreateSword();
    ASSERT_FALSE(swords.mainSwords[1]->gameObject().activeSelf());
    Show(1);
    EXPECT_FALSE(row->m_LevelBlockArea->activeSelf());
    Click(row->m_UnlockButton);
    EXPECT_TRUE(slots()[1].isUnlocked());
    EXPECT_EQ(user().gold(), BigInteger(20));
    // Before the purchase the list held slot 0 and the closed slot 1. With slot 1 open, slot 2
    // becomes the first closed one and joins as the third row.
    EXPECT_EQ(armory->rows().size(), 3u);
    EXPECT_TRUE(swords.mainSwords[1]->gameObject().activeSelf());
    EXPECT_EQ(Played("unlock"), 1);
    armory->LevelUpWeapon(0, armory->RowAt(0)->price());
    EXPECT_EQ(user().gold(), BigInteger(0));

    ASSERT_TRUE(DatabaseManager::Instance().Save());
    // Drops the data held in memory, so the values checked after the load can come only from what
    // was saved. The slots are fetched anew for the same reason.
    DatabaseManager::Instance().ResetForTests();
    ASSERT_TRUE(DatabaseManager::Instance().Load());
    EXPECT_TRUE(slots()[1].isUnlocked());
    EXPECT_EQ(slots()[0].level(), 2);
    EXPECT_EQ(slots()[0].bonusDamageFactor() + slots()[0].bonusAttackSpeedFactor(), 1);
}

} // namespace
} // namespace edgefall
