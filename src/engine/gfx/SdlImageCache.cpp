/*
 * Loads images by key and hands out textures sized for the drawing at hand. Get resolves the key
 * to an Entry, reading the file on first use, then picks the Variant of the fitting bucket or has
 * Rasterise make one from the SVG bytes kept in memory. Add turns surfaces into textures and
 * counts their bytes, and Evict brings the total down again using the frame number each Variant
 * was last drawn in. SetFrame therefore has to advance every frame, or nothing becomes old enough
 * to drop. A PNG has a single Variant that stays for the life of the cache.
 */
#include "engine/gfx/SdlImageCache.h"

#include "engine/Log.h"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <spdlog/fmt/fmt.h>

namespace edgefall::gfx {
namespace {

// Keys come from content files; one that climbs out of the assets folder is refused.
bool SafeKey(std::string_view key) {
    if (key.empty() || key.front() == '/' || key.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The <= lets a trailing slash produce one last empty part, so "ui/" is refused just as
    // "ui//a" and "ui/../a" are.
    while (start <= key.size()) {
        size_t end = key.find('/', start);
        if (end == std::string_view::npos) end = key.size();
        const std::string_view part = key.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool ReadFile(const std::string& path, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Opaque images (stage backgrounds) are copied without blending, several times faster in software.
bool IsOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    // A layout this loop cannot read counts as not opaque: blending an opaque image is only
    // slower, while copying a translucent one would look wrong.
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

// Nearest sampling: the software renderer's smooth scaling blends through temporary surfaces on
// every copy, and rasters are bucketed close to the drawn size, so the difference is not seen.
} // namespace

// The renderer and the stats are borrowed and must outlive the cache, whose destructor still
// destroys textures of that renderer.
SdlImageCache::SdlImageCache(SDL_Renderer* renderer, std::string assetsRoot, std::size_t budgetBytes,
                             RenderStats& stats, bool keepPixels)
    : m_Renderer(renderer), m_Root(std::move(assetsRoot)), m_Budget(budgetBytes), m_Stats(stats),
      m_KeepPixels(keepPixels) {}

SdlImageCache::~SdlImageCache() {
    for (auto& [key, entry] : m_Entries)
        for (Variant& v : entry.variants) {
            SDL_DestroyTexture(v.texture);
            if (v.pixels) SDL_FreeSurface(v.pixels);
        }
}

void SdlImageCache::Report(const Variant& v, Found* found) {
    // The pixels stay owned by the Variant, so they are good only until it is evicted or the draw
    // scale changes.
    if (found) *found = {v.opaque, v.pixels};
}

// Textures share the canvas' pixel order, so copies need no per-pixel swizzle; nearest sampling,
// since the software renderer's smooth scaling blends through temporary surfaces on every copy
// and rasters are bucketed close to the drawn size.
bool SdlImageCache::Add(Entry& e, int bucket, SDL_Surface* s) {
    // If the conversion fails the surface goes on in its own format; it can still become a
    // texture, but its pixels are then not kept.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(s);
            s = c;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(m_Renderer, s);
    if (!t) {
        Log::Error(fmt::format("gfx: cannot make a texture for '{}': {}", e.path, SDL_GetError()));
        SDL_FreeSurface(s);
        // Marks the whole image as missing, so later draws do not retry and log on every frame.
        e.missing = true;
        return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    std::size_t bytes = std::size_t(s->w) * std::size_t(s->h) * 4;
    // Read here because the surface may be freed just below.
    const bool opaque = IsOpaque(s);
    SDL_Surface* kept = nullptr;
    if (m_KeepPixels && s->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(s)) {
        kept = s;
        // The kept surface is as large as the texture: 100 x 50 counts 20000 bytes, or 40000 with
        // its pixels.
        bytes *= 2;
    } else {
        SDL_FreeSurface(s);
    }
    ++m_Stats.imageRasterisations;
    e.variants.push_back({bucket, t, bytes, m_Frame, opaque, kept});
    m_Bytes += bytes;
    return true;
}

std::size_t SdlImageCache::textureCount() const {
    std::size_t n = 0;
    for (const auto& [key, entry] : m_Entries)
        n += entry.variants.size();
    return n;
}

SdlImageCache::Entry& SdlImageCache::Resolve(std::string_view key) {
    if (auto it = m_Entries.find(key); it != m_Entries.end()) return it->second;
    // References into an unordered_map survive later insertions, so callers can hold this Entry
    // while other keys are added.
    Entry& e = m_Entries[std::string(key)];
    // Set before anything can fail, so each early return leaves a failed Entry behind; the next
    // lookup finds it and neither touches the disk nor logs again.
    e.missing = true;
    if (!SafeKey(key)) {
        Log::Error(fmt::format("gfx: image key '{}' is not a path under the assets folder", key));
        return e;
    }
    const std::string base = (std::filesystem::path(m_Root) / std::string(key)).string();
    // Takes file system errors, which then count as "no such file" instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(base + ".svg", ec)) {
        e.path = base + ".svg";
        e.svg = true;
        if (!ReadFile(e.path, e.svgData)) {
            Log::Error(fmt::format("gfx: cannot read image '{}' ({})", key, e.path));
            return e;
        }
        // Reads svgData in place without copying it. The bytes stay in the Entry because Rasterise
        // parses them again for each new size.
        SDL_RWops* rw = SDL_RWFromConstMem(e.svgData.data(), int(e.svgData.size()));
        // Zero by zero asks for the SVG's own size; this surface serves only to measure it.
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, 0, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!s || s->w <= 0 || s->h <= 0) {
            Log::Error(fmt::format("gfx: cannot load image '{}' ({}): {}", key, e.path, IMG_GetError()));
            if (s) SDL_FreeSurface(s);
            return e;
        }
        e.natural = {float(s->w), float(s->h)};
        SDL_FreeSurface(s);
        e.missing = false;
    } else if (std::filesystem::is_regular_file(base + ".png", ec)) {
        e.path = base + ".png";
        SDL_Surface* s = IMG_Load(e.path.c_str());
        if (!s) {
            Log::Error(fmt::format("gfx: cannot load image '{}' ({}): {}", key, e.path, IMG_GetError()));
            return e;
        }
        e.natural = {float(s->w), float(s->h)};
        // Bucket 0 marks the one size a bitmap has. Add takes over the surface whether it succeeds
        // or not.
        e.missing = !Add(e, 0, s);
    } else {
        Log::Error(fmt::format("gfx: image '{}' not found ({}.svg or .png)", key, base));
    }
    return e;
}

SdlImageCache::Variant* SdlImageCache::Rasterise(Entry& e, int bucket) {
    const float longer = std::max(e.natural.x, e.natural.y);
    // The bucket is in canvas pixels and the raster in drawn ones: a 128 x 64 image in bucket 64
    // at draw scale 0.5 gets a scale of 0.25 and is made at 32 x 16.
    const float scale = float(bucket) * m_DrawScale / longer;
    const int w = std::max(1, int(std::ceil(e.natural.x * scale)));
    const int h = std::max(1, int(std::ceil(e.natural.y * scale)));
    SDL_RWops* rw = SDL_RWFromConstMem(e.svgData.data(), int(e.svgData.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) {
        Log::Error(fmt::format("gfx: cannot rasterise '{}' at {}x{}: {}", e.path, w, h, IMG_GetError()));
        e.missing = true;
        return nullptr;
    }
    if (!Add(e, bucket, s)) return nullptr;
    // Evict may erase older entries of this same vector and shift the rest, so the new Variant is
    // found again by its texture instead of by a pointer taken now.
    SDL_Texture* t = e.variants.back().texture;
    if (m_Bytes > m_Budget) Evict(); // never the variant just made: it is this frame's
    for (Variant& v : e.variants)
        if (v.texture == t) return &v;
    return nullptr;
}

SDL_Texture* SdlImageCache::Get(std::string_view key, float drawW, float drawH, Found* found) {
    Entry& e = Resolve(key);
    if (e.missing) return nullptr;
    if (!e.svg) {
        // front() exists here: a bitmap that is not missing got its Variant in Resolve, and
        // neither Evict nor SetDrawScale removes it.
        e.variants.front().lastUsed = m_Frame;
        Report(e.variants.front(), found);
        return e.variants.front().texture;
    }
    // The larger ratio wins, so neither side is stretched below the cap. An image of 100 x 50
    // drawn at 80 x 60 has ratios 0.8 and 1.2; its longer side becomes 120, which rounds up to
    // bucket 128. Mirrored draws come with negative sizes, hence fabs.
    const float scale =
        std::max(std::fabs(drawW) / e.natural.x, std::fabs(drawH) / e.natural.y) / m_DrawScale;
    const float longer = std::max(e.natural.x, e.natural.y) * scale;
    // Undoing the draw scale may land a hair above the bucket an image is drawn exactly at.
    const float slack = m_DrawScale == 1.f ? 0.f : 1e-3f;
    // The clamp gives a size of zero the smallest bucket and stretches the 4096 raster for
    // anything larger.
    const int bucket =
        std::clamp(int(std::ceil(longer / float(BUCKET) - slack)) * BUCKET, BUCKET, MAX_RASTER);
    for (Variant& v : e.variants) {
        if (v.bucket == bucket) {
            v.lastUsed = m_Frame;
            Report(v, found);
            return v.texture;
        }
    }
    Variant* v = Rasterise(e, bucket);
    if (!v) return nullptr;
    Report(*v, found);
    return v->texture;
}

// Textures handed out earlier for SVGs are destroyed here, so callers must ask again. The scale
// must be above zero, since Get divides by it.
void SdlImageCache::SetDrawScale(float scale) {
    if (scale == m_DrawScale) return;
    m_DrawScale = scale;
    for (auto& [key, entry] : m_Entries) {
        if (!entry.svg) continue;
        for (Variant& v : entry.variants) {
            SDL_DestroyTexture(v.texture);
            if (v.pixels) SDL_FreeSurface(v.pixels);
            m_Bytes -= v.bytes;
        }
        // The Entry itself stays, so new rasters need neither the file nor another measuring pass.
        entry.variants.clear();
    }
}

Vec2 SdlImageCache::NaturalSize(std::string_view key) {
    const Entry& e = Resolve(key);
    // Loads the image on first use; a missing one measures 0 x 0.
    return e.missing ? Vec2{} : e.natural;
}

void SdlImageCache::Evict() {
    // Oldest first, never what this frame has drawn; bitmaps cannot be rebuilt cheaply, so they
    // stay (their count is bounded by the files present).
    while (m_Bytes > m_Budget) {
        Entry* oldestEntry = nullptr;
        std::size_t oldestIndex = 0;
        std::uint64_t oldest = m_Frame;
        for (auto& [key, entry] : m_Entries) {
            if (!entry.svg) continue;
            for (std::size_t i = 0; i < entry.variants.size(); ++i) {
                // Starting from m_Frame with a strict comparison spares this frame's variants. In
                // frame 10, with last uses of 7, 9 and 10, the 7 goes first, then the 9 if still
                // over budget, and the 10 stays.
                if (entry.variants[i].lastUsed < oldest) {
                    oldest = entry.variants[i].lastUsed;
                    oldestEntry = &entry;
                    oldestIndex = i;
                }
            }
        }
        // All that is left is bitmaps or in use this frame, so the total may stay above the budget
        // for now.
        if (!oldestEntry) return;
        Variant& v = oldestEntry->variants[oldestIndex];
        SDL_DestroyTexture(v.texture);
        if (v.pixels) SDL_FreeSurface(v.pixels);
        m_Bytes -= v.bytes;
        oldestEntry->variants.erase(oldestEntry->variants.begin() + std::ptrdiff_t(oldestIndex));
    }
}

} // namespace edgefall::gfx
