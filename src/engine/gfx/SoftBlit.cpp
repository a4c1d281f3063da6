#include "engine/gfx/SoftBlit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace edgefall::gfx {
namespace {

// 0..255 to 0..256, so that full opacity multiplies exactly.
inline unsigned Widen(unsigned a) {
    return a + (a >> 7);
}

// Source over destination; a is the source opacity 0..256.
inline Uint32 Over(Uint32 d, Uint32 s, unsigned a) {
    const unsigned ia = 256 - a;
    const Uint32 rb = (((s & 0xff00ffu) * a + (d & 0xff00ffu) * ia) >> 8) & 0xff00ffu;
    const Uint32 g = (((s & 0x00ff00u) * a + (d & 0x00ff00u) * ia) >> 8) & 0x00ff00u;
    const Uint32 outA = (255u * a + (d >> 24) * ia) >> 8;
    return (outA << 24) | rb | g;
}

bool Cut(const SDL_Surface* dst, const SDL_Rect& clip, int& x0, int& y0, int& x1, int& y1) {
    x0 = std::max({x0, clip.x, 0});
    y0 = std::max({y0, clip.y, 0});
    x1 = std::min({x1, clip.x + clip.w, dst->w});
    y1 = std::min({y1, clip.y + clip.h, dst->h});
    return x0 < x1 && y0 < y1;
}

inline Uint32* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch);
}

inline const Uint32* Row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                           std::ptrdiff_t(y) * s->pitch);
}

// The x range where lo <= f0 + d * x < hi, widened by a pixel (the loop checks exactly).
void Span(float f0, float d, float hi, float& xa, float& xb) {
    if (d == 0.f) {
        if (f0 < 0.f || f0 >= hi) {
            xa = 1.f;
            xb = 0.f;
        }
        return;
    }
    float a = (0.f - f0) / d, b = (hi - f0) / d;
    if (a > b) std::swap(a, b);
    xa = std::max(xa, a - 1.f);
    xb = std::min(xb, b + 1.f);
}

struct Tint {
    unsigned ta, tr, tg, tb;
};

// One source pixel onto one canvas pixel; the modes are template arguments so the inner loops
// carry no per-pixel tests of them.
template <bool OVERWRITE, bool WHITE> struct Painter {
    Tint t;

    inline void operator()(Uint32& d, Uint32 s) const {
        const unsigned ta = t.ta, tr = t.tr, tg = t.tg, tb = t.tb;
        if constexpr (OVERWRITE) {
            d = s | 0xff000000u;
            return;
        }
        unsigned a = s >> 24;
        if (a == 0) return;
        if constexpr (!WHITE) {
            const Uint32 r = (((s >> 16) & 0xffu) * tr) >> 8, g = (((s >> 8) & 0xffu) * tg) >> 8,
                         b = ((s & 0xffu) * tb) >> 8;
            s = (r << 16) | (g << 8) | b;
        }
        a = Widen((a * ta) >> 8);
        d = a >= 256 ? (s | 0xff000000u) : Over(d, s, a);
    }
};

// First pixel whose centre lies at or after edge.
inline int FirstCentre(float edge) {
    return int(std::ceil(edge - 0.5f));
}

// Upright copies step through the source in fixed point, a row at a time.
template <bool FLIP_H, class Paint>
void Upright(SDL_Surface* dst, int x0, int y0, int x1, int y1, const SDL_Surface* src, const SDL_Rect& sr,
             const RectF& out, bool flipV, const Paint& paint) {
    x0 = std::max(x0, FirstCentre(out.x));
    x1 = std::min(x1, FirstCentre(out.right()));
    y0 = std::max(y0, FirstCentre(out.y));
    y1 = std::min(y1, FirstCentre(out.bottom()));
    if (x0 >= x1 || y0 >= y1) return;
    const float kx = float(sr.w) / out.w, ky = float(sr.h) / out.h;
    const int maxU = sr.w - 1, maxV = sr.h - 1;
    const auto step = std::int64_t(double(kx) * 65536.0);
    const auto start = std::int64_t(double((float(x0) + 0.5f - out.x) * kx) * 65536.0);
    for (int y = y0; y < y1; ++y) {
        int iv = std::clamp(int((float(y) + 0.5f - out.y) * ky), 0, maxV);
        if (flipV) iv = maxV - iv;
        const Uint32* srow = Row(src, sr.y + iv) + sr.x;
        Uint32* row = Row(dst, y);
        std::int64_t u = start;
        for (int x = x0; x < x1; ++x, u += step) {
            int iu = std::min(int(u >> 16), maxU);
            if constexpr (FLIP_H) iu = maxU - iu;
            paint(row[x], srow[iu]);
        }
    }
}

struct PaintMode {
    bool overwrite;
    bool white;
    Tint tint;
};

template <class Paint>
void Turned(SDL_Surface* dst, int x0, int y0, int x1, int y1, const SDL_Surface* src, const SDL_Rect& srcRect,
            bool flipH, bool flipV, const Paint& paint, float u0, float v0, float dux, float duy, float dvx,
            float dvy) {
    const float W = float(srcRect.w), H = float(srcRect.h);
    const int maxU = srcRect.w - 1, maxV = srcRect.h - 1;

    for (int y = y0; y < y1; ++y) {
        const float cy = float(y) + 0.5f;
        const float ur = u0 + duy * cy, vr = v0 + dvy * cy; // at x = 0
        float xa = float(x0), xb = float(x1);
        Span(ur + dux * 0.5f, dux, W, xa, xb);
        Span(vr + dvx * 0.5f, dvx, H, xa, xb);
        const int sxa = std::max(x0, int(std::floor(xa))), sxb = std::min(x1, int(std::ceil(xb)) + 1);
        Uint32* row = Row(dst, y);
        for (int x = sxa; x < sxb; ++x) {
            const float cx = float(x) + 0.5f;
            const float u = ur + dux * cx, v = vr + dvx * cx;
            if (u < 0.f || v < 0.f || u >= W || v >= H) continue;
            int iu = std::min(int(u), maxU), iv = std::min(int(v), maxV);
            if (flipH) iu = maxU - iu;
            if (flipV) iv = maxV - iv;
            paint(row[x], Row(src, srcRect.y + iv)[srcRect.x + iu]);
        }
    }
}

// Calls f with the painter specialised for the tint.
template <class F> void Dispatch(const PaintMode& m, F&& f) {
    if (m.overwrite)
        f(Painter<true, true>{m.tint});
    else if (m.white)
        f(Painter<false, true>{m.tint});
    else
        f(Painter<false, false>{m.tint});
}

} // namespace

void SoftBlendFill(SDL_Surface* dst, const SDL_Rect& clip, int x0, int y0, int x1, int y1, Color c) {
    if (c.a == 0 || !Cut(dst, clip, x0, y0, x1, y1)) return;
    const Uint32 s = (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | Uint32(c.b);
    const unsigned a = Widen(c.a);
    // The source side of the blend is the same for every pixel: weigh it once (full-screen flashes
    // and dim layers cover a million pixels a frame).
    const unsigned ia = 256 - a;
    const Uint32 srcRB = (s & 0xff00ffu) * a, srcG = (s & 0x00ff00u) * a, srcA = 255u * a;
    for (int y = y0; y < y1; ++y) {
        Uint32* row = Row(dst, y);
        for (int x = x0; x < x1; ++x) {
            const Uint32 d = row[x];
            const Uint32 rb = ((srcRB + (d & 0xff00ffu) * ia) >> 8) & 0xff00ffu;
            const Uint32 g = ((srcG + (d & 0x00ff00u) * ia) >> 8) & 0x00ff00u;
            row[x] = (((srcA + (d >> 24) * ia) >> 8) << 24) | rb | g;
        }
    }
}

void SoftDrawImage(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Surface* src, const SDL_Rect& srcRect,
                   const RectF& out, float rotationDeg, Vec2 about, bool flipH, bool flipV, Color tint,
                   bool opaque) {
    if (tint.a == 0 || out.w <= 0.f || out.h <= 0.f || srcRect.w <= 0 || srcRect.h <= 0) return;
    const float rad = rotationDeg * std::numbers::pi_v<float> / 180.f;
    const float cs = std::cos(rad), sn = std::sin(rad);

    // Screen bounds of the turned rectangle.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    const Vec2 corners[4] = {
        {out.x, out.y}, {out.right(), out.y}, {out.right(), out.bottom()}, {out.x, out.bottom()}};
    for (const Vec2& p : corners) {
        const float dx = p.x - about.x, dy = p.y - about.y;
        const float sx = about.x + dx * cs - dy * sn, sy = about.y + dx * sn + dy * cs;
        minX = std::min(minX, sx);
        maxX = std::max(maxX, sx);
        minY = std::min(minY, sy);
        maxY = std::max(maxY, sy);
    }
    int x0 = int(std::floor(minX)), y0 = int(std::floor(minY));
    int x1 = int(std::ceil(maxX)), y1 = int(std::ceil(maxY));
    if (!Cut(dst, clip, x0, y0, x1, y1)) return;

    // Screen point to source texel: turn back about the pivot, then scale into srcRect.
    const float W = float(srcRect.w), H = float(srcRect.h);
    const float kx = W / out.w, ky = H / out.h;
    const float dux = cs * kx, duy = sn * kx;
    const float dvx = -sn * ky, dvy = cs * ky;
    const float u0 = (about.x - out.x - cs * about.x - sn * about.y) * kx;
    const float v0 = (about.y - out.y + sn * about.x - cs * about.y) * ky;

    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    const PaintMode paint{opaque && white && tint.a == 255,
                          white,
                          {Widen(tint.a), Widen(tint.r), Widen(tint.g), Widen(tint.b)}};
    if (rotationDeg == 0.f) {
        Dispatch(paint, [&](const auto& p) {
            if (flipH)
                Upright<true>(dst, x0, y0, x1, y1, src, srcRect, out, flipV, p);
            else
                Upright<false>(dst, x0, y0, x1, y1, src, srcRect, out, flipV, p);
        });
        return;
    }
    Dispatch(paint, [&](const auto& p) {
        Turned(dst, x0, y0, x1, y1, src, srcRect, flipH, flipV, p, u0, v0, dux, duy, dvx, dvy);
    });
}

} // namespace edgefall::gfx
