/*
 * Lists canvases from constructor to destructor, so one counts even before its Awake, and sizes
 * each canvas's object to the full drawing area.
 */
#include "engine/Canvas.h"

#include "engine/GameObject.h"
#include "engine/UIRect.h"
#include "engine/gfx/Renderer.h"

#include <algorithm>

namespace edgefall {
namespace {
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> all;
    return all;
}
} // namespace

Canvas::Canvas() {
    registry().push_back(this);
}

Canvas::~Canvas() {
    auto& all = registry();
    // std::remove keeps the rest in creation order, which All() promises.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Canvas*>& Canvas::All() {
    return registry();
}

void Canvas::Awake() {
    UIRect* rect = GetComponent<UIRect>();
    if (!rect) rect = gameObject().AddComponent<UIRect>();
    rect->anchored = false;
    rect->sizeDelta = {float(gfx::CANVAS_WIDTH), float(gfx::CANVAS_HEIGHT)};
    rect->pivot = {0.f, 0.f};
}

} // namespace edgefall
