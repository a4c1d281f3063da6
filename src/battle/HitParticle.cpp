/*
 * Runs a spark burst from a single clock. Play picks an end point for each spark and sets the
 * clock to 0, Update moves it on, and Apply turns the progress from 0 to 1 into positions and
 * scales. A negative clock means idle, and a Play during a burst restarts the same sprites from
 * the centre.
 */
#include "battle/HitParticle.h"

#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <cmath>

namespace edgefall {

void HitParticle::Start() {
    EnsureSparks();
}

void HitParticle::EnsureSparks() {
    // Made once, after the builder has set the look (Awake may run before that).
    if (m_Made) return;
    m_Made = true;
    m_Sparks.reserve(size_t(m_Count));
    // Sized like m_Sparks, so one index serves both; a later change of m_Count has no effect.
    m_Ends.resize(size_t(m_Count));
    for (int i = 0; i < m_Count; ++i) {
        GameObject* go = GameObject::Create("Spark", &transform());
        auto* sprite = go->AddComponent<SpriteRenderer>();
        sprite->sprite = m_Sprite;
        sprite->color = m_Color;
        sprite->size = {m_Size, m_Size};
        sprite->sortingOrder = m_SortingOrder;
        go->SetActive(false);
        m_Sparks.push_back(sprite);
    }
}

void HitParticle::Play() {
    EnsureSparks();
    // The burst turns a little each play instead of drawing from the game's generator, so
    // presentation never shifts the battle's random sequence.
    const float turn = float(m_PlayCount % 7) * 0.41f;
    ++m_PlayCount;
    const int n = int(m_Sparks.size());
    for (int i = 0; i < n; ++i) {
        const float a = turn + float(i) * (2.f * Mathf::PI / float(n));
        // Odd sparks fly shorter: with a distance of 0.6 they reach 0.42.
        const float reach = m_Distance * (i % 2 ? 0.7f : 1.f);
        m_Ends[size_t(i)] = {std::cos(a) * reach, std::sin(a) * reach, 0.f};
        m_Sparks[size_t(i)]->gameObject().SetActive(true);
    }
    m_Elapsed = 0.f;
    // Puts reused sparks back at the centre at once, not at their last end points.
    Apply(0.f);
}

void HitParticle::Update() {
    if (m_Elapsed < 0.f) return;
    m_Elapsed += Time::deltaTime();
    if (m_Elapsed >= m_Duration) {
        for (SpriteRenderer* s : m_Sparks)
            s->gameObject().SetActive(false);
        m_Elapsed = -1.f;
        return;
    }
    // The clock runs on while unseen, so the burst still ends on time.
    if (!Engine::unseen()) Apply(m_Duration > 0.f ? m_Elapsed / m_Duration : 1.f);
}

void HitParticle::Apply(float t) {
    const float out = EaseValue(Ease::OutCubic, t);
    const float scale = Mathf::Lerp(1.f, 0.2f, EaseValue(Ease::InQuad, t));
    for (size_t i = 0; i < m_Sparks.size(); ++i) {
        Transform& tr = m_Sparks[i]->transform();
        tr.SetLocalPosition(m_Ends[i] * out);
        tr.SetLocalScale(scale);
    }
}

} // namespace edgefall
