#pragma once
// Fever-mode particles: a fixed set of small sprites that drift up and fade, respawning while
// playing. Everything is made once at creation, so playing allocates nothing.
#include "engine/Component.h"
#include "engine/Math.h"

#include <string>
#include <vector>

namespace edgefall {

class SpriteRenderer;

class FeverParticles final : public Component {
  public:
    // ---- Set up by the scene builder. ----
    std::string m_Sprite; // empty: solid squares
    Color m_Color{255, 210, 80, 255};
    int m_Count = 24;
    Vec2 m_Area{7.f, 10.f}; // world units around the object
    Vec2 m_Size{0.12f, 0.12f};
    float m_Speed = 1.5f; // world units per second, upwards
    float m_Lifetime = 1.6f;
    int m_SortingOrder = 5;

    void Awake() override;  // creation: makes the sprites, hidden
    void Update() override; // every frame while playing or fading out

    void Play();
    void Stop();
    bool isPlaying() const { return m_Playing; }
    int visibleCount() const;

  private:
    struct Particle {
        SpriteRenderer* sprite = nullptr;
        float age = 0.f;
        float life = 1.f;
        Vec3 velocity;
        bool alive = false;
    };
    void Respawn(Particle& p, bool scatterAge);

    std::vector<Particle> m_Particles;
    bool m_Playing = false;
};

} // namespace edgefall
