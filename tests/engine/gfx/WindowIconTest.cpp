// The window's icon: the game's icon art, else the logo, fitted into a square with its shape kept.
#include "engine/gfx/WindowIcon.h"
#include "GfxFixture.h"

#include <SDL.h>

namespace edgefall::gfx {
namespace {

Uint32 Pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
}

class WindowIconTest : public testing::GfxTest {};

TEST_F(WindowIconTest, IconArtIsPreferredAndTheLogoFittedWhenItIsMissing) {
    EXPECT_EQ(MakeWindowIcon(m_Dir.string()), nullptr) << "no art at all: no icon, the window opens";

    Write("ui/logo.svg", testing::SolidSvg("#00ff00", 200, 100)); // wide: bands above and below
    SDL_Surface* logo = MakeWindowIcon(m_Dir.string());
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->w, WINDOW_ICON_SIZE);
    EXPECT_EQ(logo->h, WINDOW_ICON_SIZE);
    EXPECT_EQ(Pixel(logo, 32, 32), 0xff00ff00u);
    EXPECT_EQ(Pixel(logo, 32, 2) >> 24, 0u) << "transparent above the wide logo";
    SDL_FreeSurface(logo);

    Write("icon/edgefall.svg", testing::SolidSvg("#ff0000", 48, 48));
    SDL_Surface* icon = MakeWindowIcon(m_Dir.string());
    ASSERT_TRUE(icon);
    EXPECT_EQ(Pixel(icon, 32, 32), 0xffff0000u);
    EXPECT_EQ(Pixel(icon, 1, 1), 0xffff0000u) << "square art fills the square";
    SDL_FreeSurface(icon);
}

} // namespace
} // namespace edgefall::gfx
