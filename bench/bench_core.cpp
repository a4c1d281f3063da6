// Core services on the hot paths: a broadcast per hit, the abbreviation per redraw, parsing.
#include "AllocCounter.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/IntegerUtil.h"
#include "support/CountingNew.h" // installs the counter for the whole bench executable

#include <benchmark/benchmark.h>

namespace {
// The bench executable counts every allocation from its start.
[[maybe_unused]] const bool g_CountFromStart = (g_Counting = true);
} // namespace

namespace {

using namespace edgefall;

void BM_BroadcastToThreeListeners(benchmark::State& state) {
    auto& bus = EventManager::Instance();
    int a = 0, b = 0, c = 0;
    long hits = 0;
    auto count = [&hits](std::string_view, const void*, const EventParam& p) {
        if (p.AsBig()) ++hits;
    };
    bus.Listen(EventId::ADD_GOLD, &a, count);
    bus.Listen(EventId::ADD_GOLD, &b, count);
    bus.Listen(EventId::ADD_GOLD, &c, count);
    const EventParam gold(BigInteger(1234567));
    bus.Broadcast(EventId::ADD_GOLD, gold);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        bus.Broadcast(EventId::ADD_GOLD, gold);
    state.counters["allocsPerBroadcast"] =
        double(bench::AllocationCount() - before) / double(std::max<int64_t>(1, state.iterations()));
    benchmark::DoNotOptimize(hits);
    bus.UnlistenAll(&a);
    bus.UnlistenAll(&b);
    bus.UnlistenAll(&c);
}
BENCHMARK(BM_BroadcastToThreeListeners);

void BM_AbbreviateThirtyDigits(benchmark::State& state) {
    const BigInteger v = *BigInteger::TryParse("123456789012345678901234567890");
    for (auto _ : state)
        benchmark::DoNotOptimize(IntegerUtil::ConvertToAbbreviation(v));
}
BENCHMARK(BM_AbbreviateThirtyDigits);

void BM_AbbreviateSmall(benchmark::State& state) {
    const BigInteger v = 1234567;
    for (auto _ : state)
        benchmark::DoNotOptimize(IntegerUtil::ConvertToAbbreviation(v));
}
BENCHMARK(BM_AbbreviateSmall);

// A gold total (big integer, digits cut) and a gauge value (double, rounded) in each notation:
// 0 letters, 1 scientific, 2 engineering, 3 Korean.
void BM_AbbreviateInNotation(benchmark::State& state) {
    const NumberNotation n = Notation::ALL[size_t(state.range(0))];
    const BigInteger gold = *BigInteger::TryParse("123456789012345678901234567890");
    const double health = 9.87654321e44;
    for (auto _ : state) {
        benchmark::DoNotOptimize(IntegerUtil::ConvertToAbbreviation(gold, n));
        benchmark::DoNotOptimize(IntegerUtil::ConvertToAbbreviation(health, n));
    }
}
BENCHMARK(BM_AbbreviateInNotation)->DenseRange(0, 3);

void BM_ParseThirtyDigits(benchmark::State& state) {
    const std::string text = "123456789012345678901234567890";
    for (auto _ : state)
        benchmark::DoNotOptimize(IntegerUtil::Parse(text));
}
BENCHMARK(BM_ParseThirtyDigits);

} // namespace
