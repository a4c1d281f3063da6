/*
 * Gives each graphics test its own folder of generated SVG pictures, a renderer that loads from it
 * and a way to check the pixels it drew. SetUp makes the folder, Make or a subclass's own opener
 * fills m_Renderer, the test draws, and Shot saves a PNG that Frame decodes for At and Near. A
 * subclass that overrides TearDown has to call this one too, or the folder stays behind.
 */
#pragma once
// An offscreen SDL renderer over a temporary assets folder, and reading the saved frame back.
#include "engine/gfx/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace edgefall::gfx::testing {

inline std::string SolidSvg(const char* fill, int w = 100, int h = 100) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
           "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"" + fill + "\"/></svg>";
}

class Frame {
  public:
    explicit Frame(const std::string& png) {
        SDL_Surface* loaded = IMG_Load(png.c_str());
        if (loaded) {
            // One fixed pixel format, whatever the PNG held, lets At unpack with constant shifts.
            // If loading fails the surface stays null and ok() is false.
            m_Surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Frame() {
        if (m_Surface) SDL_FreeSurface(m_Surface);
    }
    bool ok() const { return m_Surface != nullptr; }
    int w() const { return m_Surface ? m_Surface->w : 0; }
    int h() const { return m_Surface ? m_Surface->h : 0; }
    Color At(int x, int y) const {
        // A picture that could not be read fails its test where it was taken, not here.
        if (!m_Surface || x < 0 || y < 0 || x >= m_Surface->w || y >= m_Surface->h) return {};
        // The pitch is the row length in bytes and may include padding, so rows are stepped in
        // bytes before the cast to 32-bit pixels.
        const auto* row = static_cast<const std::uint8_t*>(m_Surface->pixels) + y * m_Surface->pitch;
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        // ARGB8888 has alpha in the top byte: 0xFFFF0000 becomes {255, 0, 0, 255}.
        return {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24)};
    }

  private:
    SDL_Surface* m_Surface = nullptr;
};

// Compares each colour channel by itself and ignores alpha. The tolerance is inclusive: against
// 255, a 249 passes and a 248 fails.
inline ::testing::AssertionResult Near(Color got, Color want, int tolerance = 6) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want (" << int(want.r)
           << "," << int(want.g) << "," << int(want.b) << ")";
}

class GfxTest : public ::testing::Test {
  protected:
    static constexpr Color BG{20, 20, 40, 255};

    void SetUp() override {
        // The final 0 keeps a video driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test processes running side by side out of each other's folders.
        m_Dir = std::filesystem::path(::testing::TempDir()) /
                (std::string("edgefall_gfx_") + info->test_suite_name() + "_" + info->name() + "-" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir / "shapes");
        Write("shapes/red.svg", SolidSvg("#ff0000"));
        Write("shapes/bar.svg", SolidSvg("#ff0000", 200, 40));
    }
    void TearDown() override {
        m_Renderer.reset();
        std::filesystem::remove_all(m_Dir);
    }

    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((m_Dir / rel).parent_path());
        std::ofstream(m_Dir / rel, std::ios::binary) << text;
    }

    Renderer& Make(SdlRendererOptions o = {}) {
        o.assetsRoot = m_Dir.string();
        o.offscreen = true;
        // This destroys any earlier renderer, so a reference from a former Make is dead
        // afterwards.
        m_Renderer = CreateSdlRenderer(o);
        EXPECT_TRUE(m_Renderer);
        return *m_Renderer;
    }

    // Saves the last frame and reads it back.
    std::unique_ptr<Frame> Shot() {
        // Each shot overwrites the same file; earlier Frames stay valid because they hold decoded
        // pixels.
        const std::string path = (m_Dir / "shot.png").string();
        EXPECT_TRUE(m_Renderer->SavePng(path));
        auto f = std::make_unique<Frame>(path);
        EXPECT_TRUE(f->ok());
        return f;
    }

    std::filesystem::path m_Dir;
    std::unique_ptr<Renderer> m_Renderer;
};

} // namespace edgefall::gfx::testing
