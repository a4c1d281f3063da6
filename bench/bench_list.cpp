// A list of 100 rows scrolled every frame by drags and flings, through the real input path (the
// press taken over from a row's button), headless and drawn on the offscreen canvas. Once the
// rows exist, steady scrolling builds nothing: allocsPerFrame should read 0.
#include "AllocCounter.h"

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/ListSource.h"
#include "engine/ListView.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectMask.h"
#include "engine/SceneManager.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "engine/gfx/SdlRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace edgefall;

constexpr float STEP = 1.f / 60.f;
// Labels from a small set, so a drawn frame's text rasters are warm like a real list's.
const char* const LABELS[] = {"Critical", "Touch damage", "Extra gold", "Axe grade", "Fast attack"};
int64_t g_Binds = 0; // rows bound: shows the scrolling really brings rows in

// The row template, the source and the scene builder are handed out by address, so the object has
// to stay where it was built for as long as its engine runs.
class ListScene {
  public:
    explicit ListScene(gfx::Renderer* renderer) {
        m_Dir = std::filesystem::temp_directory_path() / "edgefall_bench_list";
        std::filesystem::remove_all(m_Dir);
        Application::SetPersistentDataPath(m_Dir.string());
        PlayerPrefs::Unload();
        Log::SetConsoleEnabled(false);
        m_Engine = std::make_unique<Engine>(renderer);
        // Build fills in m_List while the scene loads or takes its first step, so list() may be
        // dereferenced once the constructor has returned, but not before.
        SceneManager::Register("List", [this](Scene&) { Build(); });
        SceneManager::LoadScene("List");
        m_Engine->Step(STEP);
    }
    ~ListScene() {
        // Members are destroyed in reverse order, which would drop m_Row and m_Items while the
        // engine's list still points at them. Resetting the engine here takes the scene down
        // first.
        m_Engine.reset();
        std::filesystem::remove_all(m_Dir);
    }

    // One frame of a gesture that never ends: drag up 8 frames, fling 40, drag down, fling back.
    void Frame() {
        // One cycle is two strokes of 48 frames. In each, t 0 presses, t 1 to 8 drag, t 9
        // releases, and t 10 to 47 send no input, so the list coasts. The upward stroke runs from
        // y 900 to 900 - 60 * 8 = 420 and the downward one from 420 back to 900, so a full cycle
        // leaves the finger where it began.
        const int phase = m_Frame % 96;
        const bool up = phase < 48;
        const int t = phase % 48;
        const float x = 360.f, from = up ? 900.f : 420.f, dy = up ? -60.f : 60.f;
        if (t == 0) Input::PointerDown({x, from});
        if (t >= 1 && t <= 8) Input::PointerDrag({x, from + dy * float(t)});
        // The release repeats the position of the last drag, so it adds no movement of its own.
        if (t == 9) Input::PointerUp({x, from + dy * 8.f});
        m_Engine->Step(STEP);
        ++m_Frame;
    }
    ListView& list() { return *m_List; }

  private:
    void Build() {
        GameObject* canvas = GameObject::Create("RootUI");
        canvas->AddComponent<Canvas>();
        GameObject* view = GameObject::Create("Viewport", &canvas->transform());
        view->AddComponent<UIRect>()->SetSize({700.f, 900.f});
        view->transform().SetLocalPosition({360.f, 700.f, 0.f});
        view->AddComponent<RectMask>();
        view->AddComponent<Image>()->color = {30, 30, 40, 255};
        GameObject* content = GameObject::Create("Content", &view->transform());
        auto* rect = content->AddComponent<UIRect>();
        // The anchors span the full width of the viewport at y 0, and with a zero sizeDelta the
        // content is exactly that wide and starts with no height. The pivot at y 0 keeps that edge
        // in place when the height changes.
        rect->SetAnchors({0.f, 0.f}, {1.f, 0.f});
        rect->pivot = {0.5f, 0.f};
        rect->sizeDelta = {0.f, 0.f};
        auto* scroll = view->AddComponent<ScrollView>();
        scroll->content = &content->transform();
        m_List = view->AddComponent<ListView>();
        m_List->rowTemplate = &m_Row;
        // The text follows from the index alone, so row 7 shows LABELS[2], "Extra gold". The Text
        // lookup isn't checked, so the row prefab has to keep a child with one.
        m_List->onBind = [](GameObject& row, size_t index) {
            ++g_Binds;
            row.GetComponentInChildren<Text>()->text = LABELS[index % 5];
        };
        // Only the number of items matters: onBind never reads their values. The source is set
        // last, when the template and the binder are already in place.
        m_Items.Assign(std::vector<int>(100, 0));
        m_List->SetSource(&m_Items);
    }

    std::filesystem::path m_Dir;
    std::unique_ptr<Engine> m_Engine;
    ObservableList<int> m_Items;
    ListView* m_List = nullptr;
    int m_Frame = 0;
    // The listener does nothing, but the Button gives each press a target that the scroll has to
    // take over.
    Prefab m_Row{"Row", [](GameObject& go) {
                     go.AddComponent<UIRect>();
                     go.AddComponent<Image>()->color = {70, 60, 50, 255};
                     go.AddComponent<Button>()->onClick.AddListener([] {});
                     GameObject* label = GameObject::Create("Title", &go.transform());
                     label->AddComponent<UIRect>()->SetSize({500.f, 60.f});
                     label->AddComponent<Text>()->fontSize = 32;
                 }};
};

// A null renderer runs the same scene headless, so both benchmarks share the gesture and the
// counters.
void Run(benchmark::State& state, gfx::Renderer* renderer) {
    ListScene scene(renderer);
    // Four whole cycles, 384 frames, so the timed loop also starts at phase 0 with a fresh press.
    for (int i = 0; i < 96 * 4; ++i)
        scene.Frame(); // every row made, every buffer grown, every label drawn once
    uint64_t allocs = 0;
    int64_t frames = 0;
    // g_Binds is never reset and the benchmark library may call this function several times, so
    // only the difference belongs to this run.
    const int64_t bindsBefore = g_Binds;
    for (auto _ : state) {
        // The count is read right around the frame, which keeps allocations by the benchmark loop
        // itself out of the sum.
        const uint64_t before = bench::AllocationCount();
        scene.Frame();
        allocs += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocsPerFrame"] = frames ? double(allocs) / double(frames) : 0.0;
    state.counters["rowObjects"] = double(scene.list().rowObjectCount());
    state.counters["bindsPerFrame"] = frames ? double(g_Binds - bindsBefore) / double(frames) : 0.0;
}

void BM_ListScrollHeadless(benchmark::State& state) {
    Run(state, nullptr);
}
BENCHMARK(BM_ListScrollHeadless)->Unit(benchmark::kMicrosecond);

void BM_ListScrollDrawn(benchmark::State& state) {
    // The final 0 keeps a driver already set in the environment. This has to come before the
    // renderer is created, because SDL picks its video driver when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    gfx::SdlRendererOptions options;
    options.offscreen = true;
    auto renderer = gfx::CreateSdlRenderer(options);
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    // The scene lives inside Run, so its engine is gone before the renderer it draws with is
    // released.
    Run(state, renderer.get());
}
BENCHMARK(BM_ListScrollDrawn)->Unit(benchmark::kMicrosecond);

} // namespace
