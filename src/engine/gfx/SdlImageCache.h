#pragma once
// Image textures by key for SdlRenderer. SVGs are rasterised at the size they are drawn, rounded
// up to a bucket so that a scale tween does not rasterise every frame; textures are dropped
// least recently used first once past the byte budget.
#include "engine/StringHash.h"
#include "engine/gfx/Renderer.h"

#include <SDL.h>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace edgefall::gfx {

class SdlImageCache final {
  public:
    static constexpr int BUCKET = 32;
    static constexpr int MAX_RASTER = 4096;

    // keepPixels: also keep each texture's pixels (ARGB8888), for drawing straight into a
    // software canvas; they count in the budget.
    SdlImageCache(SDL_Renderer* renderer, std::string assetsRoot, std::size_t budgetBytes, RenderStats& stats,
                  bool keepPixels = false);
    ~SdlImageCache();
    SdlImageCache(const SdlImageCache&) = delete;
    SdlImageCache& operator=(const SdlImageCache&) = delete;

    struct Found {
        bool opaque = false;                 // every pixel fully opaque: copies need no blending
        const SDL_Surface* pixels = nullptr; // with keepPixels
    };
    // A texture fit to draw at drawW x drawH pixels, or null when the image is missing (logged once).
    SDL_Texture* Get(std::string_view key, float drawW, float drawH, Found* found = nullptr);
    Vec2 NaturalSize(std::string_view key);

    void SetFrame(std::uint64_t frame) { m_Frame = frame; }
    // Draws are asked for in pixels of a frame drawn at this scale of the canvas. Rasters are
    // bucketed in canvas pixels and made at the bucket times the scale, so an image drawn at its
    // bucket size (a full-screen backdrop) is copied 1:1 at any scale. A new scale drops the
    // rasters made at the old one.
    void SetDrawScale(float scale);
    std::size_t bytes() const { return m_Bytes; }
    std::size_t textureCount() const;

  private:
    struct Variant {
        int bucket = 0; // longer side in pixels; 0 for bitmaps
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
        bool opaque = false;
        SDL_Surface* pixels = nullptr;
    };
    struct Entry {
        bool missing = false;
        bool svg = false;
        std::string path;
        std::vector<char> svgData;
        Vec2 natural;
        std::vector<Variant> variants;
    };

    Entry& Resolve(std::string_view key);
    Variant* Rasterise(Entry& entry, int bucket);
    bool Add(Entry& entry, int bucket, SDL_Surface* surface); // takes the surface
    static void Report(const Variant& v, Found* found);
    void Evict();

    SDL_Renderer* m_Renderer;
    std::string m_Root;
    std::size_t m_Budget;
    RenderStats& m_Stats;
    bool m_KeepPixels;
    std::size_t m_Bytes = 0;
    std::uint64_t m_Frame = 0;
    float m_DrawScale = 1.f;
    std::unordered_map<std::string, Entry, StringHash, std::equal_to<>> m_Entries;
};

} // namespace edgefall::gfx
