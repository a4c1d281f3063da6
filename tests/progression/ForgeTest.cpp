// The forge: its rows as the player sees them, what buying does, and its tab dot.
#include "ProgressionFixture.h"

#include "battle/Sword.h"
#include "battle/SwordController.h"
#include "battle/SwordPropCalculator.h"
#include "data/Entities.h"
#include "data/ForgeData.h"
#include "data/UserData.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "progression/ForgeController.h"
#include "progression/ListViewIconForgeItemComponent.h"
#include "scenes/SwordSetup.h"
#include "ui/BuyButton.h"
#include "ui/ListViewIconButtonsItemDescription.h"
#include "ui/Localize.h"

#include <array>

namespace edgefall {
namespace {

using testing::ProgressionTest;

// Fixture with a forge holding its real row list and one row widget. A test binds the widget with
// Show, buys with Tap, and calls Show again to see the new state, because the widget's texts and
// dot are read after a fresh bind.
class ForgeTest : public ProgressionTest {
  protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        // The axe prices these cases check, set here rather than taken from the tuned tables.
        E_Sword::GetEntity(0).f_upgradePrice("2000");
        // Grade 3 is where the saved-grade test resumes; grade 0 above is what a fresh record pays
        // for.
        E_Sword::GetEntity(3).f_upgradePrice("14800");
        forge = world.Add<ForgeController>("Forge");
        forge->m_NotiDot = world.Create("ForgeTabDot");
        // The list has to be in place before the scene starts, since that is when each row's
        // action is bound by its id.
        forge->m_Rows = ListViewIconButtonsItemDescription::LoadList("lists/forge");

        // One row object, re-bound to each item as a recycling list would.
        row = world.Add<ListViewIconForgeItemComponent>("Row");
        row->m_Title = world.Add<Text>("Title");
        row->m_Description = world.Add<Text>("Description");
        row->m_Level = world.Add<Text>("Level");
        row->m_WeaponNotiDot = world.Create("RowDot");
        GameObject* buttonGO = world.Create("Buy");
        // Tap reaches the Button through the BuyButton, whose m_Button is not set here, so both
        // components have to share this object.
        buttonGO->AddComponent<Image>();
        buttonGO->AddComponent<Button>();
        row->m_Button = buttonGO->AddComponent<BuyButton>();
        row->m_Button->m_PriceText = world.Add<Text>("Price");
    }

    // Looked up on each call, not kept, because the save test resets and reloads the database
    // halfway through.
    ForgeData& record() { return DatabaseManager::Instance().forgeData(); }
    // Finds a row by id. An unknown id marks the test as failed but still returns the first row,
    // so the caller gets a valid reference and the run goes on; this relies on the list not being
    // empty.
    ListViewIconButtonsItemDescription& Item(std::string_view id) {
        for (auto& item : forge->rows())
            if (item->id() == id) return *item;
        ADD_FAILURE() << "no forge row " << id;
        return *forge->rows().front();
    }
    // Binds the row to the item, as the list does on every refresh.
    ListViewIconButtonsItemDescription& Show(std::string_view id) {
        ListViewIconButtonsItemDescription& item = Item(id);
        row->SetData(item);
        return item;
    }
    // Buys whatever item the row was last bound to, so a Show must come first.
    void Tap() { row->m_Button->m_Button->onClick.Invoke(); }

    ForgeController* forge = nullptr;
    ListViewIconForgeItemComponent* row = nullptr;
};

TEST_F(ForgeTest, AFreshRecordShowsLevelOneWithTheNextLevelsPrice) {
    struct Case {
        const char* id;
        const char* level;
        const char* description;
        int price;
        PriceType type;
    };
    // Each price is that of going from level 1 to 2, and the description gives the value at both
    // levels. The first four rows cost gold, the last four ruby. The 2000 for the axes is the
    // price written in SetUp.
    const Case cases[] = {
        {"CRITICAL_UPGRADE", "Lv.1", "Critical chance 1.0% → 1.2%", 10, PriceType::GOLD},
        {"UPGRADE_ADDITIONAL_GOLD", "Lv.1", "Extra gold per hit 0.0% → 1.0%", 40, PriceType::GOLD},
        {"UPGRADE_DAMAGE_AXE", "Lv.1", "Touch damage 0 → 0", 20, PriceType::GOLD}, // no sword out
        {"UPGRADE_SPAWN_AXE", "Lv.1", "Forge the summoned axes into the next sword grade.", 2000,
         PriceType::GOLD},
        {"FAST_ATTACK_TIME", "Lv.1", "Fast attack lasts 7s → 9s", 1, PriceType::RUBY},
        {"MONSTER_INC", "Lv.1", "More monsters for 12s → 14s", 2, PriceType::RUBY},
        {"FAST_FIX", "Lv.1", "Speed fix lasts 17s → 19s", 1, PriceType::RUBY},
        {"SPAWN_AXE", "Lv.1", "Axes stay for 7s → 9s", 2, PriceType::RUBY},
    };
    StartScene();
    // A row added to the list without a case here stops the test, so the table has to grow with
    // it.
    ASSERT_EQ(forge->rows().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ListViewIconButtonsItemDescription& item = Show(c.id);
        EXPECT_EQ(row->m_Level->text, c.level);
        EXPECT_EQ(row->m_Description->text, c.description);
        EXPECT_EQ(item.price(), BigInteger(c.price));
        EXPECT_EQ(item.priceType(), c.type);
        EXPECT_FALSE(item.purchased());
        EXPECT_TRUE(row->m_Button->interactable());
        EXPECT_TRUE(bool(item.action())) << "bound by id at start";
    }
}

// Prices are single-precision powers truncated to whole gold: the table of levels 2, 3 and 5.
TEST_F(ForgeTest, PricesOfLevelsTwoThreeAndFive) {
    struct Case {
        const char* id;
        // The getter and setter share one name; the type of this member pointer is what makes the
        // compiler pick the setter.
        void (ForgeData::*set)(int);
        int prices[3];
    };
    // Prices for reaching levels 2, 3 and 5, in the order of the reached array below.
    const Case cases[] = {
        {"CRITICAL_UPGRADE", &ForgeData::criticalPropLevel, {10, 54, 562}},
        {"UPGRADE_DAMAGE_AXE", &ForgeData::axeDamageLevel, {20, 137, 3369}},
        {"UPGRADE_ADDITIONAL_GOLD", &ForgeData::additionalGoldLevel, {40, 128, 1975}},
        {"FAST_ATTACK_TIME", &ForgeData::fastAttackLevel, {1, 2, 4}},
        {"MONSTER_INC", &ForgeData::monsterIncLevel, {2, 3, 5}},
        {"FAST_FIX", &ForgeData::fastFixLevel, {1, 2, 3}},
        {"SPAWN_AXE", &ForgeData::spawnAxeDurationLevel, {2, 4, 7}},
    };
    const int reached[] = {2, 3, 5};
    StartScene();
    for (const Case& c : cases)
        for (int i = 0; i < 3; ++i) {
            // A row quotes the price of the next level, so the record is set one below the level
            // reached: for 5 it holds 4, and the critical row must ask 562.
            SCOPED_TRACE(std::string(c.id) + " L=" + std::to_string(reached[i]));
            (record().*c.set)(reached[i] - 1);
            EXPECT_EQ(Show(c.id).price(), BigInteger(c.prices[i]));
        }
}

TEST_F(ForgeTest, ExactGoldLightsBothDotsUntilThePaymentsNoticeTurnsThemOff) {
    // Exactly the critical row's first price. The other gold rows start at 20 or more, so this row
    // alone can light the dots.
    user().gold(10); // the axe grade costs 2000
    StartScene();
    EXPECT_TRUE(forge->m_NotiDot->activeSelf());
    // Priced from the record whether a row shows it or not: a list binds only the rows in view.
    EXPECT_EQ(Item("CRITICAL_UPGRADE").price(), BigInteger(10));
    Show("CRITICAL_UPGRADE");
    EXPECT_TRUE(row->m_WeaponNotiDot->activeSelf());

    Tap();
    // The payment leaves 0 gold against a new price of 54, which is why both dots must go out.
    EXPECT_EQ(Item("CRITICAL_UPGRADE").price(), BigInteger(54));
    EXPECT_EQ(user().gold(), BigInteger(0));
    EXPECT_EQ(record().criticalPropLevel(), 2);
    // A gold payment makes no sound of its own, so this one comes from the forge's purchase, and
    // it must be heard once.
    EXPECT_EQ(Played("ui_click_upgrade"), 1);
    EXPECT_EQ(RunStats::Current().purchases["CRITICAL_UPGRADE"], 1);
    // No step and no rebind in between: the notice sent by the payment has already put the tab dot
    // out. The row's own dot needs the Show below.
    EXPECT_FALSE(forge->m_NotiDot->activeSelf());
    Show("CRITICAL_UPGRADE");
    EXPECT_FALSE(row->m_WeaponNotiDot->activeSelf());
    EXPECT_EQ(row->m_Level->text, "Lv.2");
}

TEST_F(ForgeTest, NotEnoughGoldToastsAndChangesNothing) {
    // One short of the critical row's price of 10.
    user().gold(9);
    StartScene();
    Show("CRITICAL_UPGRADE");
    Tap();
    EXPECT_EQ(user().gold(), BigInteger(9));
    EXPECT_EQ(record().criticalPropLevel(), 1);
    EXPECT_EQ(toast->message(), Localize("TOAST_NOT_ENOUGH_GOLD"));
    EXPECT_EQ(Played("ui_click_upgrade"), 0);
    // Tests the map for emptiness because looking up an id with [] would itself create an entry.
    EXPECT_TRUE(RunStats::Current().purchases.empty());
}

TEST_F(ForgeTest, ARowBoughtToTheTopFinishesInTheSameRefresh) {
    struct Case {
        const char* id;
        // Both overloads of the same name are stored, one to read the level and one to set it; the
        // member types keep them apart.
        int (ForgeData::*get)() const;
        void (ForgeData::*set)(int);
        const char* finished;
    };
    // The final figures are the level 1 value plus 99 steps: 1.0 + 99 x 0.2 = 20.8%, 0.0 + 99 x
    // 1.0 = 99.0%, and 17 + 99 x 2 = 215 seconds.
    const Case cases[] = {
        {"CRITICAL_UPGRADE", &ForgeData::criticalPropLevel, &ForgeData::criticalPropLevel,
         "Critical chance 20.8% (max)"},
        {"UPGRADE_ADDITIONAL_GOLD", &ForgeData::additionalGoldLevel, &ForgeData::additionalGoldLevel,
         "Extra gold per hit 99.0% (max)"},
        {"FAST_FIX", &ForgeData::fastFixLevel, &ForgeData::fastFixLevel, "Speed fix lasts 215s (max)"},
    };
    // 10^24 is beyond a 64-bit integer, so it is parsed from text. It has to cover the level 100
    // prices and leave plenty over, so that a dark dot can't be put down to missing gold.
    user().gold(BigInteger::TryParse("1000000000000000000000000").value());
    user().ruby(1000);
    StartScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        (record().*c.set)(99);
        // Bound at level 99, one purchase below the top, where the button must still work.
        Show(c.id);
        EXPECT_TRUE(row->m_Button->interactable());
        Tap();
        ASSERT_EQ((record().*c.get)(), 100);
        ListViewIconButtonsItemDescription& item = Show(c.id);
        EXPECT_EQ(row->m_Description->text, c.finished);
        EXPECT_EQ(row->m_Level->text, "Lv.100");
        EXPECT_TRUE(item.purchased());
        EXPECT_FALSE(row->m_Button->interactable());
        EXPECT_FALSE(row->m_WeaponNotiDot->activeSelf()) << "hidden however much gold there is";

        const BigInteger gold = user().gold();
        // Skips the disabled button and calls the row's action itself, which therefore has to
        // refuse a finished row on its own.
        item.action()(item.priceType(), item.price()); // a direct call buys nothing either
        EXPECT_EQ((record().*c.get)(), 100);
        EXPECT_EQ(user().gold(), gold);
    }
    // The tab dot still follows the critical price of level 101.
    Broadcast(EventId::ADD_GOLD, EventParam(BigInteger(1)));
    EXPECT_TRUE(forge->m_NotiDot->activeSelf());
}

// Once finished, a row's price is what a tab dot or a direct call would read.
TEST_F(ForgeTest, AtTheTopTheCriticalAndDurationRowsCarryTheNextPriceTheOthersKeepTheirs) {
    struct Case {
        const char* id;
        void (ForgeData::*set)(int);
        BigInteger atTop; // the row's price once its level is 100
    };
    // At level 100 the first two rows quote level 101, which can't be bought. The last two keep
    // the price of reaching level 100.
    const Case cases[] = {
        {"CRITICAL_UPGRADE", &ForgeData::criticalPropLevel, SwordPropCalculator::CriticalPrice(101)},
        {"FAST_FIX", &ForgeData::fastFixLevel, SwordPropCalculator::FastFixPrice(101)},
        {"UPGRADE_ADDITIONAL_GOLD", &ForgeData::additionalGoldLevel,
         SwordPropCalculator::UpgradeAdditionalGold(100)},
        {"UPGRADE_DAMAGE_AXE", &ForgeData::axeDamageLevel, SwordPropCalculator::UpgradeAxeDamage(100)},
    };
    StartScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        (record().*c.set)(99);
        // This bind at level 99 matters: it computes the price of level 100, which the last two
        // rows then hold on to when the second bind finds them finished.
        Show(c.id);
        (record().*c.set)(100);
        ListViewIconButtonsItemDescription& item = Show(c.id);
        EXPECT_TRUE(item.purchased());
        EXPECT_EQ(item.price(), c.atTop);
    }
}

// The device the sound manager plays through, noting the forge levels at each upgrade sound.
class LevelAtSound final : public audio::AudioDevice {
  public:
    // Keeps a reference and does not own the device, so the inner one has to outlive this wrapper.
    explicit LevelAtSound(audio::AudioDevice& inner) : m_Inner(inner) {}
    std::vector<std::array<int, 3>> heard; // critical, touch damage, extra gold

    // Apart from the note taken in PlayOneShot, calls pass straight through, so the sound manager
    // behaves as it would with the inner device.
    void ConfigureGroup(int g, int n) override { m_Inner.ConfigureGroup(g, n); }
    bool LoadClip(std::string_view id, const std::string& path) override {
        return m_Inner.LoadClip(id, path);
    }
    bool HasClip(std::string_view id) const override { return m_Inner.HasClip(id); }
    void PlayOneShot(int g, std::string_view id, float v) override {
        // Levels are read at the moment of the sound, before it is passed on; that shows whether
        // the record had already been raised.
        const ForgeData& f = DatabaseManager::Instance().forgeData();
        if (id == "ui_click_upgrade")
            heard.push_back({f.criticalPropLevel(), f.axeDamageLevel(), f.additionalGoldLevel()});
        m_Inner.PlayOneShot(g, id, v);
    }
    void PlayLoop(int g, std::string_view id, float v) override { m_Inner.PlayLoop(g, id, v); }
    void Stop(int g) override { m_Inner.Stop(g); }
    void StopAll() override { m_Inner.StopAll(); }
    void SetGroupVolume(int g, float v) override { m_Inner.SetGroupVolume(g, v); }
    float groupVolume(int g) const override { return m_Inner.groupVolume(g); }
    bool IsPlaying(int g) const override { return m_Inner.IsPlaying(g); }
    int playingCount(int g) const override { return m_Inner.playingCount(g); }

  private:
    audio::AudioDevice& m_Inner;
};

TEST_F(ForgeTest, TheCriticalUpgradeSoundsBeforeItsLevelRisesTouchDamageAndExtraGoldAfter) {
    LevelAtSound ears(device);
    // Swapped in before the scene starts, so the purchases below are played through the recorder.
    sound->m_Device = &ears;
    // Enough for all three first levels: 10 + 20 + 40 = 70.
    user().gold(1000);
    StartScene();
    for (const char* id : {"CRITICAL_UPGRADE", "UPGRADE_DAMAGE_AXE", "UPGRADE_ADDITIONAL_GOLD"}) {
        Show(id);
        Tap();
    }
    using Levels = std::array<int, 3>;
    // Critical is heard while its level is still 1. Touch damage is heard with its own level
    // already at 2, and extra gold likewise. Had critical sounded after its rise, the first entry
    // would be {2, 1, 1}.
    EXPECT_EQ(ears.heard, (std::vector<Levels>{{1, 1, 1}, {2, 2, 1}, {2, 2, 2}}));
    // The recorder is a local of this test, so the manager must let go of it before it is
    // destroyed. The check above is an EXPECT, which lets this line run even when it fails.
    sound->m_Device = &device;
}

TEST_F(ForgeTest, TheAxesAtTheLastGradeFinishTheRow) {
    const int grades = DatabaseManager::Instance().GetTotalSwordCount();
    // Axe grades count from 0, so grades - 1 is the last one, and the row shows it as level
    // grades.
    record().spawnAxeLevel(grades - 1);
    // With gold to spare, the dark dot and the disabled button can come only from the row being
    // finished.
    user().gold(BigInteger::TryParse("1000000000000000000000000").value());
    StartScene();
    ListViewIconButtonsItemDescription& item = Show("UPGRADE_SPAWN_AXE");
    EXPECT_EQ(row->m_Level->text, "Lv." + std::to_string(grades));
    EXPECT_TRUE(item.purchased());
    EXPECT_FALSE(row->m_Button->interactable());
    EXPECT_FALSE(row->m_WeaponNotiDot->activeSelf());
}

// The four skills are always on, so their duration levels are kept and shown and read by nothing.
TEST_F(ForgeTest, ADurationRowBuysItsLevelAndChangesNothingInBattle) {
    // The sword field needs a canvas to build on; the field and camera are passed as null.
    GameObject* canvas = world.Create("Canvas");
    canvas->AddComponent<Canvas>();
    SwordFieldRefs swords =
        BuildSwordField({.field = nullptr, .canvas = &canvas->transform(), .camera = nullptr});
    forge->m_SwordController = swords.swordController;
    // Exactly the first price of the fast attack row, so the purchase must leave 0.
    user().ruby(1);
    StartScene();
    // The sword is made before the purchase, so its properties can be compared across it.
    swords.swordController->CreateSword();
    Sword& sword = *swords.mainSwords[0];
    // A copy of the values, since the sword's own m_Prop is what a purchase could change.
    const SwordProp before = sword.m_Prop;

    Show("FAST_ATTACK_TIME");
    Tap();
    EXPECT_EQ(record().fastAttackLevel(), 2);
    EXPECT_EQ(user().ruby(), BigInteger(0));
    EXPECT_EQ(RunStats::Current().purchases["FAST_ATTACK_TIME"], 1);
    EXPECT_EQ(Show("FAST_ATTACK_TIME").price(), BigInteger(2));
    // One level on from the opening text of 7s → 9s: both figures have moved up by 2.
    EXPECT_EQ(row->m_Description->text, "Fast attack lasts 9s → 11s");
    EXPECT_FLOAT_EQ(sword.m_Prop.criticalProb, before.criticalProb);
    EXPECT_FLOAT_EQ(sword.m_Prop.attackDelaySpeedUpRate, before.attackDelaySpeedUpRate);
    EXPECT_FLOAT_EQ(sword.m_Prop.additionalDamageRatio, before.additionalDamageRatio);
    EXPECT_EQ(sword.m_Prop.damage(), before.damage());
    EXPECT_EQ(record().criticalPropLevel(), 1);
}

TEST_F(ForgeTest, TheAxeGradeGoesOnFromTheSavedGradeAndSurvivesASave) {
    GameObject* canvas = world.Create("Canvas");
    canvas->AddComponent<Canvas>();
    SwordFieldRefs swords =
        BuildSwordField({.field = nullptr, .canvas = &canvas->transform(), .camera = nullptr});
    forge->m_SwordController = swords.swordController;
    // Set before the scene starts, as a loaded save would have it.
    record().spawnAxeLevel(3); // bought in an earlier session
    user().gold(BigInteger(1'000'000));
    StartScene();
    Show("UPGRADE_SPAWN_AXE");
    // Kept before the tap, because afterwards the row moves on to the price of grade 4.
    const BigInteger price = Item("UPGRADE_SPAWN_AXE").price();
    EXPECT_EQ(price, BigInteger(14800)); // grade 3's upgradePrice
    Tap();
    EXPECT_EQ(record().spawnAxeLevel(), 4);
    // The purchase raises the user's sword index along with the axe grade.
    EXPECT_EQ(user().swordIdx(), 4);
    // 1,000,000 - 14,800 leaves 985,200: the grade is paid for once.
    EXPECT_EQ(user().gold(), BigInteger(1'000'000) - price);

    ASSERT_TRUE(DatabaseManager::Instance().Save());
    // Clears what is held in memory between saving and loading, so the grade read below can come
    // only from the save.
    DatabaseManager::Instance().ResetForTests();
    ASSERT_TRUE(DatabaseManager::Instance().Load());
    EXPECT_EQ(record().spawnAxeLevel(), 4);
}

} // namespace
} // namespace edgefall
