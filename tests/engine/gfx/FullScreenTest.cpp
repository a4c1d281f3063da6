// Full screen from the keys and from Screen, and the window's place kept in the settings, on a
// real SDL window (the offscreen video driver).
#include "GfxFixture.h"
#include "support/World.h"

#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/WindowPrefs.h"

#include <SDL.h>

namespace edgefall::gfx {
namespace {

class FullScreenTest : public testing::GfxTest {
  protected:
    void SetUp() override {
        GfxTest::SetUp();
        Screen::Reset();
        SdlRendererOptions o;
        o.assetsRoot = m_Dir.string();
        o.windowWidth = 360;
        o.windowHeight = 640;
        m_Renderer = CreateSdlRenderer(o);
        ASSERT_TRUE(m_Renderer);
        for (Uint32 id = 1; id < 64 && !m_Window; ++id)
            m_Window = SDL_GetWindowFromID(id);
        ASSERT_TRUE(m_Window);
        m_World = std::make_unique<edgefall::testing::World>(m_Renderer.get());
    }
    void TearDown() override {
        m_World.reset();
        Screen::Reset();
        GfxTest::TearDown();
    }
    void Press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(m_Window);
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    // One frame of the window's loop: events, then the frame.
    void Frame() {
        m_Renderer->PollEvents(m_World->engine());
        m_World->Step();
    }
    bool WindowFullScreen() const { return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN) != 0; }

    SDL_Window* m_Window = nullptr;
    std::unique_ptr<edgefall::testing::World> m_World;
};

TEST_F(FullScreenTest, F11AndAltEnterToggleFullScreenAndScreenFollows) {
    EXPECT_STREQ(SDL_GetWindowTitle(m_Window), "Edgefall");
    Frame();
    ASSERT_FALSE(WindowFullScreen());

    Press(SDLK_F11);
    Frame();
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_TRUE(WindowFullScreen());
    EXPECT_TRUE(Input::GetKeyDown(Key::F11)) << "the game still sees F11 (and ignores it)";

    Press(SDLK_RETURN, KMOD_LALT);
    Frame();
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_FALSE(WindowFullScreen());
    EXPECT_FALSE(Input::GetKeyDown(Key::Enter)) << "the Enter of Alt+Enter is the shortcut's";

    Press(SDLK_RETURN);
    Frame();
    EXPECT_FALSE(Screen::fullScreen()) << "Enter alone is the game's";
    EXPECT_TRUE(Input::GetKeyDown(Key::Enter));

    Screen::SetFullScreen(true); // as a settings screen would
    Frame();
    EXPECT_TRUE(WindowFullScreen());
    Screen::SetFullScreen(false);
    Frame();
    EXPECT_FALSE(WindowFullScreen());
}

// Full screen leaves the windowed size to come back to; the settings keep both, written once the
// second is up and at the close.
TEST_F(FullScreenTest, WindowPlaceIsKeptInTheSettings) {
    SDL_SetWindowSize(m_Window, 400, 700);
    SDL_SetWindowPosition(m_Window, 30, 20);
    Frame();
    m_World->Step(60);
    auto stored = WindowPrefs::Load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->width, 400);
    EXPECT_EQ(stored->height, 700);
    EXPECT_EQ(stored->x, 30);
    EXPECT_EQ(stored->y, 20);
    EXPECT_FALSE(stored->fullScreen);

    Press(SDLK_F11);
    Frame();
    Frame(); // the window's own events about its new size
    m_World->engine().OnCloseRequested();
    stored = WindowPrefs::Load();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->fullScreen);
    EXPECT_EQ(stored->width, 400) << "the windowed size, not the display's";
    EXPECT_EQ(stored->height, 700);
}

// Some window systems (this driver, X without a window manager) leave full screen at the
// display's size: the window is given back its own, and that is what is kept.
TEST_F(FullScreenTest, LeavingFullScreenBringsBackTheWindowedPlace) {
    SDL_SetWindowSize(m_Window, 400, 700);
    SDL_SetWindowPosition(m_Window, 30, 20);
    Frame();
    for (int i = 0; i < 2; ++i) {
        Press(SDLK_F11);
        Frame();
        Frame();
        ASSERT_EQ(WindowFullScreen(), i == 0);
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(m_Window, &x, &y);
    SDL_GetWindowSize(m_Window, &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 700);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 20);
    m_World->engine().OnCloseRequested();
    const auto stored = WindowPrefs::Load();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->fullScreen);
    EXPECT_EQ(stored->width, 400);
    EXPECT_EQ(stored->height, 700);
    EXPECT_EQ(stored->x, 30);
    EXPECT_EQ(stored->y, 20);
}

// What is stored opens the next window: place, size and full screen; a window opened full screen
// leaves it for the remembered size.
TEST_F(FullScreenTest, RememberedWindowOpensAsItWasClosed) {
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "windowed");
        m_World.reset();
        m_Renderer.reset();
        m_Window = nullptr;
        SdlRendererOptions o;
        o.assetsRoot = m_Dir.string();
        o.place = WindowPlace{40, 30, 300, 500, true, fullScreen};
        m_Renderer = CreateSdlRenderer(o);
        ASSERT_TRUE(m_Renderer);
        for (Uint32 id = 1; id < 256 && !m_Window; ++id)
            m_Window = SDL_GetWindowFromID(id);
        ASSERT_TRUE(m_Window);
        EXPECT_EQ(WindowFullScreen(), fullScreen);
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(m_Window, &x, &y);
        EXPECT_EQ(x, fullScreen ? 0 : 40);
        EXPECT_EQ(y, fullScreen ? 0 : 30);
        if (fullScreen) {
            m_Renderer->SetFullScreen(false);
            ASSERT_FALSE(WindowFullScreen());
        }
        SDL_GetWindowSize(m_Window, &w, &h);
        EXPECT_EQ(w, 300);
        EXPECT_EQ(h, 500);
    }
}

} // namespace
} // namespace edgefall::gfx
