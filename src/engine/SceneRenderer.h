#pragma once
// Draws the loaded scene through a gfx::Renderer: world sprites seen by the main camera (by
// sortingOrder, then hierarchy order), then canvases by sortingOrder, children after parents.
// Inactive objects and disabled drawables are skipped.
#include "engine/Math.h"

#include <vector>

namespace edgefall {

namespace gfx {
class Renderer;
}
class Scene;
class SpriteRenderer;
class Canvas;
class Transform;
struct Affine2;

class SceneRenderer final {
  public:
    explicit SceneRenderer(gfx::Renderer& renderer) : m_Renderer(renderer) {}
    // Begins and ends the frame.
    void Draw(Scene* scene, Color clear = {0, 0, 0, 255});
    int lastDrawnCount() const { return m_Drawn; }

  private:
    void DrawUI(Transform& t, const Affine2& parent, float alpha);
    gfx::Renderer& m_Renderer;
    std::vector<SpriteRenderer*> m_Sprites; // reused every frame
    std::vector<Canvas*> m_Canvases;
    int m_Drawn = 0;
};

} // namespace edgefall
