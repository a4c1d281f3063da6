// The window without a GPU shows the 720 x 1280 canvas scaled into its surface every frame: the
// scale alone, into the default 540 x 960 window and a 1080 x 1920 one.
#include "engine/gfx/SoftBlit.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace {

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

} // namespace
