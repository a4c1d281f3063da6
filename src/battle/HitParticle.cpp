#include "battle/HitParticle.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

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
    // The burst turns a little each play instead of drawing from the game's generator, so
    // presentation never shifts the battle's random sequence.
    EnsureSparks();
    const float turn = float(m_PlayCount % 7) * 0.41f;
    ++m_PlayCount;
    const int n = int(m_Sparks.size());
    for (int i = 0; i < n; ++i) {
        SpriteRenderer* s = m_Sparks[size_t(i)];
        Transform& t = s->transform();
        KillTweensOf(t);
        KillTweensOf(s->gameObject());
        s->gameObject().SetActive(true);
        s->color = m_Color;
        t.SetLocalPosition({0.f, 0.f, 0.f});
        t.SetLocalScale(1.f);
        const float a = turn + float(i) * (2.f * Mathf::PI / float(n));
        const float reach = m_Distance * (i % 2 ? 0.7f : 1.f);
        const Vec3 end{std::cos(a) * reach, std::sin(a) * reach, 0.f};
        GameObject* go = &s->gameObject();
        Sequence(go)
            .Append(LocalMoveTo(t, end, m_Duration).SetEase(Ease::OutCubic))
            .Join(ScaleTo(t, 0.2f, m_Duration).SetEase(Ease::InQuad))
            .AppendCallback([go] { go->SetActive(false); });
    }
}

} // namespace edgefall
