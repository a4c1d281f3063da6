#pragma once
// The frame loop. One Engine at a time. Step(dt) runs exactly one frame:
//   time advance -> input dispatch -> Start of new components -> Update -> routines waiting a
//   frame / seconds / a condition -> Invoke timers -> tweens -> LateUpdate -> draw (if a
//   renderer) -> end-of-frame routines -> delayed and deferred destroys, scene switch.
// The renderer draws at Screen's resolution and follows its full screen, both from the next frame.
// Headless runs and tests call Step(1/60.f); Run() is the windowed loop (real clock, frames on
// a fixed schedule of the target frame rate; the only place that reads real time).
#include "engine/Math.h"
#include "engine/WindowPrefs.h"
#include "engine/gfx/EventSink.h"

#include <functional>
#include <memory>

namespace edgefall {

namespace gfx {
class Renderer;
}
class SceneRenderer;

class Engine final : public gfx::EventSink {
  public:
    // renderer: null for headless (nothing is drawn). Resets Time, Input and the tweens.
    explicit Engine(gfx::Renderer* renderer = nullptr);
    ~Engine() override; // unloads the scene (OnDestroy runs), kills every tween
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* instance();

    void Step(float dt);
    // Steps until Application::quitRequested() or beforeStep (given each frame's time, run just
    // before the frame) returns false, polling the renderer's window events.
    void Run(const std::function<bool(float dt)>& beforeStep = {});
    // Fixed steps of dt, undrawn, as many as fit in budgetSeconds of real time per displayed
    // frame, then one frame drawn as the scene stands; window events are polled each displayed
    // frame. Until beforeStep (run before each step) returns false or the application quits.
    void RunUndrawn(float dt, double budgetSeconds, const std::function<bool()>& beforeStep);
    // Draws the scene as it stands, without a step (nothing runs, no time passes).
    void Redraw();
    // While held, pointer, key and text events from the window are dropped; focus, minimizing
    // and the window's close still arrive.
    void SetInputHeld(bool held) { m_InputHeld = held; }
    bool inputHeld() const { return m_InputHeld; }
    // While set, no frame stepped is ever looked at or heard (time played at full speed): what a
    // component redoes every frame only to be seen (a follower's place, a tint) may wait for a seen
    // frame, and what is only seen or heard once (a floating number, a sound) need not be made.
    void SetUnseen(bool unseen) { s_Unseen = unseen; }
    static bool unseen() { return s_Unseen; }

    gfx::Renderer* renderer() const { return m_Renderer; }
    Color clearColor{0, 0, 0, 255};

    // EventSink: window events become input, pause and quit.
    void OnPointerDown(gfx::Vec2 canvasPos, int pointerId) override;
    void OnPointerMove(gfx::Vec2 canvasPos, int pointerId) override;
    void OnPointerUp(gfx::Vec2 canvasPos, int pointerId) override;
    void OnWheel(gfx::Vec2 canvasPos, gfx::Vec2 delta) override;
    void OnFocusChanged(bool focused) override;
    void OnMinimizedChanged(bool minimized) override;
    void OnCloseRequested() override;
    void OnKeyDown(gfx::Key key) override;
    void OnKeyUp(gfx::Key key) override;
    void OnTextInput(std::string_view utf8) override;
    void OnTextEditing(std::string_view utf8, int cursor) override;
    void OnFullScreenToggled() override;
    void OnWindowPlaceChanged(const gfx::WindowPlace& place) override;

  private:
    void Draw();
    gfx::Renderer* m_Renderer;
    bool m_InputHeld = false;
    static inline bool s_Unseen = false;
    std::unique_ptr<SceneRenderer> m_SceneRenderer;
    bool m_Focused = true;
    bool m_Minimized = false;
    bool m_FullScreen = false; // as the renderer was last told, or told us
    // Text input as the renderer was last told; unknown at first, as the platform may start it on.
    int m_TextInput = -1;
    gfx::RectF m_TextInputRect;
    WindowPrefs m_WindowPrefs;
};

} // namespace edgefall
