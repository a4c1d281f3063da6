/*
 * Checks tweens and sequences by stepping the world and comparing values and callbacks with
 * results worked out by hand. The tests move from single ease curves through plain tweens, with
 * their loops, delays and early ends, to sequences, nested sequences and callbacks that kill what
 * is running them. Many run both in small frames and in one long frame, because the outcome must
 * not depend on the frame length. Most tweens here belong to the fixture's object and end with it.
 */
#include "support/World.h"

#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace edgefall {
namespace {

using testing::WorldTest;

TEST(EaseTest, KeyPointsOfTheCurves) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The values follow from the curves: OutQuad at 0.5 is 1 - 0.5^2 = 0.75, InOutCubic at 0.75 is
    // 1 - 4 * 0.25^3 = 0.9375, and InBounce mirrors OutBounce as 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},    {Ease::InSine, 0.5f, 0.29289f},
        {Ease::OutSine, 0.5f, 0.70711f},    {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 0.13397f},     {Ease::OutCirc, 0.5f, 0.86603f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},    {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
    // Walks the enum by number, so the eases must stay contiguous between Linear and InOutBounce.
    // The ends are compared exactly, since a tween has to finish on its target value and not near
    // it.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        EXPECT_EQ(EaseValue(Ease(e), 0.f), 0.f) << EaseName(Ease(e));
        EXPECT_EQ(EaseValue(Ease(e), 1.f), 1.f) << EaseName(Ease(e));
        EXPECT_EQ(TryEaseFromName(EaseName(Ease(e))), Ease(e));
    }
    // OutBack overshoots to about 1.1 (overshoot 1.70158).
    float peak = 0.f;
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, EaseValue(Ease::OutBack, float(i) / 1000.f));
    EXPECT_NEAR(peak, 1.1f, 2e-3f);
    Log::Capture log;
    // An unknown name still gives a usable ease, and the error names the text that was not
    // understood.
    EXPECT_EQ(EaseFromName("Wobble"), Ease::OutQuad);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "Wobble"));
}

class TweenTest : public WorldTest {
  protected:
    GameObject* go = nullptr;
    Transform* t = nullptr;
    void SetUp() override {
        go = world.Create("target");
        t = &go->transform();
    }
};

TEST_F(TweenTest, MoveUsesTheDefaultEaseAndEndsExactly) {
    bool done = false;
    Tween tw = LocalMoveTo(*t, {10.f, 0.f, 0.f}, 1.f).OnComplete([&] { done = true; });
    // Half a second of OutQuad: 10 * (1 - 0.5^2) = 7.5.
    world.Step(30, 1.f / 60.f);
    EXPECT_NEAR(t->localPosition().x, 7.5f, 1e-3f); // OutQuad at half time
    EXPECT_TRUE(tw.IsPlaying());
    // Takes the total to 70 steps, past the 1 s end; the last value must be the target itself,
    // with no rounding left.
    world.Step(40);
    EXPECT_EQ(t->localPosition().x, 10.f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, LoopsRestartYoyoIncrementalAndEndless) {
    float v = 0.f;
    auto getter = [&] { return v; };
    auto setter = [&](float x) { v = x; };
    struct Case {
        LoopType type;
        int loops;
        float after; // seconds
        float expected;
    };
    // One loop goes from 0 to 10 in 1 s. At 2.5 s Restart is halfway through its third loop (5)
    // and Incremental has two full loops behind it (2 * 10 + 5 = 25). Yoyo at 1.5 s is halfway
    // back (5) and after two loops rests at its start (0).
    const Case cases[] = {
        {LoopType::Restart, 3, 2.5f, 5.f},      {LoopType::Restart, 3, 5.f, 10.f},
        {LoopType::Yoyo, 2, 1.5f, 5.f},         {LoopType::Yoyo, 2, 3.f, 0.f},
        {LoopType::Incremental, 3, 2.5f, 25.f}, {LoopType::Incremental, 3, 4.f, 30.f},
        {LoopType::Restart, -1, 100.5f, 5.f},
    };
    for (const Case& c : cases) {
        v = 0.f;
        Tween tw = FloatTo(getter, setter, 10.f, 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        world.StepSeconds(c.after, 0.5f);
        EXPECT_NEAR(v, c.expected, 1e-3f) << int(c.type) << " loops " << c.loops << " after " << c.after;
        // Active while it is endless or its loops of 1 s each are not used up.
        EXPECT_EQ(tw.IsActive(), c.loops < 0 || c.after < float(c.loops));
        // The endless row never ends by itself, and its setter writes to this function's local
        // variable.
        tw.Kill();
    }
}

TEST_F(TweenTest, KillCompleteAndDelay) {
    int completed = 0;
    Tween a = ScaleTo(*t, 3.f, 1.f).SetDelay(0.5f).OnComplete([&] { ++completed; });
    // Ends exactly where the delay does, so the scale must not have moved yet.
    world.StepSeconds(0.5f);
    EXPECT_EQ(t->localScale().x, 1.f) << "still in its delay";
    // Killed without completing: the value stays where it is and OnComplete is not called.
    a.Kill();
    world.StepSeconds(2.f);
    EXPECT_EQ(t->localScale().x, 1.f);
    EXPECT_EQ(completed, 0);

    Tween b = ScaleTo(*t, 3.f, 1.f).OnComplete([&] { ++completed; });
    world.Step();
    // Jumps to the end and calls OnComplete inside this call, with no further step.
    b.Complete();
    EXPECT_EQ(t->localScale().x, 3.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(b.IsActive());
    b.Kill(true); // a dead handle does nothing
    EXPECT_EQ(completed, 1);

    Tween c = RotateTo(*t, 90.f, 1.f);
    // Completing works even on a tween that has not had a frame yet.
    c.Kill(true);
    EXPECT_EQ(t->localRotationZ(), 90.f);
}

TEST_F(TweenTest, TweensDieWithTheirTarget) {
    int completed = 0;
    Tween tw = MoveTo(*t, {5.f, 5.f, 0.f}, 1.f).OnComplete([&] { ++completed; });
    // The sequence has no tween in it; only the object it was given ties it to the target.
    Sequence seq = Sequence(go).AppendInterval(0.5f).AppendCallback([&] { ++completed; });
    Destroy(go);
    world.StepSeconds(2.f);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, SequenceOrdersAppendJoinInsertAndCallbacks) {
    auto* group = go->AddComponent<CanvasGroup>();
    std::vector<std::string> calls;
    // Layout in seconds: callback at 0, move 0 to 1, fade joined to the move from 0 to 0.5, scale
    // inserted from 0.25 to 0.5, pause 1 to 1.5, callback at 1.5. The inserted and joined parts
    // lie inside the move, so the length is 1 + 0.5 = 1.5.
    Sequence seq =
        Sequence(go)
            .AppendCallback([&] { calls.push_back("start@" + std::to_string(int(Time::time() * 10))); })
            .Append(LocalMoveTo(*t, {10.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear))
            .Join(FadeTo(*group, 0.f, 0.5f).SetEase(Ease::Linear))
            .AppendInterval(0.5f)
            .AppendCallback([&] { calls.push_back("end"); })
            .Insert(0.25f, ScaleTo(*t, 2.f, 0.25f).SetEase(Ease::Linear))
            .OnComplete([&] { calls.push_back("complete"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    // At 0.25 s the move is a quarter done (2.5), the fade half done (0.5) and the scale only
    // about to begin (1).
    world.StepSeconds(0.25f, 0.125f);
    EXPECT_NEAR(t->localPosition().x, 2.5f, 1e-3f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
    EXPECT_EQ(t->localScale().x, 1.f);
    // Now at 0.625 s: scale and fade have both ended and must hold their end values while the move
    // goes on.
    world.StepSeconds(0.375f, 0.125f);
    EXPECT_NEAR(t->localScale().x, 2.f, 1e-3f);
    EXPECT_EQ(group->alpha, 0.f);
    world.Step(1, 2.f); // one long frame passes the rest
    EXPECT_EQ(t->localPosition().x, 10.f);
    // The opening callback fires on the first frame, at 0.125 s, and int(1.25) is 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"start@1", "end", "complete"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, LoopingSequenceFiresItsCallbacksEveryLoop) {
    int ticks = 0;
    Sequence seq = Sequence(go).AppendInterval(0.5f).AppendCallback([&] { ++ticks; }).SetLoops(-1);
    // One frame of 2.6 s passes the loop ends at 0.5, 1, 1.5, 2 and 2.5, so five calls are due.
    // The next second reaches 3.6 s and adds those at 3 and 3.5.
    world.Step(1, 2.6f);
    EXPECT_EQ(ticks, 5);
    world.StepSeconds(1.f, 0.1f);
    EXPECT_EQ(ticks, 7);
    seq.Kill();
    world.StepSeconds(1.f);
    EXPECT_EQ(ticks, 7);
}

TEST_F(TweenTest, ASequencesOwnEaseShapesItsWholeTime) {
    // Two linear halves, 0 -> 10 -> 20 over 2 s: the value shows where the playhead stands.
    float v = 0.f;
    struct Case {
        Ease ease;
        float after, expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f, 5.f},       // the default: plain time
        {Ease::InQuad, 1.f, 5.f},        // playhead 2 * 0.5^2 = 0.5 s
        {Ease::OutQuad, 0.5f, 8.75f},    // 2 * (1 - 0.75^2) = 0.875 s
        {Ease::InOutCubic, 0.5f, 1.25f}, // the fever pulse's ease: 2 * 4 * 0.25^3 = 0.125 s
        {Ease::OutBack, 1.9f, 20.f},     // overshoot stops at the end
    };
    for (const Case& c : cases) {
        v = 0.f;
        Sequence seq =
            Sequence(go)
                .Append(
                    FloatTo([&] { return v; }, [&](float x) { v = x; }, 10.f, 1.f, go).SetEase(Ease::Linear))
                .Append(
                    FloatTo([&] { return v; }, [&](float x) { v = x; }, 20.f, 1.f, go).SetEase(Ease::Linear))
                .SetEase(c.ease);
        // The ease turns elapsed time into a playhead position, and the value is ten times that
        // position in seconds.
        world.StepSeconds(c.after);
        EXPECT_NEAR(v, c.expected, 1e-2f) << EaseName(c.ease);
        // Most rows stop before the 2 s are over; a sequence left running would keep writing v
        // during the next row.
        seq.Kill();
    }
}

TEST_F(TweenTest, NestedSequencesFireTheirCallbacksOnEveryLoop) {
    // The inner sequence's callback sits at the very end of its 0.5 s loop.
    struct Case {
        const char* name;
        int innerLoops, outerLoops;
        LoopType outerType;
        float dt;
        int expected;
    };
    // Each forward pass of the inner sequence gives one tick: 3 loops give 3, and 2 inner loops in
    // 2 outer ones give 4. The yoyo runs forward, back and forward, so only two of its three
    // passes count.
    const Case cases[] = {
        {"inner loops, small frames", 3, 1, LoopType::Restart, 1.f / 60.f, 3},
        {"inner loops, one long frame", 3, 1, LoopType::Restart, 4.f, 3},
        {"outer loops restart the inner", 1, 3, LoopType::Restart, 1.f / 60.f, 3},
        {"both loop", 2, 2, LoopType::Restart, 0.1f, 4},
        {"a yoyo outer fires going forward only", 1, 3, LoopType::Yoyo, 1.f / 60.f, 2},
    };
    for (const Case& c : cases) {
        int ticks = 0;
        Sequence inner =
            Sequence(go).AppendInterval(0.5f).AppendCallback([&] { ++ticks; }).SetLoops(c.innerLoops);
        Sequence outer = Sequence(go).Append(inner).SetLoops(c.outerLoops, c.outerType);
        // The longest case needs 2 * 2 * 0.5 = 2 s, so after 4 s the outer sequence must have
        // ended in each row.
        world.StepSeconds(4.f, c.dt);
        EXPECT_EQ(ticks, c.expected) << c.name;
        EXPECT_FALSE(outer.IsActive()) << c.name;
        outer.Kill();
    }
}

TEST_F(TweenTest, AnEndlessTweenInASequencePlaysOneLoopInItsSlot) {
    int ended = 0, ticks = 0;
    bool after = false;
    // An endless item would leave nothing after it a start time. Each one therefore counts as a
    // single loop: 1 s for the move and 0.5 s for the inner sequence, 1.5 s in all.
    Sequence seq =
        Sequence(go)
            .Append(
                LocalMoveXTo(*t, 10.f, 1.f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++ended; }))
            .Append(Sequence(go).AppendInterval(0.5f).AppendCallback([&] { ++ticks; }).SetLoops(-1))
            .AppendCallback([&] { after = true; });
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(t->localPosition().x, 5.f, 1e-3f);
    // Now at 1.1 s, inside the inner sequence's slot: the move has ended and reported so once.
    world.StepSeconds(0.6f);
    EXPECT_EQ(t->localPosition().x, 10.f) << "left at its end, not back at its start";
    EXPECT_EQ(ended, 1);
    // At 2.1 s the whole sequence is over; the inner callback has fired once, although it was set
    // to loop without end.
    world.StepSeconds(1.f);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(after);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, ACallbackThatKillsItsSequenceStopsItThere) {
    struct Case {
        const char* name;
        bool nested;   // the killing callback sits in a sequence inside the killed one
        bool complete; // Kill(true): jumps to the end instead
        float dt;
        std::vector<std::string> expected;
        float x;
    };
    // The kill comes at 0.25 s. A plain kill must also stop the rest of a long frame, so "later"
    // is missing and x stays at 0. Kill(true) plays out what is left instead: "later" fires, x
    // reaches 10 and "complete" comes last.
    const std::vector<Case> cases = {
        {"one long frame", false, false, 2.f, {"kill"}, 0.f},
        {"small frames", false, false, 1.f / 60.f, {"kill"}, 0.f},
        {"from a nested sequence", true, false, 2.f, {"kill"}, 0.f},
        {"complete from a callback", false, true, 2.f, {"kill", "later", "complete"}, 10.f},
    };
    for (const Case& c : cases) {
        t->SetLocalPosition({0.f, 0.f, 0.f});
        std::vector<std::string> calls;
        // Declared before it is filled, because the callback refers to it and has to find the
        // finished sequence when it fires.
        Sequence seq;
        auto kill = [&] {
            calls.push_back("kill");
            seq.Kill(c.complete);
        };
        Sequence inner = Sequence(go).AppendInterval(0.25f).AppendCallback(kill);
        seq = Sequence(go);
        if (c.nested)
            seq.Append(inner);
        else
            seq.AppendInterval(0.25f).AppendCallback(kill);
        seq.AppendCallback([&] { calls.push_back("later"); })
            .Append(LocalMoveXTo(*t, 10.f, 0.5f))
            .OnComplete([&] { calls.push_back("complete"); });
        // An inner sequence that was not appended would play by itself and call kill a second
        // time.
        if (!c.nested) inner.Kill();
        world.StepSeconds(2.f, c.dt);
        EXPECT_EQ(calls, c.expected) << c.name;
        EXPECT_EQ(t->localPosition().x, c.x) << c.name;
        EXPECT_FALSE(seq.IsActive()) << c.name;
    }
}

// Frames of 1/8 s land exactly on every item: each fires on the frame its time is reached, after
// waits in which the sequence has nothing to do, loop after loop, also when its delay is changed
// while it waits.
TEST_F(TweenTest, ASequenceWaitingForItsNextItemActsOnTheFrameItIsDue) {
    struct Case {
        const char* name;
        int delayChangeFrame; // 0: none; else at that frame the delay goes from 0.5 s to none
        std::vector<std::string> expected;
    };
    // At 8 frames a second the first callback is due at 0.5 s (frame 4), the move runs from 0.75
    // to 1 s (halfway at frame 7, done at 8) and the second callback comes at 1.5 s (frame 12).
    // One loop lasts 2 s, so the second repeats this 16 frames later and ends at frame 32. In the
    // second row the delay holds "a" back until frame 6; from then on the times match the first
    // row, because the time already waited counts.
    const Case cases[] = {
        {"two loops", 0, {"a@4", "x0.5@7", "x1@8", "b@12", "a@20", "x0.5@23", "x1@24", "b@28", "done@32"}},
        {"its delay dropped while it waits",
         6,
         {"a@6", "x0.5@7", "x1@8", "b@12", "a@20", "x0.5@23", "x1@24", "b@28", "done@32"}},
    };
    for (const Case& c : cases) {
        t->SetLocalPosition({0.f, 0.f, 0.f});
        std::vector<std::string> calls;
        int frame = 0;
        auto note = [&](const std::string& what) { calls.push_back(what + "@" + std::to_string(frame)); };
        Sequence seq = Sequence(go)
                           .AppendInterval(0.5f)
                           .AppendCallback([&] { note("a"); })
                           .AppendInterval(0.25f)
                           .Append(LocalMoveXTo(*t, 1.f, 0.25f).SetEase(Ease::Linear))
                           .AppendInterval(0.5f)
                           .AppendCallback([&] { note("b"); })
                           .AppendInterval(0.5f)
                           .SetLoops(2)
                           .OnComplete([&] { note("done"); });
        if (c.delayChangeFrame) seq.SetDelay(0.5f);
        // The number is set before the step, so a callback notes the frame in which it fires.
        for (frame = 1; frame <= 40; ++frame) {
            if (frame == c.delayChangeFrame) seq.SetDelay(0.f);
            const float before = t->localPosition().x;
            world.Step(1, 0.125f);
            const float x = t->localPosition().x;
            // Notes a value only on the frame it changes to 0.5 or 1; the return to 0 for the next
            // loop is left out. Exact comparison works because these are binary fractions reached
            // in steps of 1/8 s.
            if (x != before && (x == 0.5f || x == 1.f)) note(x == 1.f ? "x1" : "x0.5");
        }
        EXPECT_EQ(calls, c.expected) << c.name;
        EXPECT_FALSE(seq.IsActive()) << c.name;
    }
}

TEST_F(TweenTest, FadeAndColourOfGraphics) {
    auto* img = go->AddComponent<Image>();
    img->color = {255, 0, 0, 255};
    FadeTo(*img, 0.f, 1.f).SetEase(Ease::Linear);
    world.StepSeconds(0.5f);
    // Half of 255 is 127.5, so either rounding is accepted.
    EXPECT_NEAR(img->color.a, 128, 1);
    world.StepSeconds(0.6f);
    EXPECT_EQ(img->color.a, 0);
    // A fade touches only the alpha; the colour stays as set.
    EXPECT_EQ(img->color.r, 255);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    float a = 0.f, b = 0.f;
    FloatTo([&] { return a; }, [&](float x) { a = x; }, 1.f, 1.f).SetEase(Ease::Linear);
    FloatTo([&] { return b; }, [&](float x) { b = x; }, 1.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    // Game time stands still from here, so only the tween with SetUpdate(true) can advance.
    Time::SetTimeScale(0.f);
    world.StepSeconds(0.5f);
    EXPECT_EQ(a, 0.f);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
}

TEST_F(TweenTest, FromStartsAtTheGivenValue) {
    t->SetLocalScale(1.f);
    // From() turns the tween round: it starts at the given 0 and ends at the scale the object had,
    // 1. The start value is applied at once, before any step, so the object is not seen at its old
    // scale for a frame.
    ScaleTo(*t, 0.f, 1.f).From().SetEase(Ease::Linear);
    EXPECT_EQ(t->localScale().x, 0.f);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(t->localScale().x, 0.5f, 1e-3f);
    world.StepSeconds(0.6f);
    EXPECT_EQ(t->localScale().x, 1.f);
}

TEST_F(TweenTest, JumpLandsAtTheEndAfterItsHops) {
    // Two hops in 1 s take 0.5 s each. At 0.25 s x has covered a quarter of the way (1) and y is
    // at the full height of 2; at 0.5 s the first hop is back on the ground.
    JumpTo(*t, {4.f, 0.f, 0.f}, 2.f, 2, 1.f).SetEase(Ease::Linear);
    world.StepSeconds(0.25f, 0.125f);
    EXPECT_NEAR(t->position().x, 1.f, 1e-3f);
    EXPECT_NEAR(t->position().y, 2.f, 1e-3f); // top of the first hop
    world.StepSeconds(0.25f, 0.125f);
    EXPECT_NEAR(t->position().y, 0.f, 1e-3f);
    // Passes the end with steps that do not stop on it; the landing point must still be exact.
    world.StepSeconds(0.6f, 0.125f);
    EXPECT_EQ(t->position().x, 4.f);
    EXPECT_EQ(t->position().y, 0.f);
}

TEST_F(TweenTest, DelayedCallSurvivesASceneChange) {
    int fired = 0;
    // Not tied to any object, unlike the scale tween below it, which goes with its target when the
    // scene is replaced. The fixture's go and t must not be used after the load.
    Tween d = DelayedCall(1.f, [&] { ++fired; });
    Tween owned = ScaleTo(*t, 2.f, 1.f);
    SceneManager::Register("Next", [](Scene&) {});
    world.Load("Next");
    world.StepSeconds(1.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(owned.IsActive());
    EXPECT_FALSE(d.IsActive());
}

TEST_F(TweenTest, FinishedTweensReuseTheirSlots) {
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 20; ++j)
            Sequence(go).Append(ScaleTo(*t, 2.f, 0.1f)).AppendCallback([] {});
        // Longer than the 0.1 s tweens, so each batch has finished before the next is made.
        world.StepSeconds(0.2f);
    }
    EXPECT_EQ(TweenManager::Instance().activeCount(), 0);
    // Each round makes 20 sequences and 20 tweens, 200 over the five rounds. Staying within 60 is
    // possible only if finished slots are used again.
    EXPECT_LE(TweenManager::Instance().poolCapacity(), 60);
}

} // namespace
} // namespace edgefall
