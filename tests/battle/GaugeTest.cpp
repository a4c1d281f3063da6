/*
 * Tests the gauge that health and progress bars use: setting, adding and using values, and the
 * timed refill. The bar holds whole thousandths of the maximum, and many expected numbers follow
 * from rounding to them. World steps run at 1/60 s unless a test passes its own frame time.
 */
#include "battle/Gauge.h"
#include "engine/FillBar.h"
#include "engine/Text.h"
#include "support/World.h"

namespace edgefall::testing {
namespace {

class GaugeTest : public WorldTest {
  protected:
    void SetUp() override {
        gauge = world.Add<Gauge>("Gauge");
        gauge->m_Bar = gauge->gameObject().AddComponent<FillBar>();
        gauge->m_Text = gauge->gameObject().AddComponent<Text>();
    }
    Gauge* gauge = nullptr;
};

TEST_F(GaugeTest, ValueOperationsMoveTheBarInThousandths) {
    gauge->SetMaxValue(50.0);
    gauge->SetProgressValue(0.0);
    gauge->AddValue(3.0);
    EXPECT_EQ(gauge->gaugeValue(), 60);
    // Progress is read back from the stored float ratio, not from the 3.0 that was added, so the
    // expected value carries the same float error.
    EXPECT_DOUBLE_EQ(gauge->progressValue(), 50.0 * double(0.06f));

    gauge->SetProgressValue(50.0);
    gauge->UseValue(1.0);
    EXPECT_EQ(gauge->gaugeValue(), 980);
    EXPECT_EQ(gauge->m_Bar->value(), 980);
    EXPECT_EQ(gauge->m_Bar->maxValue(), 1000);
    EXPECT_STREQ(gauge->textValue(), "49");

    // Health bars round up: a sliver of health still shows a sliver of bar.
    gauge->SetMaxValue(1e6);
    // One millionth of the maximum is 0.001 thousandths, which rounds up to 1; only a true zero
    // shows an empty bar.
    gauge->SetProgressValue(1.0);
    EXPECT_EQ(gauge->gaugeValue(), 1);
    gauge->SetProgressValue(0.0);
    EXPECT_EQ(gauge->gaugeValue(), 0);
    EXPECT_STREQ(gauge->textValue(), "0");

    gauge->AddValue(-5.0);
    EXPECT_EQ(gauge->gaugeValue(), 0) << "clamped at empty";
    // Reset() goes to full, not to empty.
    gauge->Reset();
    EXPECT_EQ(gauge->gaugeValue(), 1000);
    EXPECT_DOUBLE_EQ(gauge->progressValue(), 1e6);
}

TEST_F(GaugeTest, RefillAddsATruncatedStepEachFrameThenResets) {
    gauge->SetMaxValue(50.0);
    gauge->SetProgressValue(0.0);
    int progressCalls = 0;
    int finished = 0;
    double lastProgress = -1.0;
    gauge->Refill(
        5.f,
        [&](double v) {
            ++progressCalls;
            lastProgress = v;
        },
        [&] { ++finished; });
    world.Step(1);
    EXPECT_EQ(gauge->gaugeValue(), 3) << "truncate(1/60 / 5 * 1000) per frame";
    // With the first frame this makes 333 frames of 3 thousandths, 999 in all, so the refill is
    // still one frame from done.
    world.Step(332);
    EXPECT_EQ(gauge->gaugeValue(), 999);
    EXPECT_EQ(finished, 0);
    world.Step(1);
    EXPECT_EQ(finished, 1) << "complete after 334 frames, about 5.6 s";
    EXPECT_EQ(progressCalls, 334);
    // The callback receives progress in the gauge's own units, so the last call reports the
    // maximum of 50 and not 1000.
    EXPECT_DOUBLE_EQ(lastProgress, 50.0);
    EXPECT_EQ(gauge->gaugeValue(), 1000);
    EXPECT_FALSE(gauge->isRefilling());
    world.Step(10);
    EXPECT_EQ(finished, 1);
}

TEST_F(GaugeTest, RefillKeepsMovingAtTinyFrameTimesAndFinishesAtOnceWhenFull) {
    gauge->SetMaxValue(10.0);
    // 9.99 of 10 is 999 thousandths, leaving a single one for the refill to add.
    gauge->SetProgressValue(9.99);
    int finished = 0;
    // A step below duration / 1000 truncates to nothing; the refill still advances.
    gauge->Refill(100.f, nullptr, [&] { ++finished; });
    // 1/240 s of a 100 s refill is about 0.04 thousandths. The smallest step of 1 applies instead
    // and completes the bar in this one frame.
    world.Step(1, 1.f / 240.f);
    EXPECT_EQ(gauge->gaugeValue(), 1000);
    EXPECT_EQ(finished, 1);

    gauge->Refill(5.f, nullptr, [&] { ++finished; });
    EXPECT_EQ(finished, 2) << "an already full bar finishes without waiting";
    EXPECT_FALSE(gauge->isRefilling());

    gauge->SetProgressValue(0.0);
    gauge->Refill(5.f, nullptr, [&] { ++finished; });
    // Ten frames of 3 thousandths give the 30 expected below.
    world.Step(10);
    gauge->StopRefill();
    EXPECT_FALSE(gauge->isRefilling());
    // More than the 334 frames a full refill takes, so a refill that was still running would have
    // finished. Stopping does not call the finish callback either.
    world.Step(400);
    EXPECT_EQ(gauge->gaugeValue(), 30) << "a stopped refill stays where it stood";
    EXPECT_EQ(finished, 2);
}

} // namespace
} // namespace edgefall::testing
