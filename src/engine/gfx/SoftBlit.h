#pragma once
// Direct pixel work on our own ARGB8888 canvas (offscreen, or a window without a GPU), for what
// SDL's software renderer does slowly: blended solid fills (it blends pixel by pixel through a
// generic routine) and scaled, turned or tinted image copies (temporary surfaces, rotated
// surfaces, generic blitters). Nearest sampling, straight alpha, the same blend as
// SDL_BLENDMODE_BLEND; rows go four pixels at a time where the CPU has SSE2.
#include "engine/gfx/Types.h"

#include <SDL.h>
#include <vector>

namespace edgefall::gfx {

// Blends colour c over [x0, x1) x [y0, y1), cut to clip.
void SoftBlendFill(SDL_Surface* dst, const SDL_Rect& clip, int x0, int y0, int x1, int y1, Color c);

// Draws srcRect of src (ARGB8888) into the rectangle out, mirrored by flipH / flipV inside it,
// then turned rotationDeg (clockwise on screen) about the canvas point `about`, tinted.
// opaque: every source pixel is fully opaque, so an untinted copy overwrites.
void SoftDrawImage(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Surface* src, const SDL_Rect& srcRect,
                   const RectF& out, float rotationDeg, Vec2 about, bool flipH, bool flipV, Color tint,
                   bool opaque);

// Scales a whole 32-bit xRGB surface into the rectangle out of another (bilinear, alpha ignored,
// written opaque), as the window shows the canvas. Keeps its column tables and row between
// calls, so a steady size allocates nothing.
class SoftScaler {
  public:
    void Scale(const SDL_Surface* src, SDL_Surface* dst, const SDL_Rect& out);

    struct Tap {
        int x0;
        unsigned weights; // of x0 (low half) and x0 + 1 (high half), summing to 128
    };

  private:
    std::vector<Tap> m_Columns;
    std::vector<Uint32> m_Row;
    std::vector<Uint32> m_Upper, m_Lower; // source rows mixed across, when enlarging
    int m_SrcW = 0, m_OutW = 0, m_OutX = 0, m_DstW = 0;
};

} // namespace edgefall::gfx
