#pragma once
// One weapon on the battle field. It picks an enemy, swings at it whenever the attack tick lets
// it, deals a randomised hit with a chance of a critical, wears down by one with every swing and
// must be repaired when its durability runs out. Each landed hit pays gold, experience and damage
// statistics through the event bus.
//
// The swing is played by the SwordSwing on the animator object below the sword: the sword sets
// its trigger and the swing calls back (through SwordAnimationReceiver) at the start, the trail
// and the impact, and (through SwordAnimationStateMachine) when it is back at rest.
#include "battle/SwordProp.h"
#include "core/BigInteger.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace edgefall {

class ArmoryData;
class E_Sword;
class Enemy;
class ForgeData;
class Gauge;
class SpriteRenderer;
class SwordFixFeedback;
class SwordSwing;
class SwordTrail;
struct SwordInfo;

class Sword final : public Component {
  public:
    enum class State : int { ATTACKABLE = 0, AUTO_ATTACKING = 1, ATTACKING = 2, FIXING = 3, UNAVAILABLE = 4 };

    static constexpr Color NORMAL_COLOR{255, 255, 255, 255};
    static constexpr Color BROKEN_COLOR{128, 128, 128, 255}; // the standard mid grey
    static constexpr float CRITICAL_SHAKE_AMOUNT = 0.4f;
    static constexpr float CRITICAL_SHAKE_DURATION = 0.3f;
    static constexpr float HIGH_CRITICAL_PROB = 0.5f;
    static constexpr int MAX_TRAILS = 3;

    // ---- Inspector fields, set by the builder. ----
    SwordProp m_Prop;
    Gauge* m_FixGauge = nullptr;
    SwordFixFeedback* m_FixGaugeFeedback = nullptr;
    Transform* m_Model = nullptr;      // its children are the weapon's visual, replaced per definition
    Transform* m_TrailTrans = nullptr; // anchor of the swing trail
    SwordSwing* m_Animator = nullptr;
    std::string m_AttackTrailPrefab = "trail/white"; // the trail's image, from the definition
    Vec2 m_ModelSize{0.9f, 2.6f};                    // world size of the weapon's picture
    Vec2 m_ModelPivot{0.5f, 0.06f};                  // the grip, which the swing turns about
    int m_ModelSortingOrder = 20;
    int m_StatSource = -1; // whose statistics its hits feed (StatSource); -1 none

    // Shared by all swords: the accumulated staggered start of the first swings.
    static inline float s_FirstAttackDelay = 0.f;

    // ---- State ----
    State state() const { return m_State; }
    BigInteger damage() const { return m_Prop.damage(); }
    const BigInteger& goldPerAttack() const { return m_Prop.goldPerAttack(); }
    Enemy* target() const;
    bool m_HighCriticalMode = false;
    bool m_AllCriticalMode = false;
    bool m_IsFirstAttack = true;

    // Creation: caches the animation ids and finds the animator when unset.
    void Awake() override;
    // Destruction: a refill running on the gauge stops with the sword.
    void OnDestroy() override;

    // Shows the model and the gauge, full gauge, attackable; stops every routine (a refill too).
    void Appear();
    bool HasTarget() const;
    // Keeps a live target; else picks uniformly among the live enemies (none: target unchanged).
    // Empty slots (null) are skipped.
    void AssignNewTarget(const std::vector<Enemy*>& enemies);
    // The automatic swing of one attack tick (started by the sword controller).
    Routine AutoAttackRoutine();
    // Runs the automatic swing of this tick: the routine while the staggered start lasts, else
    // the trigger at once (the routine would do nothing more).
    void StartAutoAttack();
    void TriggerAutoAttack(Enemy* target);

    // Swing callbacks.
    void AttackStart();
    void ShowTrail();
    void AttackTarget();
    void AttackFinish();
    // Resolves one hit; the touch attack calls it directly.
    void AttackTarget(const BigInteger& damage, const BigInteger& goldPerAttack, bool isTouchAttack);

    void ResetDelayAttack();
    void InitFixGauge();
    void ResetFixGauge();
    // One repair touch (only while FIXING).
    void Fix();
    void ChangeColor(Color color);

    // Stat setters.
    void InitPropUsingInfo(const SwordInfo& info);
    void InitPropUsingEntity(const E_Sword& entity);
    void UpdatePropUsingForgeData(const ForgeData& data);
    void UpdatePropUsingArmoryData(const ArmoryData& data);
    void ChangeAttackDelay(float targetDelay);
    void SpeedUpAttack(float rate);
    void ResetAttackSpeed();

    // For tests and the debug panel.
    bool refilling() const { return m_Refilling; }
    const std::string& modelKey() const { return m_ModelKey; }
    const std::vector<SwordTrail*>& trails() const { return m_Trails; }

  private:
    Routine RefillAfterFrame();
    void StartRefill();
    void FixComplete();
    void ReplaceModel(const std::string& prefabKey);
    void SetModelVisible(bool visible);
    void SetGaugeVisible(bool visible);

    State m_State = State::ATTACKABLE;
    Handle<Enemy> m_Target;
    std::uint32_t m_AttackAnimId = 0;
    std::uint32_t m_IdleAnimHash = 0;
    std::uint32_t m_AnimSpeedId = 0;
    std::string m_ModelKey;
    std::vector<SwordTrail*> m_Trails;
    std::vector<SpriteRenderer*> m_RendererBuffer;
    std::vector<Enemy*> m_CandidateBuffer;
    bool m_Refilling = false;
};

} // namespace edgefall
