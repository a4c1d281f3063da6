/*
 * The tests drive the process-wide event bus with plain integer addresses as listeners and compare
 * the recorded order of calls. Broadcasts are synchronous, so the record is complete as soon as
 * the outermost one returns. Much of the file is about callbacks that broadcast, register or
 * unregister while a broadcast is running. Since the bus outlives each test, the fixture resets it
 * before and after, which also drops callbacks that refer to the finished fixture.
 */
#include "core/EventManager.h"
#include "core/EventIds.h"
#include "engine/Log.h"
#define EDGEFALL_ALLOCATION_COUNTER_READ_ONLY // installed by AllocationCounterTest.cpp
#include "support/CountingNew.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace edgefall;

namespace {

class EventBus : public ::testing::Test {
  protected:
    void SetUp() override { bus.ResetForTests(); }
    void TearDown() override { bus.ResetForTests(); }
    EventManager& bus = EventManager::Instance();
    int a = 0, b = 0, c = 0; // listener identities
    std::vector<std::string> calls;
    // The tag is copied into the callback but the fixture is held by pointer, so the callback must
    // not outlive the fixture.
    EventReceived Record(std::string tag) {
        return [this, tag](std::string_view id, const void*, const EventParam&) {
            calls.push_back(tag + ":" + std::string(id));
        };
    }
};

TEST_F(EventBus, UnlistenOfAnUnknownIdWarnsAndChangesNothing) {
    Log::Capture cap;
    bus.Unlisten("X", &a);
    EXPECT_TRUE(cap.Contains(Log::Level::Warning, "EventManager doesn't have a key X"));
    EXPECT_FALSE(bus.HasKey("X"));
    EXPECT_TRUE(bus.IdsOf(&a).empty());
}

TEST_F(EventBus, SecondListenOfTheSameListenerKeepsTheFirstCallback) {
    bus.Listen("X", &a, Record("f"));
    bus.Listen("X", &a, Record("g"));
    bus.Broadcast("X");
    EXPECT_EQ(calls, std::vector<std::string>{"f:X"});
    EXPECT_EQ(bus.IdsOf(&a), std::vector<std::string>{"X"});
}

TEST_F(EventBus, UnlistenAllSilencesEveryIdAndKeepsTheIdsKnown) {
    bus.Listen("X", &a, Record("f"));
    bus.Listen("Y", &a, Record("f"));
    bus.Listen("Y", &b, Record("b"));
    bus.UnlistenAll(&a);
    bus.Broadcast("X");
    bus.Broadcast("Y");
    EXPECT_EQ(calls, std::vector<std::string>{"b:Y"});
    Log::Capture cap;
    // "X" has no listeners left and b never listened to it, yet no warning comes: the warning is
    // for ids the bus has never seen.
    bus.Unlisten("X", &b);
    EXPECT_EQ(cap.Count(Log::Level::Warning), 0u);
    EXPECT_TRUE(bus.IdsOf(&a).empty());
}

TEST_F(EventBus, TargetedBroadcastCallsOnlyThatListener) {
    bus.Listen("X", &a, Record("a"));
    bus.Listen("X", &c, Record("c"));
    // b is not registered for "X", so naming it as target reaches nobody rather than falling back
    // to the others.
    bus.Broadcast("X", {}, &b);
    EXPECT_TRUE(calls.empty());
    bus.Broadcast("X", {}, &c);
    EXPECT_EQ(calls, std::vector<std::string>{"c:X"});
}

TEST_F(EventBus, ListenerGetsItsIdentityAndTheParameter) {
    const void* seen = nullptr;
    BigInteger got;
    bus.Listen(EventId::ADD_GOLD, &a, [&](std::string_view, const void* who, const EventParam& p) {
        seen = who;
        if (auto v = p.AsBig()) got = *v;
        // A big integer is not converted: asking for it as an int gives nothing.
        EXPECT_FALSE(p.AsInt());
    });
    bus.Broadcast(EventId::ADD_GOLD, EventParam(BigInteger(42)));
    EXPECT_EQ(seen, &a);
    EXPECT_EQ(got, 42);
}

TEST_F(EventBus, NestedBroadcastCompletesBeforeTheOuterGoesOn) {
    bus.Listen("OUTER", &a, [&](std::string_view, const void*, const EventParam&) {
        calls.push_back("a:OUTER");
        bus.Broadcast("INNER");
    });
    bus.Listen("OUTER", &b, Record("b"));
    bus.Listen("INNER", &c, Record("c"));
    bus.Broadcast("OUTER");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:OUTER", "c:INNER", "b:OUTER"}));
}

TEST_F(EventBus, RegistrationsDuringABroadcastApplyToTheNextOne) {
    // a registers c while "X" is being sent; c is heard only from the next broadcast.
    bus.Listen("X", &a, [&](std::string_view, const void*, const EventParam&) {
        calls.push_back("a:X");
        // The second broadcast runs this line again. As c is then already registered, the repeat
        // is ignored and c is still called once.
        bus.Listen("X", &c, Record("c"));
    });
    bus.Broadcast("X");
    EXPECT_EQ(calls, std::vector<std::string>{"a:X"});
    calls.clear();
    bus.Broadcast("X");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:X", "c:X"}));
}

TEST_F(EventBus, ListenerRemovedDuringABroadcastIsNotCalledAndMayRemoveItself) {
    bus.Listen("X", &a, [&](std::string_view, const void*, const EventParam&) {
        calls.push_back("a:X");
        bus.UnlistenAll(&a); // removes itself while running
        // The callback goes on using its captures after removing its own registration, so the bus
        // must keep a running callback alive until it returns.
        bus.Unlisten("X", &b);
    });
    bus.Listen("X", &b, Record("b"));
    bus.Listen("X", &c, Record("c"));
    bus.Broadcast("X");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:X", "c:X"}));
    calls.clear();
    bus.Broadcast("X");
    EXPECT_EQ(calls, std::vector<std::string>{"c:X"});
}

TEST_F(EventBus, BroadcastMakesNoHeapAllocation) {
    int hits = 0;
    auto count = [&](std::string_view, const void*, const EventParam&) { ++hits; };
    bus.Listen(EventId::ADD_GOLD, &a, count);
    bus.Listen(EventId::ADD_GOLD, &b, count);
    bus.Listen(EventId::ADD_GOLD, &c, [&](std::string_view, const void*, const EventParam&) {
        bus.Broadcast(EventId::ADD_EXP, EventParam(int32_t(3))); // nested, too
    });
    bus.Listen(EventId::ADD_EXP, &a, count);
    // Built outside the counted stretch, so that only the cost of sending is measured.
    const EventParam gold(BigInteger(1234567));
    bus.Broadcast(EventId::ADD_GOLD, gold); // warms the per-depth buffers
    const uint64_t before = edgefall::testing::AllocationCount();
    g_Counting = true;
    for (int i = 0; i < 100; ++i) {
        bus.Broadcast(EventId::ADD_GOLD, gold);
        bus.Broadcast(EventId::FEEL_FEVER_GAUGE); // nobody listens
    }
    g_Counting = false;
    EXPECT_EQ(edgefall::testing::AllocationCount() - before, 0u);
    // Each gold broadcast adds 3: a and b count it, and c sends exp, which a counts. With the
    // warm-up there are 101 of them, so 303.
    EXPECT_EQ(hits, 303);
}

} // namespace
