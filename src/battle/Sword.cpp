/*
 * Runs one sword through its states: ATTACKABLE, AUTO_ATTACKING during a swing, and FIXING from
 * the swing that uses up its durability until the refill completes. AttackStart spends durability,
 * AttackTarget lands the hit and pays for it, and AttackFinish frees the sword unless it is being
 * fixed. The properties build on each other: an InitProp method sets the raw values, and
 * UpdatePropUsingArmoryData then derives the bonuses from them. The first-attack delay runs on
 * from sword to sword, so that they do not all strike at once.
 */
#include "battle/Sword.h"

#include "battle/BattleSound.h"
#include "battle/Enemy.h"
#include "battle/Gauge.h"
#include "battle/HapticFeedback.h"
#include "battle/StatisticsCounter.h"
#include "battle/SwordFixFeedback.h"
#include "battle/SwordPropCalculator.h"
#include "battle/SwordSwing.h"
#include "battle/SwordTrail.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/IntegerUtil.h"
#include "core/RunStats.h"
#include "core/StaticParams.h"
#include "core/Utility.h"
#include "data/DatabaseManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "ui/CameraShake.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>

namespace edgefall {
namespace {

// A fixed name lets SpeedUpAttack cancel a finish that it scheduled earlier.
constexpr std::string_view ATTACK_FINISH_INVOKE = "AttackFinish";
constexpr int32_t SWING_SOUND_LIMIT = 5;
constexpr int32_t HIT_SOUND_LIMIT = 5;
constexpr std::string_view CRITICAL_HIT_SOUND = "hit_3";

} // namespace

Enemy* Sword::target() const {
    return m_Target.get();
}

void Sword::Awake() {
    m_AttackAnimId = SwordSwing::StringToHash(SwordSwing::TRIGGER_ATTACK);
    m_IdleAnimHash = SwordSwing::StringToHash(SwordSwing::IDLE_STATE);
    m_AnimSpeedId = SwordSwing::StringToHash(SwordSwing::PARAM_ANIM_SPEED);
    if (!m_Animator) m_Animator = GetComponentInChildren<SwordSwing>(true);
}

void Sword::OnDestroy() {
    // The gauge may be going down in the same teardown, so it is asked first; otherwise its refill
    // would run on for a sword that is gone.
    if (m_FixGauge && !m_FixGauge->isDestroying()) m_FixGauge->StopRefill();
}

void Sword::Appear() {
    SetModelVisible(true);
    SetGaugeVisible(true);
    m_State = State::ATTACKABLE;
    ResetFixGauge();
    // Also drops a staggered first attack and a refill still waiting in RefillAfterFrame.
    StopAllCoroutines();
    // The refill runs on the gauge; it belongs to this sword's routines all the same.
    if (m_FixGauge) m_FixGauge->StopRefill();
    m_Refilling = false;
}

bool Sword::HasTarget() const {
    Enemy* enemy = m_Target.get();
    return enemy && !enemy->isDestroying() && enemy->IsDamagable();
}

// Keeps a target that can still be hit, so the sword does not hop between enemies. With no
// candidate the old handle stays, and HasTarget goes on answering false.
void Sword::AssignNewTarget(const std::vector<Enemy*>& enemies) {
    if (HasTarget()) return;
    m_CandidateBuffer.clear();
    for (Enemy* enemy : enemies)
        if (enemy && !enemy->isDestroying() && enemy->IsDamagable()) m_CandidateBuffer.push_back(enemy);
    if (m_CandidateBuffer.empty()) return;
    // The range includes its upper end, hence the minus one: three candidates draw 0 to 2.
    m_Target = m_CandidateBuffer[size_t(Random::Range(0, int(m_CandidateBuffer.size()) - 1))];
}

void Sword::StartAutoAttack() {
    // Once the staggered start is over the routine would only trigger and then idle for 0.1 s,
    // so the trigger is pulled at once and no routine frame is made per tick.
    if (!m_IsFirstAttack) {
        TriggerAutoAttack(m_Target.get());
        return;
    }
    StartCoroutine(AutoAttackRoutine());
}

Routine Sword::AutoAttackRoutine() {
    // Held by handle across the wait: if the enemy is gone by then this gives null, and the swing
    // simply hits nothing.
    const Handle<Enemy> target = m_Target;
    if (m_IsFirstAttack) {
        // The delay adds up over the swords: draws of 0.15 s each make the first wait 0.15 s, the
        // second 0.30 s and the third 0.45 s.
        s_FirstAttackDelay += Random::Range(0.1f, 0.2f);
        co_await WaitForSeconds(s_FirstAttackDelay);
        m_IsFirstAttack = false;
    }
    TriggerAutoAttack(target.get());
    co_await WaitForSeconds(0.1f);
}

void Sword::TriggerAutoAttack(Enemy* target) {
    // A sword in mid-swing or being fixed ignores the trigger and keeps its target, so swings
    // cannot overlap.
    if (m_State != State::ATTACKABLE) return;
    m_Target = target;
    m_State = State::AUTO_ATTACKING;
    if (m_Animator) m_Animator->SetTrigger(m_AttackAnimId);
}

void Sword::AttackStart() {
    if (m_FixGauge) m_FixGauge->UseValue(1.0);
    m_Prop.currDurability(m_Prop.currDurability() - 1);
    BattleSound::Get().PlayPlayerEffect(BattleSound::SwordSwing(Random::Range(1, 5)), SWING_SOUND_LIMIT,
                                        true);
    // The swing that spends the last point still lands, because AttackTarget does not look at the
    // state; the fixing starts alongside it.
    if (m_Prop.currDurability() == 0) StartRefill();
}

// Reuses a trail that has finished, makes a new one while there are fewer than MAX_TRAILS, and
// otherwise restarts the first.
void Sword::ShowTrail() {
    if (!m_TrailTrans) return;
    SwordTrail* trail = nullptr;
    for (SwordTrail* t : m_Trails)
        if (!t->playing()) {
            trail = t;
            break;
        }
    if (!trail && int(m_Trails.size()) < MAX_TRAILS) {
        GameObject* go = GameObject::Create("Trail", m_TrailTrans);
        if (!go) return;
        auto* renderer = go->AddComponent<SpriteRenderer>();
        renderer->size = {1.6f, 1.1f};
        renderer->pivot = {0.85f, 0.5f};
        // One step below the model, so the trail is drawn behind the blade.
        renderer->sortingOrder = m_ModelSortingOrder - 1;
        trail = go->AddComponent<SwordTrail>();
        trail->m_Renderer = renderer;
        m_Trails.push_back(trail);
    }
    // The list has an entry here as long as MAX_TRAILS is above 0, since a failed creation has
    // already returned.
    if (!trail) trail = m_Trails.front();
    // Set on every show, because a reused trail may still carry the sprite of an earlier model.
    if (trail->m_Renderer) trail->m_Renderer->sprite = m_AttackTrailPrefab;
    trail->transform().SetLocalPosition({});
    trail->transform().SetLocalRotationZ(0.f);
    trail->Play(std::min(m_Prop.attackDelaySpeedUpRate, 3.f));
}

void Sword::AttackTarget() {
    double d = m_Prop.damage().ToDouble();
    const float r = Random::Range(-1.f, 1.f);
    // Spreads the damage by up to a fifth either way: 100 becomes 80 to 120.
    d = d + (d * double(0.2f)) * double(r);
    AttackTarget(BigInteger::FromDouble(d), m_Prop.goldPerAttack(), false);
}

void Sword::AttackFinish() {
    // The state must stay FIXING here, or a broken sword could attack before its refill is done.
    // The broken colour therefore appears when the last swing ends, not when it starts.
    if (m_State == State::FIXING)
        ChangeColor(BROKEN_COLOR);
    else
        m_State = State::ATTACKABLE;
}

// Lands one hit, automatic or by touch. The order matters: the critical draw, the target check,
// the damage, the statistics, and last the events that announce gold, experience and damage.
void Sword::AttackTarget(const BigInteger& damage, const BigInteger& goldPerAttack, bool isTouchAttack) {
    const float p = m_HighCriticalMode ? HIGH_CRITICAL_PROB : m_Prop.criticalProb;
    // The draw happens even when every hit is critical, so fever does not shift later draws.
    const bool drawn = Utility::CheckProbability(p);
    const bool critical = drawn || m_AllCriticalMode;

    Enemy* enemy = m_Target.get();
    if (!enemy || enemy->isDestroying() || !enemy->IsDamagable()) {
        // A swing without a valid target pays nothing and makes no hit sound; only the critical
        // draw has been used.
        m_Target.reset();
        return;
    }

    BigInteger hit = damage;
    if (critical) {
        hit *= BigInteger(2);
        if (StaticParams::GetValue<bool>(StaticParams::VIBRATION, true))
            HapticFeedback::Get().PlayMediumImpact();
        if (!isTouchAttack)
            if (MainCameraController* camera = MainCameraController::Instance())
                camera->Shake(CRITICAL_SHAKE_AMOUNT, CRITICAL_SHAKE_DURATION);
    }
    const double hd = hit.ToDouble();
    // The ratio applies after the doubling: 100 damage, critical, with ratio 0.5 gives 200 and
    // then 300.
    const BigInteger finalDamage = BigInteger::FromDouble(hd + hd * double(m_Prop.additionalDamageRatio));

    const std::string_view hitSound = critical ? CRITICAL_HIT_SOUND : BattleSound::Hit(Random::Range(1, 3));
    BattleSound::Get().PlayImpact(hitSound, HIT_SOUND_LIMIT, false);

    // The enemy is not used after this call, so the payout below does not depend on its surviving
    // the hit.
    enemy->Damage(finalDamage, critical, isTouchAttack);
    if (critical) ++RunStats::Current().criticals;

    DatabaseManager& db = DatabaseManager::Instance();
    const ShopData& shop = db.shopData();
    // The two factors multiply: with both on, 10 gold per attack becomes 90, and a ratio of 0.5
    // makes that 135.
    const int goldFactor = (shop.isBuyGoldBoostActivated() ? 3 : 1) * (m_HighCriticalMode ? 3 : 1);
    BigInteger gold = goldPerAttack * BigInteger(goldFactor);
    const double gd = gold.ToDouble();
    gold = BigInteger::FromDouble(gd + gd * double(m_Prop.additionalGoldRatio));

    // With a highest major stage index of 4 a hit gives 15 experience, or 45 boosted; a touch hit
    // gets half of that in whole points, 7 or 22.
    int32_t exp = (db.userData().maxMajorStageIdx() + 1) * (shop.isBuyExpBoostActivated() ? 9 : 3);
    if (isTouchAttack) exp /= 2;

    // Takes the amounts from before the factors, so that the shares can be worked out again. A
    // critical that the draw did not give is marked as fever's. The pointers lead to locals and
    // hold only for this call.
    StatisticsCounter::CountHit({m_StatSource, &damage, critical && !drawn, &finalDamage,
                                 double(m_Prop.additionalDamageRatio), &goldPerAttack,
                                 double(m_Prop.additionalGoldRatio), shop.isBuyGoldBoostActivated(),
                                 m_HighCriticalMode, &gold});

    EventManager& events = EventManager::Instance();
    events.Broadcast(EventId::ADD_GOLD, EventParam(gold));
    events.Broadcast(EventId::ADD_EXP, EventParam(exp));
    events.Broadcast(EventId::ADD_DAMAGE, EventParam(finalDamage));
}

// Also zeroes the running delay, so reset the swords before any of them starts attacking; a reset
// in between starts the stagger over for the rest.
void Sword::ResetDelayAttack() {
    m_IsFirstAttack = true;
    s_FirstAttackDelay = 0.f;
}

void Sword::InitFixGauge() {
    if (!m_FixGauge) return;
    m_FixGauge->SetMaxValue(double(m_Prop.maxDurability()));
    m_FixGauge->SetProgressValue(double(m_Prop.currDurability()));
}

// Shows a full gauge, where InitFixGauge shows the durability left.
void Sword::ResetFixGauge() {
    if (!m_FixGauge) return;
    m_FixGauge->SetMaxValue(double(m_Prop.maxDurability()));
    m_FixGauge->SetProgressValue(double(m_Prop.maxDurability()));
}

void Sword::StartRefill() {
    // Set before the routine starts, so no new swing can be triggered during the wait for the end
    // of the frame.
    m_State = State::FIXING;
    if (m_FixGauge) m_FixGauge->SetProgressValue(0.0);
    m_Refilling = true;
    StartCoroutine(RefillAfterFrame());
}

Routine Sword::RefillAfterFrame() {
    co_await WaitForEndOfFrame();
    if (!m_FixGauge) {
        // With no gauge there is no refill to wait for, so the sword is ready again after one
        // frame.
        FixComplete();
        co_return;
    }
    // The gauge may stand outside the sword's own tree, so its callbacks check the sword is alive.
    const Handle<Sword> self(this);
    // The refill time shrinks as the fix speed grows: 5 at rate 1, 2.5 at rate 2.
    m_FixGauge->Refill(
        5.f / float(m_Prop.fixSpeedRate),
        [self](double value) {
            // Durability follows the gauge in whole points, with fractions cut: 7.8 counts as 7.
            if (Sword* sword = self.get()) sword->m_Prop.currDurability(int(value));
        },
        [self] {
            if (Sword* sword = self.get()) sword->FixComplete();
        });
}

// A helping tap during the refill, worth 3 points per step of fix speed. It does not end the
// fixing itself; that is left to the refill's completion callback.
void Sword::Fix() {
    if (m_State != State::FIXING) return;
    const int amount = 3 * m_Prop.fixSpeedRate;
    if (m_FixGauge) m_FixGauge->AddValue(double(amount));
    char buffer[48];
    // The returned size is the full length even if the text were cut. It cannot be cut here: 12
    // characters and at most 11 for the number fit in 48.
    const auto out = fmt::format_to_n(buffer, sizeof buffer, "Sword::Fix +{}", amount);
    Log::Debug(std::string_view(buffer, out.size));
    if (m_FixGaugeFeedback) m_FixGaugeFeedback->PlayFeedbacks();
    BattleSound::Get().PlayPlayerEffect(BattleSound::Fix(Random::Range(1, 5)), BattleSound::NO_LIMIT, true);
}

void Sword::FixComplete() {
    m_Refilling = false;
    m_State = State::ATTACKABLE;
    ChangeColor(NORMAL_COLOR);
}

void Sword::ChangeColor(Color color) {
    if (!m_Model) return;
    m_Model->gameObject().GetComponentsInChildren(m_RendererBuffer, true);
    for (SpriteRenderer* renderer : m_RendererBuffer)
        renderer->color = color;
}

// Sets raw values only. Run UpdatePropUsingArmoryData afterwards, since its bonuses and the swing
// speed are computed from these.
void Sword::InitPropUsingInfo(const SwordInfo& info) {
    m_Prop.rawDamage = info.damage;
    m_Prop.attackDelay = info.attackDelay;
    m_Prop.touchAttackDelay = info.touchAttackDelay;
    m_Prop.rawGoldPerAttack = info.goldPerAttack;
    ReplaceModel(info.prefab);
    m_AttackTrailPrefab = info.trailEffect;
    ChangeColor(NORMAL_COLOR);
}

void Sword::InitPropUsingEntity(const E_Sword& entity) {
    // The database row keeps the large amounts as text, so they are parsed instead of copied.
    m_Prop.rawDamage = IntegerUtil::Parse(std::string_view(entity.f_damage()));
    m_Prop.attackDelay = entity.f_attackDelay();
    m_Prop.touchAttackDelay = entity.f_touchAttackDelay();
    m_Prop.rawGoldPerAttack = IntegerUtil::Parse(std::string_view(entity.f_goldPerAttack()));
    ReplaceModel(entity.f_prefab());
    m_AttackTrailPrefab = entity.f_trailEffect();
    ChangeColor(NORMAL_COLOR);
}

void Sword::UpdatePropUsingForgeData(const ForgeData& data) {
    m_Prop.criticalProb = SwordPropCalculator::CriticalProb(data.criticalPropLevel());
    // Levels count from 1, so level 1 adds nothing and level 51 adds 0.5, that is half as much
    // again.
    m_Prop.additionalDamageRatio = float(data.axeDamageLevel() - 1) * 0.01f;
    m_Prop.additionalGoldRatio = float(data.additionalGoldLevel() - 1) * 0.01f;
}

void Sword::UpdatePropUsingArmoryData(const ArmoryData& data) {
    m_Prop.bonusDamage(SwordPropCalculator::BonusAttackDamage(m_Prop.rawDamage, data.bonusDamageFactor()));
    // Each point of the factor takes half a percent off the delay: a delay of 2 with factor 20
    // loses 0.2 and leaves 1.8. At factor 200 nothing would be left, and ChangeAttackDelay refuses
    // that.
    m_Prop.bonusAttackDelay(m_Prop.attackDelay * 0.5f / 100.f * float(data.bonusAttackSpeedFactor()));
    ChangeAttackDelay(m_Prop.attackDelay - m_Prop.bonusAttackDelay());
}

void Sword::ChangeAttackDelay(float targetDelay) {
    // Written as a negation so that NaN is refused too; the previous speed then stays.
    if (!(targetDelay > 0.f)) {
        Log::Error(fmt::format("Sword::ChangeAttackDelay - attack delay must be above 0 ({})", targetDelay));
        return;
    }
    // The speed is the inverse of the delay: a delay of 0.5 plays the swing at speed 2.
    const float speed = 1.f / targetDelay;
    if (m_Animator) m_Animator->SetFloat(m_AnimSpeedId, speed);
    m_Prop.attackDelaySpeedUpRate = speed;
    if (m_Animator) m_Animator->Play(m_IdleAnimHash, 0.f);
}

void Sword::SpeedUpAttack(float rate) {
    if (rate < 0.1f) {
        Log::Warning("rate 값은 0.1 이상이어야 한다.");
        return;
    }
    // Drops a finish still pending from an earlier call, so that only one is outstanding.
    CancelInvoke(ATTACK_FINISH_INVOKE);
    // A put-away sword cannot schedule; finishing at once is what the zero delay would do.
    if (isActiveAndEnabled())
        Invoke(
            ATTACK_FINISH_INVOKE, [this] { AttackFinish(); }, 0.f);
    else
        AttackFinish();
    m_Prop.attackDelaySpeedUpRate = rate;
    // This is the animator's overall speed, separate from the parameter that ChangeAttackDelay
    // sets. Both methods write attackDelaySpeedUpRate, and the later call wins.
    if (m_Animator) m_Animator->SetSpeed(rate);
}

void Sword::ResetAttackSpeed() {
    m_Prop.attackDelaySpeedUpRate = 1.f;
    if (m_Animator) m_Animator->SetSpeed(1.f);
}

void Sword::ReplaceModel(const std::string& prefabKey) {
    // Kept even when there is no model to rebuild.
    m_ModelKey = prefabKey;
    if (!m_Model) return;
    // Destroy is deferred to the end of the frame, so the children list holds still meanwhile.
    for (Transform* child : m_Model->children())
        Destroy(&child->gameObject());
    // The old visuals live on until the end of the frame, so for that time the model holds both
    // old and new.
    GameObject* visual = GameObject::Create(prefabKey.empty() ? "Weapon" : prefabKey, m_Model);
    if (!visual) return;
    auto* renderer = visual->AddComponent<SpriteRenderer>();
    renderer->sprite = prefabKey;
    renderer->size = m_ModelSize;
    renderer->pivot = m_ModelPivot;
    renderer->sortingOrder = m_ModelSortingOrder;
}

void Sword::SetModelVisible(bool visible) {
    // Switches the parent of the visuals, so a model replaced while hidden stays hidden.
    if (m_Model) m_Model->gameObject().SetActive(visible);
}

void Sword::SetGaugeVisible(bool visible) {
    if (m_FixGauge) m_FixGauge->gameObject().SetActive(visible);
}

} // namespace edgefall
