// One offscreen frame of a busy screen: ~60 images and 50 short texts on the software renderer.
// A steady frame draws what the last one drew: no text is rendered again and nothing allocated.
#include "AllocCounter.h"

#include "engine/gfx/SdlRenderer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace edgefall::gfx;

// Writes six icons and a background for the renderer to load. Files left by an earlier run are
// overwritten, and each stream is a temporary that closes at the end of its statement, so
// everything is on disk when the path is returned.
std::filesystem::path MakeAssets() {
    const auto dir = std::filesystem::temp_directory_path() / "edgefall_bench_render";
    std::filesystem::create_directories(dir / "ui");
    const char* fills[] = {"#d04040", "#40a0d0", "#e0c040", "#60c060", "#a060c0", "#808080"};
    for (int i = 0; i < 6; ++i) {
        // The icons differ only in the lower colour of their gradient, which makes six separate
        // images of equal drawing cost.
        std::ofstream(dir / "ui" / ("icon_" + std::to_string(i) + ".svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
               "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" "
               "stop-color=\"#fff\"/>"
               "<stop offset=\"1\" stop-color=\""
            << fills[i]
            << "\"/></linearGradient></defs><rect x=\"4\" y=\"4\" width=\"56\" height=\"56\" rx=\"10\" "
               "fill=\"url(#g)\"/>"
               "<circle cx=\"32\" cy=\"32\" r=\"14\" fill=\"#222\" opacity=\"0.6\"/></svg>";
    }
    std::ofstream(dir / "ui" / "bg.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"1280\"><rect width=\"720\" "
           "height=\"1280\" fill=\"#203040\"/></svg>";
    return dir;
}

void BM_RenderFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto dir = MakeAssets();
    SdlRendererOptions options;
    options.assetsRoot = dir.string();
    options.offscreen = true;
    auto r = CreateSdlRenderer(options);
    if (!r) {
        state.SkipWithError("no renderer");
        return;
    }
    const std::string texts[] = {"Lv. 12", "<color=#ffd700>1.2K</color>", "공격력 +15%", "Stage 3-7",
                                 "골드 획득"};
    std::string labels[50];
    // Even entries get a trailing space, so the five texts become ten different strings: label 0
    // is "Lv. 12 " and label 5 is "Lv. 12".
    for (int i = 0; i < 50; ++i)
        labels[i] = texts[i % 5] + (i % 2 ? "" : " ");
    TextStyle style;
    style.size = 28.f;
    TextStyle outlined = style;
    outlined.outlineWidth = 2.f;
    const std::string keys[] = {"ui/icon_0", "ui/icon_1", "ui/icon_2", "ui/icon_3", "ui/icon_4", "ui/icon_5"};

    // Every call issues the same draws with the same arguments, which is what lets a warm frame
    // reuse earlier work. The strings are built outside, so making them is not counted.
    auto frame = [&] {
        r->BeginFrame({0, 0, 0, 255});
        r->DrawImage("ui/bg", {0.f, 0.f, 720.f, 1280.f});
        // Eight columns, 88 apart: i = 58 lands in column 2, row 7, at x 184, y 1090. Icon and
        // last argument repeat together every 12 images.
        for (int i = 0; i < 59; ++i) {
            const float x = float(i % 8) * 88.f + 8.f, y = float(i / 8) * 150.f + 40.f;
            r->DrawImage(keys[i % 6], {x, y, 80.f, 80.f}, float(i % 4) * 15.f);
        }
        // Five columns of 144 fill the 720 width. Every third label is outlined, so the 50 draws
        // cover 20 different pairs of string and style.
        for (int i = 0; i < 50; ++i) {
            const float x = float(i % 5) * 144.f, y = float(i / 5) * 120.f + 100.f;
            r->DrawText(labels[i], i % 3 ? style : outlined, {x, y, 144.f, 40.f});
        }
        r->EndFrame();
    };
    for (int i = 0; i < 3; ++i)
        frame(); // warm the caches and buffers: steady play draws what it drew last frame
    // Clears what the warm-up frames added, so textRenders below counts the timed frames alone.
    r->ResetStats();
    // Counted inside the frames only: the benchmark's own loop allocates now and then.
    uint64_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const uint64_t before = edgefall::bench::AllocationCount();
        frame();
        allocs += edgefall::bench::AllocationCount() - before;
        ++frames;
    }
    // A total for the whole run, not a rate: one text rendered again in each of 200 frames would
    // read 200.
    state.counters["textRendersAfterWarmUp"] = double(r->stats().textRenders);
    state.counters["allocsPerFrame"] = frames ? double(allocs) / double(frames) : 0.0;
    // The renderer goes before the folder it was given as its assets root.
    r.reset();
    std::filesystem::remove_all(dir);
}
// The whole function runs again for each repetition, with new assets and a new renderer, and only
// aggregates such as the mean and median are printed.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
