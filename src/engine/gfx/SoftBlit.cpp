#include "engine/gfx/SoftBlit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#define EDGEFALL_SSE2 1
#else
#define EDGEFALL_SSE2 0
#endif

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

// First pixel whose centre lies at or after edge.
inline int FirstCentre(float edge) {
    return int(std::ceil(edge - 0.5f));
}

struct Tint {
    unsigned ta, tr, tg, tb;
};

// x * y / 255, rounded: a full tint changes nothing, and a tinted copy of solid white gives
// exactly the tint, as a plain fill of it does.
inline unsigned Mul255(unsigned x, unsigned y) {
    const unsigned p = x * y + 128;
    return (p + (p >> 8)) >> 8;
}

// How source pixels land: overwrite (opaque, untinted), plain blend (untinted, full opacity) or
// tinted blend (colour and opacity multiplied in first).
enum class Mode { Overwrite, Plain, Tinted };

// One pixel; the reference for the vector kernels below, which give the same bits.
template <Mode M> inline Uint32 BlendOne(Uint32 d, Uint32 s, const Tint& t) {
    if constexpr (M == Mode::Overwrite) return s | 0xff000000u;
    unsigned a = s >> 24;
    if constexpr (M == Mode::Tinted) {
        const Uint32 r = Mul255((s >> 16) & 0xffu, t.tr), g = Mul255((s >> 8) & 0xffu, t.tg),
                     b = Mul255(s & 0xffu, t.tb);
        s = (r << 16) | (g << 8) | b;
        a = Mul255(a, t.ta);
    }
    return Over(d, s, Widen(a));
}

#if EDGEFALL_SSE2
// Four pixels at once in 16-bit lanes, two pixels per register: every product stays below
// 65536 (255 x 256), so the lanes never overflow and the result matches BlendOne exactly.
template <Mode M> inline __m128i Blend4(__m128i d, __m128i s, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i rgbLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alpha255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(256);
    __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
    if constexpr (M == Mode::Tinted) {
        const __m128i half = _mm_set1_epi16(128);
        const __m128i pl = _mm_add_epi16(_mm_mullo_epi16(sl, tint), half);
        const __m128i ph = _mm_add_epi16(_mm_mullo_epi16(sh, tint), half);
        sl = _mm_srli_epi16(_mm_add_epi16(pl, _mm_srli_epi16(pl, 8)), 8);
        sh = _mm_srli_epi16(_mm_add_epi16(ph, _mm_srli_epi16(ph, 8)), 8);
    }
    __m128i al = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sl, 0xff), 0xff);
    __m128i ah = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sh, 0xff), 0xff);
    al = _mm_add_epi16(al, _mm_srli_epi16(al, 7));
    ah = _mm_add_epi16(ah, _mm_srli_epi16(ah, 7));
    sl = _mm_or_si128(_mm_and_si128(sl, rgbLanes), alpha255);
    sh = _mm_or_si128(_mm_and_si128(sh, rgbLanes), alpha255);
    const __m128i dl = _mm_unpacklo_epi8(d, zero), dh = _mm_unpackhi_epi8(d, zero);
    const __m128i rl = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(sl, al), _mm_mullo_epi16(dl, _mm_sub_epi16(full, al))), 8);
    const __m128i rh = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(sh, ah), _mm_mullo_epi16(dh, _mm_sub_epi16(full, ah))), 8);
    return _mm_packus_epi16(rl, rh);
}
#endif

// A run of n source pixels onto n canvas pixels.
template <Mode M> void BlendRow(Uint32* d, const Uint32* s, int n, const Tint& t) {
    int i = 0;
    if constexpr (M == Mode::Overwrite) {
#if EDGEFALL_SSE2
        const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
        for (; i + 4 <= n; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                             _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), opaque));
#endif
    } else {
#if EDGEFALL_SSE2
        const __m128i tint = _mm_set_epi16(short(t.ta), short(t.tr), short(t.tg), short(t.tb), short(t.ta),
                                           short(t.tr), short(t.tg), short(t.tb));
        const __m128i alphaBits = _mm_set1_epi32(int(0xff000000u));
        const __m128i zero = _mm_setzero_si128();
        for (; i + 4 <= n; i += 4) {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i sa = _mm_and_si128(sv, alphaBits);
            // Sprites are mostly clear or solid: four clear pixels change nothing, and four solid
            // ones at full opacity are a copy.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xffff) continue;
            if constexpr (M == Mode::Plain) {
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaBits)) == 0xffff) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
                    continue;
                }
            }
            __m128i* dp = reinterpret_cast<__m128i*>(d + i);
            _mm_storeu_si128(dp, Blend4<M>(_mm_loadu_si128(dp), sv, tint));
        }
#endif
    }
    for (; i < n; ++i)
        d[i] = BlendOne<M>(d[i], s[i], t);
}

// Pixels gathered from scattered texels go through a short buffer, so the blending itself runs
// on contiguous runs.
constexpr int CHUNK = 64;
// Columns of an upright copy are worked out once per band of this many canvas pixels.
constexpr int BAND = 1024;

// Upright copies look their source columns up in a table made once per copy; a 1:1 copy reads
// the source row straight.
template <Mode M, bool FLIP_H>
void Upright(SDL_Surface* dst, int x0, int y0, int x1, int y1, const SDL_Surface* src, const SDL_Rect& sr,
             const RectF& out, bool flipV, const Tint& t) {
    x0 = std::max(x0, FirstCentre(out.x));
    x1 = std::min(x1, FirstCentre(out.right()));
    y0 = std::max(y0, FirstCentre(out.y));
    y1 = std::min(y1, FirstCentre(out.bottom()));
    if (x0 >= x1 || y0 >= y1) return;
    const float kx = float(sr.w) / out.w, ky = float(sr.h) / out.h;
    const int maxU = sr.w - 1, maxV = sr.h - 1;
    const auto step = std::int64_t(double(kx) * 65536.0);
    const auto start = std::int64_t(double((float(x0) + 0.5f - out.x) * kx) * 65536.0);
    // A 1:1 copy: the run of canvas pixels before the last source column would repeat.
    int straight = 0;
    if (!FLIP_H && step == 65536) {
        const auto first = std::int64_t(start >> 16);
        straight = int(std::clamp<std::int64_t>(std::int64_t(maxU) - first + 1, 0, x1 - x0));
    }
    auto sourceRow = [&](int y) {
        int iv = std::clamp(int((float(y) + 0.5f - out.y) * ky), 0, maxV);
        if (flipV) iv = maxV - iv;
        return Row(src, sr.y + iv) + sr.x;
    };
    if (straight > 0)
        for (int y = y0; y < y1; ++y)
            BlendRow<M>(Row(dst, y) + x0, sourceRow(y) + (start >> 16), straight, t);
    int cols[BAND];
    Uint32 buf[CHUNK];
    for (int bx = x0 + straight; bx < x1; bx += BAND) {
        const int bn = std::min(BAND, x1 - bx);
        std::int64_t u = start + std::int64_t(bx - x0) * step;
        for (int i = 0; i < bn; ++i, u += step) {
            const int iu = int(std::min<std::int64_t>(u >> 16, maxU));
            cols[i] = FLIP_H ? maxU - iu : iu;
        }
        for (int y = y0; y < y1; ++y) {
            const Uint32* srow = sourceRow(y);
            Uint32* row = Row(dst, y) + bx;
            for (int i = 0; i < bn;) {
                const int n = std::min(CHUNK, bn - i);
                for (int k = 0; k < n; ++k)
                    buf[k] = srow[cols[i + k]];
                BlendRow<M>(row + i, buf, n, t);
                i += n;
            }
        }
    }
}

// Turned copies walk each canvas row back into the source in 16.16 fixed point; texels outside
// it read as clear.
template <Mode M>
void Turned(SDL_Surface* dst, int x0, int y0, int x1, int y1, const SDL_Surface* src, const SDL_Rect& srcRect,
            bool flipH, bool flipV, const Tint& t, float u0, float v0, float dux, float duy, float dvx,
            float dvy) {
    const float W = float(srcRect.w), H = float(srcRect.h);
    const auto limU = std::uint32_t(srcRect.w) << 16, limV = std::uint32_t(srcRect.h) << 16;
    const int maxU = srcRect.w - 1, maxV = srcRect.h - 1;
    // Mirroring as an affine map of the texel index: offset + sign * index.
    const int offU = flipH ? maxU : 0, signU = flipH ? -1 : 1;
    const int offV = flipV ? maxV : 0, signV = flipV ? -1 : 1;
    const Uint32* base = Row(src, srcRect.y) + srcRect.x;
    const std::ptrdiff_t pitch = src->pitch / 4;
    const auto du = std::int32_t(std::lround(dux * 65536.f)), dv = std::int32_t(std::lround(dvx * 65536.f));
    Uint32 buf[CHUNK];
    for (int y = y0; y < y1; ++y) {
        const float cy = float(y) + 0.5f;
        const float ur = u0 + duy * cy, vr = v0 + dvy * cy; // at x = 0
        float xa = float(x0), xb = float(x1);
        Span(ur + dux * 0.5f, dux, W, xa, xb);
        Span(vr + dvx * 0.5f, dvx, H, xa, xb);
        const int sxa = std::max(x0, int(std::floor(xa))), sxb = std::min(x1, int(std::ceil(xb)) + 1);
        if (sxa >= sxb) continue;
        Uint32* row = Row(dst, y);
        const float cx = float(sxa) + 0.5f;
        auto u = std::int32_t(std::lround((ur + dux * cx) * 65536.f));
        auto v = std::int32_t(std::lround((vr + dvx * cx) * 65536.f));
        for (int x = sxa; x < sxb;) {
            const int n = std::min(CHUNK, sxb - x);
            for (int i = 0; i < n; ++i, u += du, v += dv) {
                if (std::uint32_t(u) >= limU || std::uint32_t(v) >= limV) {
                    buf[i] = 0;
                    continue;
                }
                buf[i] = base[std::ptrdiff_t(offV + signV * (v >> 16)) * pitch + (offU + signU * (u >> 16))];
            }
            BlendRow<M>(row + x, buf, n, t);
            x += n;
        }
    }
}

} // namespace

void SoftBlendFill(SDL_Surface* dst, const SDL_Rect& clip, int x0, int y0, int x1, int y1, Color c) {
    if (c.a == 0 || !Cut(dst, clip, x0, y0, x1, y1)) return;
    const Uint32 s = (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | Uint32(c.b);
    const unsigned a = Widen(c.a);
    if (a == 256) {
        for (int y = y0; y < y1; ++y)
            std::fill(Row(dst, y) + x0, Row(dst, y) + x1, s | 0xff000000u);
        return;
    }
    // The source side of the blend is the same for every pixel: weigh it once (full-screen flashes
    // and dim layers cover a million pixels a frame).
    const unsigned ia = 256 - a;
    const Uint32 srcRB = (s & 0xff00ffu) * a, srcG = (s & 0x00ff00u) * a, srcA = 255u * a;
#if EDGEFALL_SSE2
    const __m128i zero = _mm_setzero_si128();
    const auto sb = short((s & 0xffu) * a), sg = short(((s >> 8) & 0xffu) * a),
               sr = short(((s >> 16) & 0xffu) * a), sa = short(255u * a);
    const __m128i src = _mm_set_epi16(sa, sr, sg, sb, sa, sr, sg, sb);
    const __m128i inv = _mm_set1_epi16(short(ia));
#endif
    for (int y = y0; y < y1; ++y) {
        Uint32* row = Row(dst, y);
        int x = x0;
#if EDGEFALL_SSE2
        for (; x + 4 <= x1; x += 4) {
            __m128i* p = reinterpret_cast<__m128i*>(row + x);
            const __m128i d = _mm_loadu_si128(p);
            const __m128i lo =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inv), src), 8);
            const __m128i hi =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inv), src), 8);
            _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < x1; ++x) {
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
    const Tint t{tint.a, tint.r, tint.g, tint.b};
    const Mode mode = !white || tint.a < 255 ? Mode::Tinted : opaque ? Mode::Overwrite : Mode::Plain;
    if (rotationDeg == 0.f) {
        auto upright = [&]<Mode M>() {
            if (flipH)
                Upright<M, true>(dst, x0, y0, x1, y1, src, srcRect, out, flipV, t);
            else
                Upright<M, false>(dst, x0, y0, x1, y1, src, srcRect, out, flipV, t);
        };
        if (mode == Mode::Overwrite)
            upright.template operator()<Mode::Overwrite>();
        else if (mode == Mode::Plain)
            upright.template operator()<Mode::Plain>();
        else
            upright.template operator()<Mode::Tinted>();
        return;
    }
    // Clear texels around a turned copy must not overwrite, so opaque art blends here too (its
    // texels are solid, so the result is the same copy).
    if (mode == Mode::Tinted)
        Turned<Mode::Tinted>(dst, x0, y0, x1, y1, src, srcRect, flipH, flipV, t, u0, v0, dux, duy, dvx, dvy);
    else
        Turned<Mode::Plain>(dst, x0, y0, x1, y1, src, srcRect, flipH, flipV, t, u0, v0, dux, duy, dvx, dvy);
}

} // namespace edgefall::gfx

namespace edgefall::gfx {
namespace {

// Weights are seven bits: a pixel times one fits a 16-bit lane with room for the sum.
constexpr int WEIGHT_BITS = 7;
constexpr unsigned ONE = 1u << WEIGHT_BITS;

// The source position (16.16) whose centre maps to out's pixel i, as index and weight of the next.
inline void SourceTap(int i, int srcSize, int outSize, int& at, unsigned& w1) {
    const std::int64_t pos =
        ((2 * std::int64_t(i) + 1) * srcSize * 65536) / (2 * std::int64_t(outSize)) - 32768;
    if (pos <= 0 || srcSize < 2) {
        at = 0;
        w1 = 0;
        return;
    }
    at = int(pos >> 16);
    w1 = unsigned((pos & 0xffff) >> (16 - WEIGHT_BITS));
    if (at >= srcSize - 1) { // the last pixel, read as all of the pair that ends there
        at = srcSize - 2;
        w1 = ONE;
    }
}

// Two rows mixed, w1 of 128 towards b.
void MixRows(Uint32* out, const Uint32* a, const Uint32* b, int n, unsigned w1) {
    int x = 0;
#if EDGEFALL_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i wb = _mm_set1_epi16(short(w1)), wa = _mm_set1_epi16(short(ONE - w1));
    for (; x + 4 <= n; x += 4) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wa),
                                                        _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wb)),
                                          WEIGHT_BITS);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wa),
                                                        _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wb)),
                                          WEIGHT_BITS);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    const unsigned w0 = ONE - w1;
    for (; x < n; ++x) {
        const Uint32 p = a[x], q = b[x];
        const Uint32 rb = (((p & 0xff00ffu) * w0 + (q & 0xff00ffu) * w1) >> WEIGHT_BITS) & 0xff00ffu;
        const Uint32 g =
            ((((p >> 8) & 0xff00ffu) * w0 + ((q >> 8) & 0xff00ffu) * w1) >> WEIGHT_BITS) & 0xff00ffu;
        out[x] = rb | (g << 8);
    }
}

// Each output pixel mixes two neighbouring pixels of row, as its column's tap says; written opaque.
void MixColumns(Uint32* d, const Uint32* row, const SoftScaler::Tap* taps, int n) {
    int i = 0;
#if EDGEFALL_SSE2
    const __m128i zero = _mm_setzero_si128();
    // One pixel pair as (p, q) per channel, times (w0, w1): four 32-bit channel sums.
    auto mix = [&](const SoftScaler::Tap& t) {
        const __m128i pq =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + t.x0)), zero);
        const __m128i pairs = _mm_unpacklo_epi16(pq, _mm_srli_si128(pq, 8));
        return _mm_srli_epi32(_mm_madd_epi16(pairs, _mm_set1_epi32(int(t.weights))), WEIGHT_BITS);
    };
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i a = _mm_packs_epi32(mix(taps[i]), mix(taps[i + 1]));
        const __m128i b = _mm_packs_epi32(mix(taps[i + 2]), mix(taps[i + 3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(a, b), opaque));
    }
#endif
    for (; i < n; ++i) {
        const SoftScaler::Tap& t = taps[i];
        const Uint32 p = row[t.x0], q = row[t.x0 + 1];
        const unsigned w0 = t.weights & 0xffffu, w1 = t.weights >> 16;
        const Uint32 rb = (((p & 0xff00ffu) * w0 + (q & 0xff00ffu) * w1) >> WEIGHT_BITS) & 0xff00ffu;
        const Uint32 g =
            ((((p >> 8) & 0xff00ffu) * w0 + ((q >> 8) & 0xff00ffu) * w1) >> WEIGHT_BITS) & 0xff00ffu;
        d[i] = 0xff000000u | rb | (g << 8);
    }
}

} // namespace

void SoftScaler::Scale(const SDL_Surface* src, SDL_Surface* dst, const SDL_Rect& out) {
    if (!src || !dst || out.w <= 0 || out.h <= 0 || src->w <= 0 || src->h <= 0) return;
    // Only the part of out inside dst is written.
    const int xa = std::max(out.x, 0), xb = std::min(out.x + out.w, dst->w);
    const int ya = std::max(out.y, 0), yb = std::min(out.y + out.h, dst->h);
    if (xa >= xb || ya >= yb) return;
    if (out.w == src->w && out.h == src->h) {
        for (int y = ya; y < yb; ++y)
            std::copy_n(Row(src, y - out.y) + (xa - out.x), xb - xa, Row(dst, y) + xa);
        return;
    }
    if (m_SrcW != src->w || m_OutW != out.w || m_OutX != out.x || m_DstW != dst->w) {
        m_SrcW = src->w;
        m_OutW = out.w;
        m_OutX = out.x;
        m_DstW = dst->w;
        m_Columns.resize(std::size_t(out.w));
        for (int i = 0; i < out.w; ++i) {
            int x0 = 0;
            unsigned w1 = 0;
            SourceTap(i, src->w, out.w, x0, w1);
            // Two pixels are always read, both inside the row.
            m_Columns[std::size_t(i)] = {x0, (ONE - w1) | (w1 << 16)};
        }
        m_Row.resize(std::size_t(src->w) + 1);
    }
    const SoftScaler::Tap* taps = m_Columns.data() + (xa - out.x);
    if (out.h > src->h && src->w >= 2) {
        // Enlarged, each source row serves more than one row out: it is mixed across once and
        // kept, and the rows out are mixed down from the two kept rows they lie between.
        const int n = xb - xa;
        if (m_Upper.size() < std::size_t(n)) {
            m_Upper.resize(std::size_t(n));
            m_Lower.resize(std::size_t(n));
        }
        int upper = -1, lower = -1; // the source rows held
        for (int y = ya; y < yb; ++y) {
            int sy = 0;
            unsigned wy = 0;
            SourceTap(y - out.y, src->h, out.h, sy, wy);
            if (upper != sy && lower == sy) {
                std::swap(m_Upper, m_Lower);
                std::swap(upper, lower);
            }
            if (upper != sy) {
                MixColumns(m_Upper.data(), Row(src, sy), taps, n);
                upper = sy;
            }
            Uint32* d = Row(dst, y) + xa;
            if (wy == 0) {
                std::copy_n(m_Upper.data(), n, d);
                continue;
            }
            if (lower != sy + 1) {
                MixColumns(m_Lower.data(), Row(src, sy + 1), taps, n);
                lower = sy + 1;
            }
            MixRows(d, m_Upper.data(), m_Lower.data(), n, wy);
        }
        return;
    }
    Uint32* mixed = m_Row.data();
    mixed[src->w] = 0; // read with weight 0 past the last column
    for (int y = ya; y < yb; ++y) {
        int sy = 0;
        unsigned wy = 0;
        SourceTap(y - out.y, src->h, out.h, sy, wy);
        const Uint32* row = Row(src, sy);
        if (wy != 0) {
            MixRows(mixed, row, Row(src, sy + 1), src->w, wy);
            row = mixed;
        } else if (src->w < 2) {
            mixed[0] = row[0];
            row = mixed;
        }
        MixColumns(Row(dst, y) + xa, row, taps, xb - xa);
    }
}

} // namespace edgefall::gfx
