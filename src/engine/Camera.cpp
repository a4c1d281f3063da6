/*
 * Picks the main camera and converts between world units, y up, and canvas pixels, y down. Both
 * conversions rest on pixelRect, pixelsPerUnit and the shaken eye position, so a change to one
 * must be mirrored in the other.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"

namespace edgefall {

Camera* Camera::main() {
    Scene* scene = Scene::active();
    if (!scene) return nullptr;
    if (GameObject* tagged = scene->FindWithTag("MainCamera"))
        if (auto* cam = tagged->GetComponent<Camera>(); cam && cam->isActiveAndEnabled()) return cam;
    // Asked every drawn frame: no list is built.
    Camera* cam = scene->FindObjectOfType<Camera>();
    // Null is a normal result: no camera, or the one found is inactive.
    return cam && cam->isActiveAndEnabled() ? cam : nullptr;
}

RectF Camera::pixelRect() const {
    const float cw = float(gfx::CANVAS_WIDTH), ch = float(gfx::CANVAS_HEIGHT);
    // Flips the origin: the lower half, y 0 and h 0.5, gets its top edge at 0.5 * 1280 = 640.
    return {viewport.x * cw, (1.f - viewport.y - viewport.h) * ch, viewport.w * cw, viewport.h * ch};
}

float Camera::pixelsPerUnit() const {
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    // The default size 6.4 on the whole canvas gives 1280 / 12.8 = 100 pixels per unit.
    return pixelRect().h / (2.f * size);
}

Vec2 Camera::halfExtents() const {
    const RectF r = pixelRect();
    const float aspect = r.h > 0.f ? r.w / r.h : 1.f;
    return {orthographicSize * aspect, orthographicSize};
}

Vec2 Camera::WorldToCanvas(Vec3 world) const {
    const RectF r = pixelRect();
    const Vec3 eye = transform().position();
    const float ppu = pixelsPerUnit();
    return {r.x + r.w * 0.5f + (world.x - eye.x - shakeOffset.x) * ppu,
            r.y + r.h * 0.5f - (world.y - eye.y - shakeOffset.y) * ppu};
}

// Depth is not recovered: the point returned lies at z 0.
Vec3 Camera::CanvasToWorld(Vec2 canvas) const {
    const RectF r = pixelRect();
    const Vec3 eye = transform().position();
    const float ppu = pixelsPerUnit();
    return {(canvas.x - r.x - r.w * 0.5f) / ppu + eye.x + shakeOffset.x,
            -(canvas.y - r.y - r.h * 0.5f) / ppu + eye.y + shakeOffset.y, 0.f};
}

} // namespace edgefall
