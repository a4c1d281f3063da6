// The main screen as it is drawn: what the battle makes during play stays under an open screen
// and inside the field, the boost badges keep off the fight, a popping window shows no caption
// before its button, a blocked button does not look pressable, and the shop's rows re-bind for
// free.
#define EDGEFALL_ALLOCATION_COUNTER_READ_ONLY
#include "support/CountingNew.h"

#include "app/LocalizationManager.h"
#include "core/BigInteger.h"
#include "data/DatabaseManager.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/ListView.h"
#include "engine/Resources.h"
#include "engine/TabBar.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/UIRect.h"
#include "engine/gfx/GfxFixture.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SdlRenderer.h"
#include "progression/LevelUpView.h"
#include "progression/ListViewIconArmoryItemComponent.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenSetup.h"
#include "shop/ShopController.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/BuyButton.h"
#include "ui/DamageText.h"
#include "ui/DamageTextPool.h"

#include "support/GameRenderer.h"
#include "support/QuietRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace edgefall {
namespace {

using testing::World;

// Keeps the texts drawn in a frame, in order, with the clip they were drawn in.
class TextRecorder final : public testing::QuietRenderer {
  public:
    struct Drawn {
        std::string text;
        std::optional<gfx::RectF> clip;
    };
    std::vector<Drawn> texts;
    void BeginFrame(gfx::Color) override {
        texts.clear();
        m_Clips.clear();
    }
    void DrawText(std::string_view text, const gfx::TextStyle&, const gfx::RectF&) override {
        texts.push_back({std::string(text), m_Clips.empty() ? std::nullopt : std::optional(m_Clips.back())});
    }
    void PushClip(const gfx::RectF& r) override { m_Clips.push_back(r); }
    void PopClip() override {
        if (!m_Clips.empty()) m_Clips.pop_back();
    }

    // The first text drawn that equals `text`; -1 when none.
    int IndexOf(const std::string& text) const {
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].text == text) return int(i);
        return -1;
    }

  private:
    std::vector<gfx::RectF> m_Clips;
};

class MainScreenLookTest : public ::testing::Test {
  protected:
    MainScreenLookTest() {
        testing::ResetGameState();
        scenes::RegisterGameScenes();
    }
    ~MainScreenLookTest() override {
        scenes::SetScreenAtStart("");
        testing::ResetGameState();
    }
    static void Start(World& world, const char* screenAtStart = "") {
        scenes::SetScreenAtStart(screenAtStart);
        world.Load(scenes::MAIN_SCENE);
        world.Step(2);
    }
    static GameObject* Root(World& world, const char* name) {
        for (Transform* root : world.scene().rootObjects())
            if (root->gameObject().name() == name) return &root->gameObject();
        return nullptr;
    }
    static void Open(World& world, int tab) {
        world.scene().FindObjectOfType<scenes::MainScreens>()->Open(tab);
        world.Step(2);
    }
    static RectF Bounds(GameObject& go) { return go.GetComponent<UIRect>()->canvasBounds(); }
    static bool Overlap(const RectF& a, const RectF& b) {
        return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
    }
};

// A "+gold" text made on the main canvas during play draws under the open shop, whose title draws
// under the level-up window; a damage number that rose past the field's top is drawn inside a
// clip that ends at the field's edges.
TEST_F(MainScreenLookTest, FieldTextsDrawUnderAnOpenScreenAndInsideTheField) {
    TextRecorder rec;
    World world(&rec);
    Start(world, "levelup");
    Open(world, 2);

    GameObject* gold = GameObject::Create("GoldText", &Root(world, "Canvas")->transform());
    gold->AddComponent<UIRect>()->SetSize({240.f, 60.f});
    gold->transform().SetLocalPosition({360.f, 800.f, 0.f});
    gold->AddComponent<Text>()->text = "+FIELD_GOLD";
    GameObject* hit = DamageTextPool::Instance()->Fetch();
    ASSERT_NE(hit, nullptr);
    hit->transform().SetLocalPosition({360.f, scenes::FIELD_TOP - 20.f, 0.f});
    hit->transform().SetLocalScale(1.f);
    hit->GetComponent<DamageText>()->SetText("FIELD_HIT");
    world.StepSeconds(1.f); // the window has popped open

    auto& loc = LocalizationManager::Instance();
    const int goldAt = rec.IndexOf("+FIELD_GOLD");
    const int shopAt = rec.IndexOf(loc.Text("SHOP_TITLE"));
    const int windowAt = rec.IndexOf(loc.Text("LEVELUP_TITLE"));
    ASSERT_GE(goldAt, 0);
    ASSERT_GE(shopAt, 0);
    ASSERT_GE(windowAt, 0);
    EXPECT_LT(goldAt, shopAt);
    EXPECT_LT(shopAt, windowAt);

    const int hitAt = rec.IndexOf("FIELD_HIT");
    ASSERT_GE(hitAt, 0);
    ASSERT_LT(hitAt, shopAt);
    const auto& clip = rec.texts[size_t(hitAt)].clip;
    ASSERT_TRUE(clip.has_value()) << "a damage number is drawn unclipped";
    EXPECT_NEAR(clip->y, scenes::FIELD_TOP, 0.5f);
    EXPECT_NEAR(clip->y + clip->h, scenes::FIELD_BOTTOM, 0.5f);
}

// Each running boost's badge lies off the field, clear of the skill buttons, the menu buttons,
// the tab bar and the other badges.
TEST_F(MainScreenLookTest, BoostBadgesKeepOffTheFieldAndTheButtons) {
    World world;
    Start(world);
    auto* shop = world.scene().FindObjectOfType<ShopController>();
    ASSERT_NE(shop, nullptr);
    GameObject* badges[] = {shop->m_PressAttackTimerArea, shop->m_GoldBoostTimerArea,
                            shop->m_ExpBoostTimerArea};
    std::vector<RectF> others;
    Transform* panel = Root(world, "Canvas")->transform().Find("BottomPanel");
    ASSERT_NE(panel, nullptr);
    for (const char* name : {"FastAttackButton", "MonsterIncButton", "SpeedFixButton", "SpawnAxeButton",
                             "DungeonButton", "LeaderboardButton", "LoginButton"})
        others.push_back(Bounds(panel->Find(name)->gameObject()));
    others.push_back(Bounds(world.scene().FindObjectOfType<TabBar>()->gameObject()));
    for (GameObject* badge : badges) {
        ASSERT_NE(badge, nullptr);
        SCOPED_TRACE(badge->name());
        badge->SetActive(true);
        const RectF r = Bounds(*badge);
        EXPECT_GE(r.y, scenes::FIELD_BOTTOM) << "over the field";
        EXPECT_GE(r.x, 0.f);
        EXPECT_LE(r.right(), 720.f);
        for (const RectF& o : others)
            EXPECT_FALSE(Overlap(r, o)) << "overlaps the button at " << o.x << "," << o.y;
        others.push_back(r);
    }
}

// The level-up window pops its buttons last: while they are still at scale 0 their captions
// must not show, at no size.
TEST_F(MainScreenLookTest, LevelUpButtonsAtScaleZeroShowNoCaption) {
    auto renderer = testing::OffscreenGameRenderer();
    if (!renderer) GTEST_SKIP() << "no SDL renderer here";
    World world(renderer.get());
    Start(world, "levelup");
    auto* view = world.scene().FindObjectOfType<LevelUpView>();
    ASSERT_NE(view, nullptr);
    Transform& confirm = view->m_ConfirmButton->transform();
    world.Step(6);
    ASSERT_FLOAT_EQ(confirm.localScale().x, 0.f);

    const std::string path = (std::filesystem::path(::testing::TempDir()) /
                              ("edgefall_levelup_pop-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    ASSERT_TRUE(renderer->SavePng(path));
    if (const char* shot = std::getenv("EDGEFALL_SHOT")) renderer->SavePng(shot);
    gfx::testing::Frame frame(path);
    ASSERT_TRUE(frame.ok());
    // Around where the caption would stand: the dimmed panel only, no white letters.
    const Vec2 at = CanvasMatrixOf(confirm).Apply({0.f, 0.f});
    int bright = 0;
    for (int y = int(at.y) - 30; y <= int(at.y) + 30; ++y)
        for (int x = int(at.x) - 80; x <= int(at.x) + 80; ++x) {
            const Color c = frame.At(x, y);
            bright += (c.r > 200 && c.g > 200 && c.b > 200) ? 1 : 0;
        }
    EXPECT_EQ(bright, 0);
    std::filesystem::remove(path);
}

// A closed slot waiting for its player level shows an opening button that looks as dead as it
// is; at that level it is the green, bright offer again.
TEST_F(MainScreenLookTest, BlockedSlotsOpenButtonLooksNotPressableUntilItsLevel) {
    World world;
    DatabaseManager::Instance().userData().gold(BigInteger(1000000000LL));
    Start(world);
    Open(world, 1);
    ListViewIconArmoryItemComponent* closed = nullptr;
    for (auto* row : world.scene().FindObjectsOfType<ListViewIconArmoryItemComponent>())
        if (row->m_InactivatedCell && row->m_InactivatedCell->activeInHierarchy()) closed = row;
    ASSERT_NE(closed, nullptr);
    BuyButton* open = closed->m_UnlockButton;
    auto look = [&] {
        const Graphic* back = open->m_Button->targetGraphic;
        const Color c = MultiplyColor(back->color, back->stateTint);
        const Transform* face = open->transform().Find("Face");
        const CanvasGroup* group = face ? face->gameObject().GetComponent<CanvasGroup>() : nullptr;
        const float alpha = group ? group->alpha : 1.f;
        return std::pair{c, alpha};
    };
    auto [blocked, blockedAlpha] = look();
    EXPECT_FALSE(open->interactable());
    EXPECT_LT(std::max({blocked.r, blocked.g, blocked.b}) - std::min({blocked.r, blocked.g, blocked.b}), 40)
        << "a coloured, pressable-looking back";
    EXPECT_LT(blockedAlpha, 1.f);

    DatabaseManager::Instance().userData().level(50);
    open->gameObject().GetComponentInParent<ListView>()->Refresh();
    world.Step(2);
    auto [ready, readyAlpha] = look();
    EXPECT_TRUE(open->interactable());
    EXPECT_GT(int(ready.g), int(ready.r) + 40) << "the opening offer is green";
    EXPECT_FLOAT_EQ(readyAlpha, 1.f);
}

// With the shop open, every row (a waiting offer, a free one, the rebirth with its stage, the
// packs) re-binds again and again, scrolled into view and refreshed, without one allocation.
TEST_F(MainScreenLookTest, ShopRowsRebindWithoutAllocating) {
    World world;
    DatabaseManager::Instance().userData().majorStageIdx(14);
    Start(world);
    auto* shop = world.scene().FindObjectOfType<ShopController>();
    shop->BuyGoldBoost(PriceType::ADVERTISEMENT, BigInteger(0));
    Open(world, 2);
    ListView* list = nullptr; // the one list on screen
    for (ListView* l : world.scene().FindObjectsOfType<ListView>())
        if (l->gameObject().activeInHierarchy()) list = l;
    ASSERT_NE(list, nullptr);
    const size_t count = list->source()->count();
    ASSERT_GT(count, 4u);
    auto sweep = [&] {
        for (size_t i : {count - 1, size_t(0)}) {
            list->ScrollToIndex(i);
            world.Step();
            list->Refresh();
        }
    };
    sweep();                 // every row object made and bound once
    Time::SetTimeScale(0.f); // the battle stands still: only the list's own work is counted
    const uint64_t before = testing::AllocationCount();
    g_Counting = true;
    for (int i = 0; i < 5; ++i)
        sweep();
    g_Counting = false;
    Time::SetTimeScale(1.f);
    EXPECT_EQ(testing::AllocationCount() - before, 0u);
}

} // namespace
} // namespace edgefall
