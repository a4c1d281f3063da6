#include "engine/Engine.h"

#include "engine/Application.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneRenderer.h"
#include "engine/Scheduler.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/TweenManager.h"
#include "engine/gfx/FramePacer.h"
#include "engine/gfx/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace edgefall {
namespace {
Engine* s_Instance = nullptr;

// exit() with the game still running (a library giving up, as Xlib does on a fatal error) would
// run the static destructors in the order the statics were made: services made on first use go
// before the scene that holds the components using them, whose OnDestroy then runs against freed
// services. Registered after the first frame, this runs ahead of the scene's teardown and leaves
// without any: the log is on disk line by line, and there is nothing safe left to do.
extern "C" void LeaveWithoutTeardown() {
    if (!s_Instance) return;
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

void GuardExitOnce() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    std::atexit(LeaveWithoutTeardown);
}
} // namespace

Engine::Engine(gfx::Renderer* renderer) : m_Renderer(renderer) {
    if (s_Instance) Log::Error("Engine: a second engine was made while one exists");
    s_Instance = this;
    s_Unseen = false;
    Time::Reset();
    Input::Reset();
    detail::Scheduler::Reset();
    detail::Lifecycle::ClearDelayed();
    TweenManager::Instance().KillAll();
    http::Client::Instance().Reset(); // their callbacks belong to the world before this one
    if (m_Renderer) m_SceneRenderer = std::make_unique<SceneRenderer>(*m_Renderer);
    m_FullScreen = Screen::fullScreen(); // the window was opened so
}

Engine::~Engine() {
    m_WindowPrefs.Flush();
    SceneManager::UnloadAll();
    detail::Lifecycle::ClearDelayed();
    detail::Scheduler::Reset();
    TweenManager::Instance().KillAll();
    Input::Reset();
    if (Application::isPaused()) Application::Pause(false);
    s_Unseen = false;
    if (s_Instance == this) s_Instance = nullptr;
}

Engine* Engine::instance() {
    return s_Instance;
}

void Engine::Step(float dt) {
    using detail::Lifecycle;
    using detail::Scheduler;
    SceneManager::SetInFrame(true);
    Time::Advance(dt);
    Input::Dispatch();
    // Answers that came in since the last frame reach their callbacks before anything updates.
    http::Client::Instance().Pump();
    if (Scene* scene = SceneManager::activeScene()) {
        Lifecycle::RunStarts(*scene);
        Lifecycle::RunUpdates(*scene);
    }
    Scheduler::TickRoutines(Scheduler::Phase::AfterUpdate);
    Scheduler::TickInvokes();
    TweenManager::Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime());
    if (Scene* scene = SceneManager::activeScene()) Lifecycle::RunLateUpdates(*scene);
    Draw();
    m_WindowPrefs.Tick(Time::realtimeSinceStartup());
    Scheduler::TickRoutines(Scheduler::Phase::EndOfFrame);
    Lifecycle::ProcessDelayedDestroys();
    Lifecycle::FlushDestroys();
    SceneManager::ProcessEndOfFrame();
    SceneManager::SetInFrame(false);
    GuardExitOnce();
}

void Engine::Draw() {
    if (m_Renderer) {
        m_Renderer->SetResolution(Screen::width(), Screen::height());
        if (Screen::fullScreen() != m_FullScreen) {
            m_FullScreen = Screen::fullScreen();
            m_Renderer->SetFullScreen(m_FullScreen);
        }
        const bool text = Input::textFocus() != nullptr;
        if (int(text) != m_TextInput || (text && Input::textFocusRect() != m_TextInputRect)) {
            m_TextInput = text;
            m_TextInputRect = Input::textFocusRect();
            m_Renderer->SetTextInput(text, m_TextInputRect);
        }
    }
    if (m_SceneRenderer) m_SceneRenderer->Draw(SceneManager::activeScene(), clearColor);
}

void Engine::Redraw() {
    SceneManager::SetInFrame(true);
    Draw();
    SceneManager::SetInFrame(false);
}

void Engine::Run(const std::function<bool(float dt)>& beforeStep) {
    using Clock = gfx::FramePacer::Clock;
    gfx::FramePacer pacer;
    auto last = Clock::now();
    while (!Application::quitRequested()) {
        if (m_Renderer) m_Renderer->PollEvents(*this);
        if (Application::quitRequested()) break;
        const auto frameStart = Clock::now();
        // A stall (debugger, window drag) must not become one giant step.
        const float dt = std::min(std::chrono::duration<float>(frameStart - last).count(), 0.25f);
        last = frameStart;
        if (beforeStep && !beforeStep(dt)) break;
        Step(dt);
        const auto next = pacer.Next(Clock::now(), Application::targetFrameRate());
        if (next > Clock::now()) std::this_thread::sleep_until(next);
    }
}

void Engine::RunUndrawn(float dt, double budgetSeconds, const std::function<bool()>& beforeStep) {
    using Clock = gfx::FramePacer::Clock;
    gfx::FramePacer pacer;
    const auto budget =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budgetSeconds));
    bool more = true;
    while (more && !Application::quitRequested()) {
        if (m_Renderer) m_Renderer->PollEvents(*this);
        if (Application::quitRequested()) break;
        const auto frameEnd = Clock::now() + budget;
        const bool wasSuspended = m_Renderer && m_Renderer->suspended();
        if (m_Renderer) m_Renderer->SetSuspended(true);
        do {
            more = beforeStep();
            if (!more) break;
            Step(dt);
        } while (!Application::quitRequested() && Clock::now() < frameEnd);
        if (m_Renderer) m_Renderer->SetSuspended(wasSuspended);
        Redraw();
        if (!more) break;
        const auto next = pacer.Next(Clock::now(), Application::targetFrameRate());
        if (next > Clock::now()) std::this_thread::sleep_until(next);
    }
}

void Engine::OnPointerDown(gfx::Vec2 p, int id) {
    if (!m_InputHeld) Input::PointerDown(p, id);
}
void Engine::OnPointerMove(gfx::Vec2 p, int id) {
    if (!m_InputHeld) Input::PointerDrag(p, id);
}
void Engine::OnPointerUp(gfx::Vec2 p, int id) {
    if (!m_InputHeld) Input::PointerUp(p, id);
}
void Engine::OnWheel(gfx::Vec2 p, gfx::Vec2 delta) {
    if (!m_InputHeld) Input::Wheel(p, delta);
}

void Engine::OnFocusChanged(bool focused) {
    m_Focused = focused;
    Application::Pause(!m_Focused || m_Minimized);
}

void Engine::OnMinimizedChanged(bool minimized) {
    m_Minimized = minimized;
    Application::Pause(!m_Focused || m_Minimized);
}

void Engine::OnKeyDown(gfx::Key key) {
    if (!m_InputHeld) Input::KeyDown(key);
}

void Engine::OnKeyUp(gfx::Key key) {
    Input::KeyUp(key);
}

void Engine::OnTextInput(std::string_view utf8) {
    if (!m_InputHeld) Input::TextEntered(utf8);
}

void Engine::OnTextEditing(std::string_view utf8, int cursor) {
    if (!m_InputHeld) Input::TextComposition(utf8, cursor);
}

void Engine::OnFullScreenToggled() {
    Screen::SetFullScreen(!Screen::fullScreen());
}

void Engine::OnWindowPlaceChanged(const gfx::WindowPlace& place) {
    // The window may change full screen by itself (the window manager's own keys): Screen follows,
    // and is not pushed back. A change asked for and not yet made stands: the report may be of the
    // state before it.
    const bool asked = Screen::fullScreen() != m_FullScreen;
    if (!asked && place.fullScreen != m_FullScreen) {
        m_FullScreen = place.fullScreen;
        Screen::SetFullScreen(place.fullScreen);
    }
    m_WindowPrefs.Changed(place, Time::realtimeSinceStartup());
}

void Engine::OnCloseRequested() {
    m_WindowPrefs.Flush();
    Application::Quit();
}

} // namespace edgefall
