#include "engine/Canvas.h"

#include "engine/GameObject.h"
#include "engine/UIRect.h"
#include "engine/gfx/Renderer.h"

namespace edgefall {

void Canvas::Awake() {
    UIRect* rect = GetComponent<UIRect>();
    if (!rect) rect = gameObject().AddComponent<UIRect>();
    rect->anchored = false;
    rect->sizeDelta = {float(gfx::CANVAS_WIDTH), float(gfx::CANVAS_HEIGHT)};
    rect->pivot = {0.f, 0.f};
}

} // namespace edgefall
