#pragma once
// A burst of small sprites that fly out from the object and fade: the hit sparks, the critical
// burst and the puff of a vanishing enemy. The sprites are made once and reused on every play.
#include "engine/Component.h"
#include "engine/Math.h"

#include <string>
#include <vector>

namespace edgefall {

class SpriteRenderer;

class HitParticle final : public Component {
  public:
    // Inspector fields.
    int m_Count = 6;
    std::string m_Sprite; // empty: small solid squares
    Color m_Color = gfx::WHITE;
    float m_Size = 0.18f;    // world units
    float m_Distance = 0.6f; // how far the sparks fly
    float m_Duration = 0.35f;
    int m_SortingOrder = 600;

    void Start() override;
    void Play();
    int playCount() const { return m_PlayCount; }

  private:
    void EnsureSparks();
    std::vector<SpriteRenderer*> m_Sparks;
    bool m_Made = false;
    int m_PlayCount = 0;
};

} // namespace edgefall
