/*
 * Runs a fixed pool of particles through birth, drift and fade. Awake makes the sprites, Play
 * gives each a random life and place, and Update moves them and respawns the expired ones while
 * playing. After Stop nothing is respawned, so the set empties by itself.
 */
#include "stage/FeverParticles.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"

namespace edgefall {

void FeverParticles::Awake() {
    m_Particles.resize(size_t(m_Count > 0 ? m_Count : 0));
    for (Particle& p : m_Particles) {
        GameObject* go = GameObject::Create("FeverParticle", &transform());
        // A slot without a sprite never becomes alive, since Respawn returns early, so Update can
        // use the sprite unchecked.
        if (!go) continue;
        p.sprite = go->AddComponent<SpriteRenderer>();
        p.sprite->sprite = m_Sprite;
        p.sprite->color = m_Color;
        p.sprite->size = m_Size;
        p.sprite->sortingOrder = m_SortingOrder;
        go->SetActive(false);
    }
}

void FeverParticles::Respawn(Particle& p, bool scatterAge) {
    if (!p.sprite) return;
    p.life = m_Lifetime * Random::Range(0.6f, 1.f);
    // Play scatters the ages so the particles do not all expire together; the start is shifted by
    // the same age to match.
    p.age = scatterAge ? Random::Range(0.f, p.life) : 0.f;
    p.velocity = {Random::Range(-0.2f, 0.2f), m_Speed * Random::Range(0.6f, 1.2f), 0.f};
    const Vec3 start{Random::Range(-m_Area.x * 0.5f, m_Area.x * 0.5f),
                     Random::Range(-m_Area.y * 0.5f, m_Area.y * 0.5f), 0.f};
    p.sprite->transform().SetLocalPosition(start + p.velocity * p.age);
    p.sprite->gameObject().SetActive(true);
    p.alive = true;
}

void FeverParticles::Play() {
    if (m_Playing) return;
    m_Playing = true;
    for (Particle& p : m_Particles)
        Respawn(p, true);
}

void FeverParticles::Stop() {
    m_Playing = false;
} // live particles finish their flight

int FeverParticles::visibleCount() const {
    int n = 0;
    for (const Particle& p : m_Particles)
        n += p.alive ? 1 : 0;
    return n;
}

void FeverParticles::Update() {
    const float dt = Time::deltaTime();
    for (Particle& p : m_Particles) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= p.life) {
            p.alive = false;
            p.sprite->gameObject().SetActive(false);
            if (m_Playing) Respawn(p, false);
            continue;
        }
        Transform& t = p.sprite->transform();
        t.SetLocalPosition(t.localPosition() + p.velocity * dt);
        // Falls from 1 to 0 over the life. At half life k is 0.5: alpha 255 becomes 127 and the
        // scale is 0.75.
        const float k = 1.f - p.age / p.life;
        p.sprite->color.a = std::uint8_t(float(m_Color.a) * k);
        t.SetLocalScale(0.5f + 0.5f * k);
    }
}

} // namespace edgefall
