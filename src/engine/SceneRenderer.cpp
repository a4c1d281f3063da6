/*
 * Turns a scene's object tree into draw calls in two passes. A walk of the hierarchy gathers
 * enabled sprites and canvases into two member vectors, which are then sorted in place. Sprites
 * are placed through the main camera and clipped to its rectangle; without a camera they are
 * gathered but not drawn. Canvases are drawn in either case, by a recursion that hands each
 * object's matrix and opacity down to its children.
 */
#include "engine/SceneRenderer.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectMask.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "engine/gfx/Renderer.h"

#include <array>
#include <cmath>

namespace edgefall {
namespace {

// Visits parents before children, so the vectors start out in hierarchy order. A canvas ends the
// descent even when it is disabled, so sprites below one are never drawn in the world pass.
void CollectWorld(Transform& t, std::vector<SpriteRenderer*>& sprites, std::vector<Canvas*>& canvases) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf() || go.isDestroying()) return;
    if (auto* canvas = go.GetComponent<Canvas>()) {
        if (canvas->isActiveAndEnabled()) canvases.push_back(canvas);
        return;
    }
    for (const auto& c : go.components())
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()); s && s->isActiveAndEnabled())
            sprites.push_back(s);
    for (Transform* child : t.children())
        CollectWorld(*child, sprites, canvases);
}

// Swaps on a strictly greater key only, so equal keys keep the order CollectWorld found: keys 1,
// 0, 1 take one swap and the two 1s stay in sequence. A sort that is not stable would lose the
// hierarchy order among equals.
template <class T, class Key> void InsertionSort(std::vector<T*>& v, Key key) {
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j > 0 && key(v[j - 1]) > key(v[j]); --j)
            std::swap(v[j - 1], v[j]);
}

// A rotated solid rectangle as two triangles.
void DrawQuad(gfx::Renderer& r, const Affine2& m, const RectF& local, Color color) {
    const std::array<gfx::Vertex, 6> v{{
        {m.Apply({local.x, local.y}), color},
        {m.Apply({local.right(), local.y}), color},
        {m.Apply({local.right(), local.bottom()}), color},
        {m.Apply({local.x, local.y}), color},
        {m.Apply({local.right(), local.bottom()}), color},
        {m.Apply({local.x, local.bottom()}), color},
    }};
    r.DrawPolygon(v);
}

// The part of a solid rectangle a linear fill leaves.
RectF LinearFill(RectF r, const Image& img) {
    const float a = Mathf::Clamp01(img.fillAmount);
    if (img.fillMethod == gfx::FillMethod::Horizontal) {
        const float w = r.w * a;
        // Origin 1 keeps the right end: a width of 200 at amount 0.25 leaves 50, with x moved
        // right by 150.
        if (img.fillOrigin == 1) r.x += r.w - w;
        r.w = w;
    } else if (img.fillMethod == gfx::FillMethod::Vertical) {
        const float h = r.h * a;
        if (img.fillOrigin == 0) r.y += r.h - h; // from the bottom
        r.h = h;
    }
    // Other fill methods leave the rectangle whole; DrawUI relies on this for a full Radial360
    // without a sprite.
    return r;
}

gfx::Fill FillOf(const Image& img) {
    gfx::Fill fill;
    fill.method = img.fillMethod;
    fill.origin = img.fillOrigin;
    fill.amount = Mathf::Clamp01(img.fillAmount);
    fill.clockwise = img.fillClockwise;
    return fill;
}

} // namespace

void SceneRenderer::Draw(Scene* scene, Color clear) {
    m_Drawn = 0;
    // Leaves before BeginFrame, so no EndFrame is owed, and after the reset, so the drawn count
    // reads 0.
    if (m_Renderer.suspended()) return;
    m_Sprites.clear();
    m_Canvases.clear();
    Camera* cam = scene ? Camera::main() : nullptr;
    m_Renderer.BeginFrame(cam ? cam->backgroundColor : clear);
    // Without a scene the frame is still begun and ended, which shows the clear colour alone.
    if (!scene) {
        m_Renderer.EndFrame();
        return;
    }
    for (Transform* root : scene->rootObjects())
        CollectWorld(*root, m_Sprites, m_Canvases);

    if (cam) {
        InsertionSort(m_Sprites, [](const SpriteRenderer* s) { return s->sortingOrder; });
        const float ppu = cam->pixelsPerUnit();
        const RectF view = cam->pixelRect();
        m_Renderer.PushClip(view);
        for (SpriteRenderer* s : m_Sprites) {
            const Transform& t = s->transform();
            const Vec3 scale = t.lossyScale();
            // World units to pixels: size 2 at scale 1.5 and 100 pixels per unit is 300 wide.
            const float w = s->size.x * scale.x * ppu;
            const float h = s->size.y * scale.y * ppu;
            if (w == 0.f || h == 0.f) continue;
            const Vec2 at = cam->WorldToCanvas(t.position());
            const float rot = -t.rotationZ(); // world turns counter-clockwise, the canvas clockwise
            // Sprite pivots count y upward and the canvas downward, so a pivot y of 0.25 becomes
            // 0.75.
            const Vec2 pivot{s->pivot.x, 1.f - s->pivot.y};
            RectF dst{at.x - pivot.x * w, at.y - pivot.y * h, w, h};
            if (s->sprite.empty()) {
                if (rot == 0.f) {
                    m_Renderer.DrawRect(dst, s->color);
                } else {
                    Affine2 m;
                    const float r = rot * Mathf::DEG2RAD;
                    m = {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), at.x, at.y};
                    // The matrix turns about its origin and then moves to the sprite's position,
                    // so the rectangle is given relative to the pivot.
                    DrawQuad(m_Renderer, m, {-pivot.x * w, -pivot.y * h, w, h}, s->color);
                }
            } else {
                // Mirroring: a negative size mirrors about the pivot.
                if (s->flipX) dst = {dst.x + 2.f * pivot.x * dst.w, dst.y, -dst.w, dst.h};
                // With y 100, height 50 and pivot 0.2 this gives y 120 and height -50: the span
                // becomes 70 to 120 and the pivot stays at 110.
                if (s->flipY) dst = {dst.x, dst.y + 2.f * pivot.y * dst.h, dst.w, -dst.h};
                m_Renderer.DrawImage(s->sprite, dst, rot, pivot, s->color);
            }
            ++m_Drawn;
        }
        m_Renderer.PopClip();
    }

    InsertionSort(m_Canvases, [](const Canvas* c) { return c->sortingOrder; });
    for (Canvas* c : m_Canvases)
        DrawUI(c->transform(), Affine2{}, 1.f);
    m_Renderer.EndFrame();
}

// Draws the object's own components, then its children with the combined matrix. Opacity
// multiplies on the way down: a 0.5 group inside another gives 0.25, and at 0 the whole subtree is
// skipped.
void SceneRenderer::DrawUI(Transform& t, const Affine2& parent, float alpha) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf() || go.isDestroying()) return;
    if (auto* g = go.GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled())
        alpha *= Mathf::Clamp01(g->alpha);
    if (alpha <= 0.f) return;
    const Affine2 m = parent * LocalMatrixOf(t);
    const UIRect* rect = t.uiRect();
    const RectF local = rect ? rect->localRect() : RectF{};
    // Scale and angle are read back from the matrix axes: a = 0, b = 2 gives sx 2 and a rotation
    // of 90 degrees.
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    const float sy = std::sqrt(m.c * m.c + m.d * m.d);
    const float rot = std::atan2(m.b, m.a) * Mathf::RAD2DEG;
    const Vec2 origin = m.Apply({0.f, 0.f});
    const RectF dst{origin.x + local.x * sx, origin.y + local.y * sy, local.w * sx, local.h * sy};
    const Vec2 pivot = rect ? rect->pivot : Vec2{0.5f, 0.5f};
    // The tolerance, in degrees, keeps rounding error from sending an unrotated image down the
    // quad path, which has no corner radius.
    const bool upright = std::fabs(rot) < 1e-3f;

    for (const auto& comp : go.components()) {
        if (!comp->isActiveAndEnabled()) continue;
        // The kind bits, not a dynamic_cast: this runs for every interface component every frame.
        if (comp->traits() & detail::TRAIT_IMAGE) {
            auto* img = static_cast<Image*>(comp.get());
            if (local.w == 0.f || local.h == 0.f) continue;
            const Color color = MultiplyColor(img->color, img->stateTint).Faded(alpha);
            if (color.a == 0) continue;
            if (img->sprite.empty() && img->fillMethod == gfx::FillMethod::Radial360 &&
                img->fillAmount < 1.f) {
                // Cooldown and hold rings: the sector an image's fill would leave.
                m_Renderer.DrawFilledRect(dst, color, FillOf(*img), rot, pivot);
            } else if (img->sprite.empty()) {
                if (img->fillMethod != gfx::FillMethod::None && img->fillAmount <= 0.f) continue;
                // The fill is cut in local space, before the matrix, so the cut edge turns with
                // the object.
                const RectF part = LinearFill(local, *img);
                if (upright) {
                    m_Renderer.DrawRect(
                        {origin.x + part.x * sx, origin.y + part.y * sy, part.w * sx, part.h * sy}, color,
                        img->cornerRadius * sx);
                } else {
                    DrawQuad(m_Renderer, m, part, color);
                }
            } else {
                m_Renderer.DrawImage(img->sprite, dst, rot, pivot, color, FillOf(*img));
            }
            ++m_Drawn;
        } else if (comp->traits() & detail::TRAIT_TEXT) {
            auto* text = static_cast<Text*>(comp.get());
            if (text->text.empty()) continue;
            gfx::TextStyle style = text->style();
            style.color = MultiplyColor(text->color, text->stateTint).Faded(alpha);
            style.outlineColor = style.outlineColor.Faded(alpha);
            // Text scales by the vertical factor alone: size 20 at sy 1.5 is drawn at 30.
            style.size *= sy;
            style.outlineWidth *= sy;
            if (style.color.a == 0) continue;
            m_Renderer.DrawText(text->text, style, dst);
            ++m_Drawn;
        }
    }

    // Pushed after the object's own components, so the mask clips its children only.
    const bool clip = rect && go.GetComponent<RectMask>() != nullptr;
    if (clip) m_Renderer.PushClip(rect->canvasBounds());
    for (Transform* child : t.children())
        DrawUI(*child, m, alpha);
    if (clip) m_Renderer.PopClip();
}

} // namespace edgefall
