// A game controller through the real window's event loop: SDL's virtual controller is plugged in
// while the window is open, its d-pad and stick move the focus between buttons and A presses.
#include "GfxFixture.h"
#include "support/World.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/FocusNavigator.h"
#include "engine/Image.h"
#include "engine/UIRect.h"
#include "engine/gfx/SdlGamepads.h"
#include "support/VirtualPad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace edgefall::gfx {
namespace {

class GamepadFocusTest : public testing::GfxTest {
  protected:
    void TearDown() override {
        if (m_Joystick) SDL_JoystickClose(m_Joystick);
        if (m_Index >= 0) SDL_JoystickDetachVirtual(m_Index);
        m_World.reset();
        GfxTest::TearDown();
    }
    // The window, a column of four buttons 200 apart (y 340..940) and the navigator.
    bool Open() {
        // The offscreen window never has the focus, and SDL holds back a controller's presses
        // from a program without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SdlRendererOptions o;
        o.assetsRoot = m_Dir.string();
        m_Renderer = CreateSdlRenderer(o);
        if (!m_Renderer) return false;
        m_World = std::make_unique<edgefall::testing::World>(m_Renderer.get());
        GameObject* canvas = m_World->Create("RootUI");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 4; ++i) {
            GameObject* go = m_World->Create("b" + std::to_string(i), &canvas->transform());
            go->AddComponent<UIRect>()->sizeDelta = {300.f, 100.f};
            go->transform().SetLocalPosition({360.f, 340.f + 200.f * float(i), 0.f});
            go->AddComponent<Image>();
            auto* b = go->AddComponent<Button>();
            b->onClick.AddListener([this, i] { clicks.push_back(i); });
            buttons.push_back(b);
        }
        nav = m_World->Add<FocusNavigator>("Focus");
        Frames(2);
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_Renderer->PollEvents(m_World->engine());
            m_World->Step();
        }
    }
    bool Plug() {
        SDL_VirtualJoystickDesc desc = edgefall::testing::VirtualPadDesc();
        m_Index = SDL_JoystickAttachVirtualEx(&desc);
        if (m_Index < 0) return false;
        m_Joystick = SDL_JoystickOpen(m_Index); // to move its sticks and buttons
        Frames(2);
        return m_Joystick != nullptr;
    }
    void Pad(SDL_GameControllerButton b, bool down, int frames = 1) {
        SDL_JoystickSetVirtualButton(m_Joystick, b, down ? 1 : 0);
        Frames(frames);
    }
    void Stick(Sint16 y, int frames = 1) {
        SDL_JoystickSetVirtualAxis(m_Joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
        Frames(frames);
    }
    int Focused() const {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (nav->focused() == buttons[i]) return int(i);
        return -1;
    }

    std::unique_ptr<edgefall::testing::World> m_World;
    std::vector<edgefall::Button*> buttons;
    std::vector<int> clicks;
    FocusNavigator* nav = nullptr;
    int m_Index = -1;
    SDL_Joystick* m_Joystick = nullptr;
};

TEST_F(GamepadFocusTest, APluggedInControllersPadAndStickMoveTheFocusAndAPresses) {
    if (!Open()) GTEST_SKIP() << "no window here";
    if (!Plug()) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
    EXPECT_FALSE(nav->ringShown());

    Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    ASSERT_TRUE(nav->ringShown()); // the first press shows where the focus is
    const int first = Focused();
    ASSERT_GE(first, 0);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    EXPECT_EQ(Focused(), first + 1);

    Pad(SDL_CONTROLLER_BUTTON_A, true, 5);
    EXPECT_TRUE(buttons[size_t(first + 1)]->pressed());
    EXPECT_TRUE(clicks.empty());
    Pad(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(clicks, std::vector<int>{first + 1});

    // The stick: within the dead zone nothing; pushed, one move and, held, repeats to the end;
    // eased back past the release point it lets go.
    Stick(-9000, 5);
    EXPECT_EQ(Focused(), first + 1);
    Stick(-30000);
    EXPECT_EQ(Focused(), first);
    Stick(-30000, 60); // a second held
    EXPECT_EQ(Focused(), 0);
    Stick(-12000, 5); // still held past the release point
    Stick(0);
    Stick(30000);
    Stick(0);
    EXPECT_EQ(Focused(), 1);

    // Pulled out with A held: the press ends with it, nothing stays held.
    Pad(SDL_CONTROLLER_BUTTON_A, true, 2);
    EXPECT_TRUE(buttons[1]->pressed());
    SDL_JoystickClose(m_Joystick);
    m_Joystick = nullptr;
    SDL_JoystickDetachVirtual(m_Index);
    m_Index = -1;
    Frames(2);
    EXPECT_FALSE(buttons[1]->pressed());
    EXPECT_FALSE(Input::GetKey(Key::PadA));
}

} // namespace
} // namespace edgefall::gfx
