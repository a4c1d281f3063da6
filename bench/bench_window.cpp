// A window without a GPU. The scale alone: the 720 x 1280 canvas into the window's surface, as
// the window showed it before the frame was drawn in place at the window's size. And the game
// played in such a window, as `--autoplay 8 --seed 1` plays it but at fixed 1/60 s steps on SDL's
// offscreen video driver (no display server): the CPU time of one frame, everything included but
// the hand-over to the display. Back to back, and paced as the window paces them (a pause of
// about a frame after each, so every frame starts with the caches cold and the core slowed
// down, which here costs twice and more). At 60 frames a second the CPU seconds per second of
// play are the frame time in ms times 0.06.
#include "AutoplayRun.h"
#include "WindowedGame.h"

#include "engine/Resources.h"
#include "engine/gfx/SdlRenderer.h"
#include "engine/gfx/SoftBlit.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

using namespace edgefall;
using namespace edgefall::gfx;

void BM_WindowScale(benchmark::State& state) {
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, CANVAS_WIDTH, CANVAS_HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    const int w = int(state.range(0)), h = int(state.range(1));
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    auto* px = static_cast<Uint32*>(canvas->pixels);
    for (int i = 0; i < CANVAS_WIDTH * CANVAS_HEIGHT; ++i)
        px[i] = 0xff000000u | Uint32(i * 2654435761u);
    SoftScaler scaler;
    for (auto _ : state) {
        scaler.Scale(canvas, window, {0, 0, w, h});
        benchmark::DoNotOptimize(window->pixels);
    }
    SDL_FreeSurface(window);
    SDL_FreeSurface(canvas);
}
BENCHMARK(BM_WindowScale)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

// Warmed by the first seconds of play (the splash, the first stage, every cache filled), then
// timed frame by frame over the next ones; the run starts over when the stretch is used up, so
// every repetition times the same frames. Arguments: window width, height, paced.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_WindowPlay(benchmark::State& state) {
    const bool paced = state.range(2) != 0;
    constexpr int WARM_FRAMES = 5 * 60, TIMED_FRAMES = 20 * 60;
    auto renderer = bench::SoftwareWindow(int(state.range(0)), int(state.range(1)));
    if (!renderer) {
        state.SkipWithError("no software window");
        return;
    }
    {
        bench::WindowedGame game(*renderer, std::filesystem::temp_directory_path() / "edgefall_bench_window",
                                 WARM_FRAMES);
        game.Start();
        for (auto _ : state) {
            if (game.frame() >= WARM_FRAMES + TIMED_FRAMES) game.Start(); // untimed: only Play() is
            const double before = ThreadCpuSeconds();
            game.Play();
            state.SetIterationTime(ThreadCpuSeconds() - before);
            if (paced) std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }
    state.counters["cpuSecondsPerSecond"] = benchmark::Counter(
        double(state.iterations()) / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    renderer.reset();
    Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_WindowPlay)
    ->ArgNames({"w", "h", "paced"})
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({720, 1280, 1})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(5.0);

} // namespace
