// The price button of the selling rows: its four looks and the press-and-hold that buys again
// and again, driven by real pointer events through its engine Button.
#include "ui/BuyButton.h"

#include "core/IntegerUtil.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "support/World.h"
#include "ui/TimeText.h"

#include <gtest/gtest.h>

namespace edgefall {
namespace {

// Where each press and release lands: the centre of the list, where the button, left at its
// parent's origin, lies too.
constexpr Vec2 AT{360.f, 640.f};

// Builds a canvas, a scroll list and, inside it, a button with a BuyButton and its elements, wired
// by hand through the component's fields. The world owns the objects; the pointers here just refer
// to them.
class BuyButtonTest : public ::testing::Test {
  protected:
    testing::World world;
    BuyButton* buy = nullptr;
    Button* button = nullptr;
    ScrollView* list = nullptr;
    Text *buyText, *adsFree, *priceText, *adsShowAds, *purchased, *timerLabel;
    Image *priceIcon, *timerIcon, *ring;
    TimeText* timer = nullptr;
    // Counts each onClick, whether it comes from a release or from the repetition of a hold.
    int clicks = 0;

    BuyButtonTest() {
        GameObject* canvas = world.Create("RootUI");
        canvas->AddComponent<Canvas>();
        GameObject* viewport = world.Create("List", &canvas->transform());
        viewport->AddComponent<UIRect>()->SetSize({720.f, 1280.f});
        viewport->transform().SetLocalPosition({360.f, 640.f, 0.f});
        list = viewport->AddComponent<ScrollView>();

        GameObject* go = world.Create("Buy", &viewport->transform());
        go->AddComponent<UIRect>()->SetSize({200.f, 100.f});
        go->AddComponent<Image>();
        button = go->AddComponent<Button>();
        auto text = [&](const char* name) {
            return world.Create(name, &go->transform())->AddComponent<Text>();
        };
        auto image = [&](const char* name) {
            return world.Create(name, &go->transform())->AddComponent<Image>();
        };
        buyText = text("BuyText");
        adsFree = text("AdsFree");
        priceText = text("Price");
        adsShowAds = text("AdsShow");
        purchased = text("Purchased");
        priceIcon = image("PriceIcon");
        timerIcon = image("TimerIcon");
        ring = image("Ring");
        GameObject* timerObj = world.Create("Timer", &go->transform());
        timerLabel = timerObj->AddComponent<Text>();
        timer = timerObj->AddComponent<TimeText>();

        // The fields are filled before the Step at the end of the constructor, so the first frame
        // already finds its elements.
        buy = go->AddComponent<BuyButton>();
        buy->m_BuyText = buyText;
        buy->m_AdsFree = adsFree;
        buy->m_PriceText = priceText;
        buy->m_AdsShowAds = adsShowAds;
        buy->m_PurchasedText = purchased;
        buy->m_PriceIcon = priceIcon;
        buy->m_TimerIcon = timerIcon;
        buy->m_ProgressImage = ring;
        buy->m_TimerText = timer;
        buy->m_GoldIconSprite = "ui/gold";
        buy->m_RubyIconSprite = "ui/ruby";
        buy->m_AdsIconSprite = "ui/free";
        buy->m_ScrollRect = list;
        buy->m_UsePressAction = true;
        button->onClick.AddListener([this] { ++clicks; });
        world.Step();
    }

    // The frame after the event lets the engine deliver it, so a press on return has already been
    // held for one frame.
    void Press() {
        Input::PointerDown(AT);
        world.Step();
    }
    void Release() {
        Input::PointerUp(AT);
        world.Step();
    }
    // Frames while the finger stays down, the down's own frame included.
    void HoldFor(double seconds) { world.Step(int(seconds * 60.0 + 0.5) - 1); }
};

TEST_F(BuyButtonTest, AHoldReleasedBeforeHalfASecondOnlyFillsAndClicksOnceOnRelease) {
    Press();
    EXPECT_TRUE(list->enabled()); // a finger that moves now still scrolls the list
    // 0.4 s is 24 frames: the one in Press and 23 here. Over a fill time of half a second that
    // makes 0.8 of the ring.
    HoldFor(0.4);
    EXPECT_NEAR(ring->fillAmount, 0.8f, 0.05f);
    EXPECT_EQ(clicks, 0);
    Release();
    EXPECT_EQ(clicks, 1); // the ordinary click of the release
    EXPECT_TRUE(list->enabled());
    // The ring may take one more frame to empty; the second after it shows that no late repeat
    // follows.
    world.Step();
    EXPECT_EQ(ring->fillAmount, 0.f);
    world.StepSeconds(1.f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(BuyButtonTest, HeldPastHalfASecondItClicksEveryFrameUntilReleased) {
    Press();
    HoldFor(0.5);
    // Half a second falls right on the 30th frame, so rounding decides whether a first repeat is
    // already in. Counting from here keeps that out of the rate below.
    const int atHalf = clicks;
    EXPECT_LE(atHalf, 1);
    world.StepSeconds(0.5f);
    EXPECT_FALSE(list->enabled()); // frozen while the hold buys
    // One click per 1/60 s frame (the 0.01 s floor lets each frame through).
    EXPECT_NEAR(clicks - atHalf, 30, 1);
    const int held = clicks;
    Release();
    // The release still gives its ordinary click on top of the repeats, and after it the count
    // stands still.
    EXPECT_EQ(clicks, held + 1);
    world.StepSeconds(0.5f);
    EXPECT_EQ(clicks, held + 1);
    EXPECT_TRUE(list->enabled());
}

TEST_F(BuyButtonTest, RepetitionIsNeverFasterThanItsFloorOnFastFrames) {
    Press();
    HoldFor(0.5);
    const int before = clicks;
    world.Step(100, 1.f / 1000.f); // 0.1 s in 1 ms frames
    // With a floor of 0.01 s, 0.1 s has room for about 10 clicks, although 100 frames ran. The
    // margin of 1 covers where in its interval the count began.
    EXPECT_NEAR(clicks - before, 10, 1);
}

TEST_F(BuyButtonTest, WithoutPressActionItNeverFillsNorRepeats) {
    buy->m_UsePressAction = false;
    Press();
    // Looks at the ring in each frame of a second, since a fill that came and went would escape a
    // single look at the end.
    for (int i = 0; i < 60; ++i) {
        world.Step();
        ASSERT_EQ(ring->fillAmount, 0.f);
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(list->enabled()); // a button that does not repeat never freezes its list
    Release();
    EXPECT_EQ(clicks, 1);
}

TEST_F(BuyButtonTest, StopPressingEndsTheRepetitionUntilANewPress) {
    Press();
    world.StepSeconds(0.7f);
    // 0.7 s is 42 frames after the press's own: about 30 fill the ring and the rest repeat, so
    // more than 5 is a wide bound.
    ASSERT_GT(clicks, 5);
    buy->StopPressing();
    EXPECT_TRUE(list->enabled());
    const int stopped = clicks;
    world.StepSeconds(1.f); // the finger stays down
    EXPECT_EQ(clicks, stopped);
    EXPECT_EQ(ring->fillAmount, 0.f);
    // It takes a release and a new press to arm the hold again. Any click of the release itself is
    // well within the margin of 5 below.
    Release();
    Press();
    world.StepSeconds(0.7f);
    EXPECT_GT(clicks, stopped + 5);
}

TEST_F(BuyButtonTest, ARowThatCannotBePressedAnyMoreStopsBuyingUnderTheFinger) {
    // Added after the fixture's listener, which has counted the click by then, so the button is
    // disabled from inside its own third click.
    button->onClick.AddListener([this] {
        if (clicks == 3) buy->SetInteractable(false); // the row reached its maximum
    });
    Press();
    // The finger stays down throughout; a repetition that went on would reach about 60 clicks in
    // this time.
    world.StepSeconds(1.5f);
    EXPECT_EQ(clicks, 3);
}

// The looks are set one after another on the same button, so each step also checks that the
// elements of the look before it are hidden again.
TEST_F(BuyButtonTest, TheFourLooksShowOnlyTheirOwnElements) {
    auto shown = [](Component* c) { return c->enabled(); };
    buy->SetPrice(PriceType::GOLD, BigInteger(1234567));
    EXPECT_EQ(priceIcon->sprite, "ui/gold");
    EXPECT_EQ(priceText->text, IntegerUtil::ConvertToAbbreviation(BigInteger(1234567)));
    // The literal pins the format itself: 1234567 is 1.234567 million, and its decimals are cut to
    // 1.234, not rounded to 1.235.
    EXPECT_EQ(priceText->text, "1.234a");
    EXPECT_TRUE(shown(buyText) && shown(priceIcon) && shown(priceText));
    EXPECT_FALSE(shown(adsFree) || shown(adsShowAds) || shown(purchased) || shown(timerIcon));

    // The string overload shows its text as given, without abbreviation.
    buy->SetPrice(PriceType::RUBY, std::string("50"));
    EXPECT_EQ(priceIcon->sprite, "ui/ruby");
    EXPECT_EQ(priceText->text, "50");

    buy->SetPrice(PriceType::ADVERTISEMENT, BigInteger(0));
    EXPECT_EQ(priceIcon->sprite, "ui/free");
    EXPECT_TRUE(shown(adsFree) && shown(adsShowAds) && shown(priceIcon));
    EXPECT_FALSE(shown(buyText) || shown(priceText) || shown(purchased));

    buy->SetPurchased(false); // the finished look whatever the value
    EXPECT_TRUE(shown(purchased));
    EXPECT_FALSE(shown(buyText) || shown(priceIcon) || shown(priceText) || shown(adsFree) ||
                 shown(timerIcon));
}

TEST_F(BuyButtonTest, TheWaitingLookCountsDownAndCallsBackOnce) {
    int finished = 0;
    // The time is in milliseconds: 2000 is still running after 1.9 s and over after 2.2 s.
    buy->SetTimer(2000.0, [&] { ++finished; });
    EXPECT_TRUE(timerIcon->enabled());
    EXPECT_TRUE(timerLabel->enabled());
    EXPECT_FALSE(priceText->enabled() || purchased->enabled());
    world.StepSeconds(1.9f);
    EXPECT_EQ(finished, 0);
    world.StepSeconds(0.3f);
    EXPECT_EQ(finished, 1);
    // Further frames past the end must not call back a second time.
    world.StepSeconds(3.f);
    EXPECT_EQ(finished, 1);
}

TEST_F(BuyButtonTest, AnotherLookEndsARunningCountdown) {
    // A recycled row given a priced item must never finish the timer of the item it showed.
    int finished = 0;
    buy->SetTimer(1000.0, [&] { ++finished; });
    world.StepSeconds(0.5f);
    // Half of the 1000 ms is left here; the 2 s that follow would carry the countdown past its end
    // if it were still running.
    buy->SetPrice(PriceType::GOLD, BigInteger(10));
    EXPECT_FALSE(timerIcon->enabled());
    EXPECT_FALSE(timerLabel->enabled());
    world.StepSeconds(2.f);
    EXPECT_EQ(finished, 0);
}

TEST_F(BuyButtonTest, APutAwayRowMidPressDoesNotLeaveItsListFrozen) {
    Press();
    HoldFor(0.6);
    ASSERT_FALSE(list->enabled());
    // Deactivating the row brings no pointer release, so the button has to give the list back
    // itself. The check follows without a Step: the list must be usable at once, not a frame
    // later.
    buy->gameObject().SetActive(false);
    EXPECT_TRUE(list->enabled());
}

} // namespace
} // namespace edgefall
