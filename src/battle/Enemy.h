#pragma once
// One target on the battle field: health, a gauge above it, hits from swords, a short death
// sequence, drops through the event bus and the death notice to the stage flow. NormalEnemy and
// BossEnemy differ in what they announce and drop.
//
// The enemy's world part (model, shadow, particles) lives under its own object; its interface
// part (the gauge and the damage-number spot) lives on the battle overlay canvas in m_UIRoot,
// follows the enemy on screen every frame and is destroyed with it.
#include "battle/EnemyProp.h"
#include "core/BigInteger.h"
#include "data/EnemyData.h"
#include "data/EnemyInfo.h"
#include "data/IEnemySlotSource.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

#include <optional>
#include <string_view>

namespace edgefall {

class EnemyModel;
class Gauge;
class DamageTextGenerator;
class BattleFeedback;
class HitParticle;
class SpriteRenderer;

class Enemy : public Component, public IEnemySlotSource {
  public:
    static constexpr float DROP_DELAY = 1.5f;      // death to drops
    static constexpr float POST_DYING_DELAY = 2.f; // drops to the end of the death sequence
    static constexpr float DISAPPEAR_LIFETIME = 3.f;
    static constexpr int DISAPPEAR_SOUND_LIMIT = 3;
    static constexpr float DROP_SINGLE_PROBABILITY = 0.01f;
    static constexpr std::string_view CRITICAL_FEEDBACK_TAG = "CriticalFeedback";
    static constexpr std::string_view DISAPPEAR_SOUND = "disappear";
    // Canvas pixels above the enemy's feet where its damage numbers start.
    static constexpr float DAMAGE_TEXT_LIFT = 60.f;

    // ---- Inspector fields, set by the template. ----
    Transform* m_ModelRoot = nullptr;
    GameObject* m_Shadow = nullptr;
    Gauge* m_Gauge = nullptr;
    GameObject* m_GaugeHolder = nullptr; // on the overlay, moved to the model's gauge anchor
    DamageTextGenerator* m_DamageTextGenerator = nullptr;
    BattleFeedback* m_HitFeedback = nullptr;
    HitParticle* m_NormalHitParticle = nullptr;
    HitParticle* m_CriticalHitParticle = nullptr;
    HitParticle* m_DeathParticle = nullptr;
    GameObject* m_UIRoot = nullptr; // overlay part of this enemy
    // Found at start-up by the tag "CriticalFeedback" (may stay null).
    BattleFeedback* m_CriticalFeedback = nullptr;

    // Health and rewards from a definition; puts the kind's model in place.
    void InitWithInfo(const EnemyInfo& info, double defaultHealth, int gain);
    // Finds the model, and shows the gauge at its anchor from the next frame on.
    void Appear();
    // One hit from a sword.
    void Damage(const BigInteger& damage, bool isCritical, bool isTouchAttack);
    bool IsDamagable() const { return m_Prop.health > 0; }

    virtual void Die();
    virtual void DropItem() {}
    virtual void InvokePostDyingEvent() {}

    // The stage flow enables the drops of the enemy whose death cleared the stage.
    void EnableDroppingItem() { m_IsDroppingItemEnabled = true; }
    bool isDroppingItemEnabled() const { return m_IsDroppingItemEnabled; }
    // Leaves the field without dying: no event, no drop; gone 3 s later.
    void Disappear();
    // Local position on the field; lower enemies are drawn in front.
    void Place(Vec3 localPosition);

    EnemyProp& properties() { return m_Prop; }
    const EnemyProp& properties() const { return m_Prop; }
    // Health and maximum set exactly (a rebuilt field); the gauge follows.
    void SetHealth(const BigInteger& health, const BigInteger& maxHealth);
    const std::optional<EnemyData>& data() const { return m_Data; }
    void data(std::optional<EnemyData> d) { m_Data = std::move(d); }

    EnemyModel* model() const { return m_Model; }
    bool isDying() const { return m_IsDying; }

    // ---- IEnemySlotSource (saving the field) ----
    bool SlotIsAlive() const override;
    int SlotEnemyIndex() const override;
    Vec3 SlotLocalPosition() const override;
    BigInteger SlotHealth() const override { return m_Prop.health; }
    BigInteger SlotMaxHealth() const override { return m_Prop.maxHealth; }
    BigInteger SlotRewardGold() const override;
    BigInteger SlotRewardRuby() const override;

    // ---- Hooks ----
    void Awake() override;      // creation: keeps a weak handle on the overlay part
    void Start() override;      // before its first frame: Appear() again, the critical feedback
    void LateUpdate() override; // after tweens: the overlay part follows the enemy on screen
    void OnEnable() override;   // the overlay part shows with the enemy
    void OnDisable() override;
    void OnDestroy() override; // the overlay part goes with it

  protected:
    void HideBody();
    void PlayDisappearSound();

    EnemyProp m_Prop;
    std::optional<EnemyData> m_Data;
    bool m_IsDroppingItemEnabled = false;
    bool m_IsDying = false;
    EnemyModel* m_Model = nullptr;
    SpriteRenderer* m_Renderer = nullptr;

  private:
    Routine ShowGaugeNextFrame();
    void FollowOnScreen();
    void StoreRemainHealth();

    // The overlay part may be freed before this enemy when the scene ends; reach it through this.
    GameObject* uiRoot() const;

    Handle<GameObject> m_UIRootHandle;
    Sequence m_DeathSeq;
    Coroutine m_GaugeRoutine;
    bool m_GaugePlaced = false;
    Vec3 m_GaugeWorld;
};

} // namespace edgefall
