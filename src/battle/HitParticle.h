#pragma once
// A burst of small sprites that fly out from the object and shrink: the hit sparks, the critical
// burst and the puff of a vanishing enemy. The sprites are made once and reused on every play,
// and the burst is animated here frame by frame, so a hit costs no tween and no allocation.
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
    // Every frame while a burst runs: moves and shrinks the sparks, hides them at the end.
    void Update() override;
    void Play();
    int playCount() const { return m_PlayCount; }
    bool isPlaying() const { return m_Elapsed >= 0.f; }

  private:
    void EnsureSparks();
    void Apply(float t);

    std::vector<SpriteRenderer*> m_Sparks;
    std::vector<Vec3> m_Ends;
    bool m_Made = false;
    float m_Elapsed = -1.f; // < 0: idle
    int m_PlayCount = 0;
};

} // namespace edgefall
