// The selling rows' data and base component over a real recycled list, and the authored rows
// read from their files.
#include "ui/BuyButton.h"
#include "ui/ListViewIconButtons.h"
#include "ui/ListViewIconButtonsArmoryItemDescription.h"
#include "ui/ListViewIconButtonsItemComponent.h"

#include "data/DatabaseManager.h"
#include "data/UserData.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/ListView.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "support/FreshGame.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace edgefall {
namespace {

using testing::World;
using Item = ListViewIconButtons::Item;

// Keeps the id that was bound last, so a test can tell which item a recycled row object shows now,
// and passes the click wiring on to the base class.
class TestRow final : public ListViewIconButtonsItemComponent {
  public:
    int binds = 0;
    std::string shownId;
    void SetData(ListViewIconButtonsItemDescription& item) override {
        ++binds;
        shownId = item.id();
        BindBuyClick(item);
    }
};

// A 700 x 400 list of 150-high rows, each with a buy button.
struct RowList {
    // Both prefabs are built before the constructor body makes a list from them. The list keeps a
    // pointer to the row prefab and its builder captures this object, so a RowList must stay where
    // it was created for as long as the list can make rows.
    Prefab row{"Row", [](GameObject& go) {
                   go.AddComponent<UIRect>();
                   auto* component = go.AddComponent<TestRow>();
                   GameObject* buy = GameObject::Create("Buy", &go.transform());
                   buy->AddComponent<UIRect>()->SetSize({200.f, 100.f});
                   buy->AddComponent<Image>();
                   buy->AddComponent<Button>();
                   component->m_Button = buy->AddComponent<BuyButton>();
               }};
    Prefab list{"List", [this](GameObject& go) {
                    go.AddComponent<UIRect>()->SetSize({700.f, 400.f});
                    GameObject* content = GameObject::Create("Content", &go.transform());
                    // The content starts with no height of its own; the rows have to give it one
                    // before there is anything to scroll.
                    content->AddComponent<UIRect>()->SetSize({700.f, 0.f});
                    go.AddComponent<ScrollView>()->content = &content->transform();
                    auto* view = go.AddComponent<ListView>();
                    view->rowTemplate = &row;
                    go.AddComponent<ListViewIconButtons>();
                }};
    ListViewIconButtons* rows = nullptr;

    explicit RowList(World& world) {
        GameObject* canvas = world.Create("RootUI");
        canvas->AddComponent<Canvas>();
        rows = Instantiate(list, &canvas->transform(), {360.f, 640.f, 0.f}, 0.f)
                   ->GetComponent<ListViewIconButtons>();
        rows->Init();
    }
    // Gives null when no row object shows that index, as for a row scrolled out of view, so
    // callers check the result before they use it.
    TestRow* RowShowing(size_t index) const {
        GameObject* go = rows->listView()->RowObjectAt(index);
        return go ? go->GetComponent<TestRow>() : nullptr;
    }
    // Fires the click event directly, with no pointer position or hit test, so only the binding
    // between row and item is exercised.
    static void Click(TestRow* row) { row->m_Button->m_Button->onClick.Invoke(); }
};

struct Bought {
    std::string id;
    PriceType type;
    BigInteger price;
};

// Item i has the id "ROW_i" and the price 100 + i, so each logged purchase can be traced to its
// row. The log is held by reference and must outlive the items.
std::vector<Item> MakeItems(int n, std::vector<Bought>& log) {
    std::vector<Item> items;
    for (int i = 0; i < n; ++i) {
        auto item = std::make_shared<ListViewIconButtonsItemDescription>();
        item->id("ROW_" + std::to_string(i));
        item->price(BigInteger(100 + i));
        // A raw pointer, because an action that held a shared pointer to its own item would keep
        // that item alive for ever. The item owns the action, so the pointer is valid whenever the
        // action runs.
        ListViewIconButtonsItemDescription* self = item.get();
        item->action([&log, self](PriceType type, const BigInteger& price) {
            log.push_back({self->id(), type, price});
        });
        items.push_back(std::move(item));
    }
    return items;
}

// Holding a buy button buys while the money lasts; the first payment that cannot be made ends
// the hold, so the player hears and reads "not enough" once, not every frame.
TEST(ListViewIconButtonsTest, AHeldButtonStopsAtTheEndOfTheMoney) {
    testing::ResetGameState();
    World world;
    RowList list(world);
    UserData& user = DatabaseManager::Instance().userData();
    // 250 pays for two purchases at 100 and leaves 50; the third attempt is the one that is
    // refused.
    user.gold(BigInteger(250));
    int bought = 0, refused = 0;
    auto item = std::make_shared<ListViewIconButtonsItemDescription>();
    item->id("ROW");
    item->price(BigInteger(100));
    item->action([&](PriceType, const BigInteger& price) {
        if (user.gold() < price) {
            ++refused;
            return;
        }
        user.gold(user.gold() - price);
        ++bought;
    });
    list.rows->SetItems({item});
    world.Step();
    TestRow* row = list.RowShowing(0);
    ASSERT_NE(row, nullptr);
    row->m_Button->m_UsePressAction = true;
    // No release follows, so the hold can end only through the refused payment.
    row->m_Button->m_Button->onPress.Invoke(); // the finger goes down and stays
    // Long enough for many repeats after the refusal: a hold that went on would raise the refused
    // count far above one.
    world.StepSeconds(1.5f);
    EXPECT_EQ(bought, 2);
    EXPECT_EQ(refused, 1);
    EXPECT_FALSE(row->m_Button->isPressing());
    EXPECT_EQ(user.gold(), BigInteger(50));
    // Gold lives in the shared user data, so it is reset at the end as at the start, to keep it
    // out of other tests.
    testing::ResetGameState();
}

TEST(ListViewIconButtonsTest, RowsInViewAreBoundAndTheirButtonsBuyWhatTheRowShowsNow) {
    World world;
    RowList list(world);
    std::vector<Bought> bought;
    std::vector<Item> items = MakeItems(40, bought);
    list.rows->SetItems(items);
    // The rows are looked up only after a step, once the list has had a frame to place and bind
    // them.
    world.Step();
    ListView* view = list.rows->listView();
    // A 400-high view touches at most four rows of 150; the limit of 8 leaves room for a few spare
    // objects.
    EXPECT_LT(view->rowObjectCount(), 8u); // a row object for each row in view, not for 40
    TestRow* first = list.RowShowing(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->shownId, "ROW_0");

    // Price and type are read at the click, not at the bind.
    items[0]->price(BigInteger(555));
    items[0]->priceType(PriceType::RUBY);
    RowList::Click(first);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].id, "ROW_0");
    EXPECT_EQ(bought[0].type, PriceType::RUBY);
    EXPECT_EQ(bought[0].price, BigInteger(555));

    // Scrolled to the end, the same objects show other rows and buy only those.
    list.rows->SetScrollPosition(1e6f);
    world.Step();
    TestRow* last = list.RowShowing(39);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->shownId, "ROW_39");
    // Drops the purchase made before the scroll, so the check below sees only clicks on reused row
    // objects.
    bought.clear();
    for (size_t i = 0; i < view->rowObjectCount(); ++i) {
        // Walks back from row 39. With fewer than 8 objects it goes no lower than row 32, and an
        // index with no object gives null and is passed over.
        GameObject* go = view->RowObjectAt(40 - 1 - i);
        if (go) RowList::Click(go->GetComponent<TestRow>());
    }
    for (const Bought& b : bought)
        EXPECT_GE(std::stoi(b.id.substr(4)), 30) << b.id; // never a row scrolled away
    EXPECT_FALSE(bought.empty());
}

TEST(ListViewIconButtonsItemComponentTest, TheActionGetsTheClickedPriceEvenIfItRefreshesTheRow) {
    World world;
    RowList list(world);
    auto item = std::make_shared<ListViewIconButtonsItemDescription>();
    item->price(BigInteger(100));
    std::vector<BigInteger> paid;
    item->action([&](PriceType, const BigInteger& price) {
        // The price is changed before the argument is read. If the argument referred to the item's
        // own price, the first entry would be 200 instead of 100.
        item->price(BigInteger(200)); // the purchase raises the next price before it is done
        paid.push_back(price);
    });
    list.rows->SetItems({item});
    world.Step();
    TestRow* row = list.RowShowing(0);
    // The same row is clicked twice without a rebind: the first purchase pays 100, the second the
    // raised price of 200.
    RowList::Click(row);
    RowList::Click(row);
    EXPECT_EQ(paid, (std::vector<BigInteger>{BigInteger(100), BigInteger(200)}));

    // Rebinding replaces the click; an item that is gone is bought no more.
    auto other = std::make_shared<ListViewIconButtonsItemDescription>();
    int otherBought = 0;
    other->action([&](PriceType, const BigInteger&) { ++otherBought; });
    row->SetData(*other);
    // One listener means that the earlier binding was removed and not merely added to; with both
    // left, a click would buy the two items at once.
    EXPECT_EQ(row->m_Button->m_Button->onClick.listenerCount(), 1u);
    RowList::Click(row);
    EXPECT_EQ(otherBought, 1);
    EXPECT_EQ(paid.size(), 2u);
    // This was the only owner, so the item is destroyed while the row is still bound to it. The
    // row does not keep its item alive and must report null after the click.
    other.reset();
    RowList::Click(row);
    EXPECT_EQ(row->boundItem(), nullptr);
}

// Files under a fresh content root.
class LoadListTest : public ::testing::Test {
  protected:
    // Declared before the root path, whose initial value asks the world for its data directory.
    World world;
    std::filesystem::path root = std::filesystem::path(world.dataDir()) / "content";
    LoadListTest() { std::filesystem::create_directories(root / "lists"); }
    // Puts the content root back to its default, so that tests which read the shipped lists do not
    // look in this directory.
    ~LoadListTest() override { Resources::SetContentRoot({}); }
    // The stream is a temporary that closes at the end of its statement, so the text is fully on
    // disk before the content root is set.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "lists" / name) << text;
        Resources::SetContentRoot(root.string());
    }
};

TEST_F(LoadListTest, GoodRowsLoadInOrderAndEachBadRowIsLoggedAndSkipped) {
    // Three of the ten entries are good. The other seven are a plain string, a missing id, an
    // empty id, a title that is a number, an unknown price type, a missing price type and a price
    // type that is a number. Icon, title and description may be left out, as B shows, but C shows
    // that a title of the wrong type costs the whole row.
    Write("rows.json", R"({"rows": [
        {"id": "A", "icon": "ui/a", "title": "A_TITLE", "description": "A_DESC", "priceType": "GOLD"},
        "not a row",
        {"icon": "ui/no_id", "priceType": "GOLD"},
        {"id": "", "priceType": "GOLD"},
        {"id": "B", "priceType": "RUBY"},
        {"id": "C", "title": 7, "priceType": "GOLD"},
        {"id": "D", "priceType": "GEMS"},
        {"id": "E"},
        {"id": "F", "priceType": 1},
        {"id": "G", "icon": "ui/g", "priceType": "ADVERTISEMENT"}
    ]})");
    // Starts before the load, so that the errors logged for the bad rows are counted.
    Log::Capture log;
    const auto rows = ListViewIconButtonsItemDescription::LoadList("lists/rows");
    const struct {
        const char* id;
        PriceType type;
        const char* icon;
    } want[] = {
        {"A", PriceType::GOLD, "ui/a"}, {"B", PriceType::RUBY, ""}, {"G", PriceType::ADVERTISEMENT, "ui/g"}};
    ASSERT_EQ(rows.size(), std::size(want));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->id(), want[i].id);
        EXPECT_EQ(rows[i]->priceType(), want[i].type) << want[i].id;
        EXPECT_EQ(rows[i]->icon(), want[i].icon);
        // The index counts the rows kept, not the entries in the file: G is the tenth entry but
        // gets index 2.
        EXPECT_EQ(rows[i]->index(), int(i)); // display order
        // The file brings only data; what a purchase does has to be set on each row afterwards.
        EXPECT_FALSE(rows[i]->action());
    }
    EXPECT_EQ(rows[0]->title(), "A_TITLE");
    EXPECT_EQ(rows[0]->description(), "A_DESC");
    EXPECT_EQ(log.Count(Log::Level::Error), 7u);
}

TEST_F(LoadListTest, AMissingOrBrokenFileGivesNoRows) {
    // The closing bracket and brace are missing, so the whole file fails to parse and even its
    // complete first row is not used.
    Write("broken.json", R"({"rows": [{"id": "A", "priceType": "GOLD"})");
    // Valid JSON, but "rows" is an object where an array is needed.
    Write("norows.json", R"({"rows": {"id": "A"}})");
    for (const char* path : {"lists/missing", "lists/broken", "lists/norows"}) {
        // A new capture for each path, so each file has to log exactly one error of its own.
        Log::Capture log;
        EXPECT_TRUE(ListViewIconButtonsItemDescription::LoadList(path).empty()) << path;
        EXPECT_EQ(log.Count(Log::Level::Error), 1u) << path;
    }
}

TEST(AuthoredListsTest, TheShippedForgeAndShopRowsAllLoad) {
    World world;
    for (const char* path : {"lists/forge", "lists/shop"}) {
        Log::Capture log;
        const auto rows = ListViewIconButtonsItemDescription::LoadList(path);
        EXPECT_FALSE(rows.empty()) << path;
        EXPECT_EQ(log.Count(Log::Level::Error), 0u) << path;
        // The set starts empty for each file: ids must be unique within a list, but two lists may
        // share one.
        std::set<std::string> ids;
        for (const auto& row : rows)
            EXPECT_TRUE(ids.insert(row->id()).second) << path << " repeats " << row->id();
    }
}

TEST(ArmoryItemDescriptionTest, AnOpenSlotIsCopiedAndAClosedOneKeepsTheWeaponItHeld) {
    World world;
    // Starts from fresh data, which the test relies on to hold at least one open and one closed
    // slot.
    DatabaseManager::Instance().ResetForTests();
    std::vector<ArmoryData>& slots = DatabaseManager::Instance().armoryData();
    const ArmoryData* open = nullptr;
    const ArmoryData* closed = nullptr;
    // Takes the first slot of each kind. The pointers lead into the vector, so the slots must not
    // be added to or removed while they are in use.
    for (const ArmoryData& s : slots) {
        if (s.isUnlocked() && !open) open = &s;
        if (!s.isUnlocked() && !closed) closed = &s;
    }
    ASSERT_TRUE(open && closed);
    // The cast is sound because the slots come from a vector that is not const; only the pointers
    // used for the search are.
    ArmoryData& a = const_cast<ArmoryData&>(*open);
    ListViewIconButtonsArmoryItemDescription item(a);
    EXPECT_EQ(item.index(), a.index());
    EXPECT_TRUE(item.isUnlocked());
    EXPECT_EQ(item.level(), a.level());
    EXPECT_EQ(item.weaponGrade, a.weapon().index());
    EXPECT_EQ(item.title(), a.weapon().f_nameKey());
    EXPECT_EQ(item.icon(), a.weapon().f_icon());
    EXPECT_GT(item.damage, BigInteger(0));
    EXPECT_EQ(item.priceGain, a.priceGain());
    EXPECT_EQ(item.upgradableUserLevel, a.weapon().f_upgradableUserLevel());

    ArmoryData& c = const_cast<ArmoryData&>(*closed);
    // The same item now takes a closed slot: index, lock state, unlock price and unlock level
    // change, while title and level stay as the open slot set them.
    item.UpdateData(c);
    EXPECT_EQ(item.index(), c.index());
    EXPECT_FALSE(item.isUnlocked());
    EXPECT_EQ(item.unlockPrice(), c.unlockPrice());
    EXPECT_EQ(item.unlockLevel(), c.unlockLevel());
    EXPECT_EQ(item.title(), a.weapon().f_nameKey()); // kept from the open slot
    // Compared with the open slot's level, not the closed one's, since the update leaves this
    // value alone.
    EXPECT_EQ(item.level(), a.level());
    DatabaseManager::Instance().ResetForTests();
}

} // namespace
} // namespace edgefall
