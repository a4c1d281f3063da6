#pragma once
// The look of one enemy kind: its sprite, the anchor its health gauge hangs from, and the few
// animation states the battle asks for (an idle bob, "Take Damage", and the fall on
// "trigger_die"). Model templates are made once per art key and shared.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

#include <string_view>

namespace edgefall {

class SpriteRenderer;
struct Prefab;

class EnemyModel final : public Component {
  public:
    static constexpr std::string_view TAKE_DAMAGE_STATE = "Take Damage";
    static constexpr std::string_view DIE_TRIGGER = "trigger_die";
    // World size of a model sprite before the enemy's scale.
    static constexpr float MODEL_SIZE = 1.5f;

    // Inspector fields.
    SpriteRenderer* m_Renderer = nullptr;
    Transform* m_GaugeTrans = nullptr;

    // World position of the gauge anchor.
    Vec3 gaugePosition() const;

    // Plays a named state from the given point of its length (0 = its start).
    void Play(std::string_view state, float normalizedTime = 0.f);
    void SetTrigger(std::string_view trigger);
    // The state playing now ("Idle", "Take Damage", "Die").
    std::string_view currentState() const { return m_State; }

    void Start() override; // the idle bob
    void OnDestroy() override;

    // The shared template for an art key ("enemy/slime_green"), made on first use.
    static const Prefab& TemplateFor(std::string_view artKey);

  private:
    void PlayIdle();

    std::string_view m_State = "Idle";
    Sequence m_Idle;
    Sequence m_Action;
};

} // namespace edgefall
