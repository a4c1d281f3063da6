/*
 * Animates an enemy's sprite with tween sequences and builds the template objects for each art
 * key. The body is driven either by the looping idle bob or by one action, a flinch or a fall, and
 * an action kills both sequences before it starts. A flinch ends by returning to idle, while the
 * fall keeps its last pose.
 */
#include "battle/EnemyModel.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"

#include <map>
#include <memory>
#include <string>

namespace edgefall {

namespace {
constexpr Color HURT_TINT{255, 120, 120, 255};
}

Vec3 EnemyModel::gaugePosition() const {
    return m_GaugeTrans ? m_GaugeTrans->position() : transform().position();
}

void EnemyModel::Start() {
    PlayIdle();
}

// The flinch's last callback uses this component, so the sequences must not outlive it.
void EnemyModel::OnDestroy() {
    m_Idle.Kill();
    m_Action.Kill();
}

void EnemyModel::PlayIdle() {
    m_State = "Idle";
    if (!m_Renderer) return;
    Transform& body = m_Renderer->transform();
    body.SetLocalScale(1.f);
    // m_Action is left alone, because the flinch calls this method from its own last step.
    m_Idle.Kill();
    m_Idle = Sequence(&gameObject())
                 .Append(ScaleTo(body, Vec3{1.04f, 0.95f, 1.f}, 0.45f).SetEase(Ease::InOutSine))
                 .Append(ScaleTo(body, Vec3{1.f, 1.f, 1.f}, 0.45f).SetEase(Ease::InOutSine))
                 .SetLoops(-1);
}

void EnemyModel::Play(std::string_view state, float normalizedTime) {
    if (!m_Renderer) return;
    if (state != TAKE_DAMAGE_STATE) return;
    // A restart from the beginning: the previous flinch is dropped where it stands.
    m_Action.Kill();
    m_Idle.Kill();
    // m_State is only a view, so it points at the constant and not at the caller's text, which may
    // be gone sooner.
    m_State = TAKE_DAMAGE_STATE;
    Transform& body = m_Renderer->transform();
    SpriteRenderer* renderer = m_Renderer;
    body.SetLocalScale(Vec3{1.15f, 0.82f, 1.f});
    renderer->color = HURT_TINT;
    m_Action = Sequence(&gameObject())
                   .Append(ScaleTo(body, Vec3{1.f, 1.f, 1.f}, 0.25f).SetEase(Ease::OutBack))
                   .InsertCallback(0.12f, [renderer] { renderer->color = gfx::WHITE; })
                   .AppendCallback([this] { PlayIdle(); });
}

// The fall takes 0.2 s to squash and tilt, holds for 0.2 s and flattens for 0.6 s, 1.0 s in all.
void EnemyModel::SetTrigger(std::string_view trigger) {
    if (trigger != DIE_TRIGGER || !m_Renderer) return;
    m_Action.Kill();
    m_Idle.Kill();
    m_State = "Die";
    Transform& body = m_Renderer->transform();
    // A death within 0.12 s of a hit kills the callback that would clear the hurt tint, so it is
    // cleared here.
    m_Renderer->color = gfx::WHITE;
    // Squashes flat and tips over while the death sequence runs.
    m_Action = Sequence(&gameObject())
                   .Append(ScaleTo(body, Vec3{1.25f, 0.55f, 1.f}, 0.2f).SetEase(Ease::OutQuad))
                   .Join(RotateTo(body, -12.f, 0.2f))
                   .AppendInterval(0.2f)
                   .Append(ScaleTo(body, Vec3{1.3f, 0.3f, 1.f}, 0.6f).SetEase(Ease::InQuad));
}

const Prefab& EnemyModel::TemplateFor(std::string_view artKey) {
    // One template per art key for the life of the process; Instantiate keeps a pointer to it.
    static std::map<std::string, std::unique_ptr<Prefab>, std::less<>> templates;
    auto it = templates.find(artKey);
    if (it != templates.end()) return *it->second;
    std::string key(artKey);
    auto prefab = std::make_unique<Prefab>();
    prefab->name = "Model " + key;
    // The key is captured by value because build can run long after artKey's text is gone.
    prefab->build = [key](GameObject& go) {
        auto* model = go.AddComponent<EnemyModel>();
        GameObject* body = GameObject::Create("Body", &go.transform());
        auto* sprite = body->AddComponent<SpriteRenderer>();
        sprite->sprite = key;
        sprite->size = {MODEL_SIZE, MODEL_SIZE};
        sprite->pivot = {0.5f, 0.f}; // feet on the ground, so the squash stays grounded
        body->transform().SetLocalPosition({0.f, -MODEL_SIZE * 0.4f, 0.f});
        GameObject* anchor = GameObject::Create("GaugeAnchor", &go.transform());
        // The feet are at -0.6 and the 1.5 high sprite reaches 0.9, so the anchor at 1.08 clears
        // it by 0.18.
        anchor->transform().SetLocalPosition({0.f, MODEL_SIZE * 0.72f, 0.f});
        model->m_Renderer = sprite;
        model->m_GaugeTrans = &anchor->transform();
    };
    // Taken before the move empties prefab; the object itself stays put on the heap as the map
    // grows.
    const Prefab& ref = *prefab;
    templates.emplace(std::move(key), std::move(prefab));
    return ref;
}

} // namespace edgefall
