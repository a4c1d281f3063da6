/*
 * Computes a drawable's final colour from its own tint and its ancestors' opacity, uncached.
 */
#include "engine/Graphic.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <algorithm>

namespace edgefall {

float Graphic::groupAlpha() const {
    // Two groups at 0.5 give 0.25; with no group it stays 1.
    float a = 1.f;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled())
            a *= std::clamp(g->alpha, 0.f, 1.f);
    return a;
}

Color Graphic::effectiveColor() const {
    return MultiplyColor(color, stateTint).Faded(groupAlpha());
}

} // namespace edgefall
