/*
 * Carries an enemy from set-up through hits to its removal, keeping its world body and its overlay
 * gauge in step. InitWithInfo fills in health, rewards and model, and Appear prepares the gauge,
 * which a coroutine shows one frame later. Damage lowers the health and calls Die at zero, where a
 * timed sequence runs the virtual drop and post-dying steps that subclasses supply. Disappear
 * removes the enemy without that sequence. Health above zero is the shared test for whether it can
 * still be hit or saved.
 */
#include "battle/Enemy.h"

#include "app/SoundManager.h"
#include "battle/BattleFeedback.h"
#include "battle/EnemyModel.h"
#include "battle/Gauge.h"
#include "battle/HitParticle.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/Utility.h"
#include "data/DatabaseManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "ui/DamageTextGenerator.h"
#include "ui/MainCameraCache.h"

#include <cmath>

namespace edgefall {

namespace {
// Sorting of the field: shadows under every enemy, bodies by height (lower in front), all of
// them under the swords (20) that strike them.
constexpr int SHADOW_ORDER = -5;
constexpr int BODY_ORDER_BASE = 5;
// Two orders per unit, so bodies half a unit apart in height get different orders.
constexpr float BODY_ORDER_PER_UNIT = 2.f;
} // namespace

void Enemy::InitWithInfo(const EnemyInfo& info, double defaultHealth, int gain) {
    // Health grows by 5 % compounded per gain step, is floored, then varies by up to 10 % either
    // way. A default of 100 with gain 10 gives 162, and a roll of 0.5 adds 8.1 for 170.1 before
    // the conversion to BigInteger.
    double h = std::floor(std::pow(1.05, double(gain)) * defaultHealth);
    const float r = Random::Range(-1.f, 1.f);
    h = h + h * double(0.1f) * double(r);
    m_Prop.health = BigInteger::FromDouble(h);
    m_Prop.maxHealth = m_Prop.health;
    m_Prop.rewardGold = info.rewardGold;
    m_Prop.rewardRuby = info.rewardRuby;

    const Prefab& modelTemplate = EnemyModel::TemplateFor(info.prefab);
    EnemyModel* old = GetComponentInChildren<EnemyModel>(true);
    if (old) {
        Transform& ot = old->transform();
        // The copy is made while the old model still exists, because it takes over that model's
        // parent, position and rotation.
        GameObject* copy = Instantiate(modelTemplate, ot.parent(), ot.position(), ot.rotationZ());
        // Out of sight at once: the old model is freed only at the end of the frame.
        old->gameObject().SetActive(false);
        Destroy(&old->gameObject());
        m_Model = copy ? copy->GetComponent<EnemyModel>() : nullptr;
    } else {
        Transform* parent = m_ModelRoot ? m_ModelRoot : &transform();
        GameObject* copy = Instantiate(modelTemplate, parent);
        m_Model = copy ? copy->GetComponent<EnemyModel>() : nullptr;
    }
    // The renderer belongs to the model, so it is refreshed with every model change; otherwise
    // Place would write to the old one.
    m_Renderer = m_Model ? m_Model->m_Renderer : nullptr;
}

// Can be called repeatedly: a pending gauge coroutine is stopped first, so two never run at once.
// On an inactive enemy no coroutine starts and the gauge stays hidden.
void Enemy::Appear() {
    m_Model = GetComponentInChildren<EnemyModel>();
    m_Renderer = m_Model ? m_Model->m_Renderer : nullptr;

    if (m_GaugeHolder) m_GaugeHolder->SetActive(false);
    m_GaugePlaced = false;
    if (m_GaugeRoutine) StopCoroutine(m_GaugeRoutine);
    m_GaugeRoutine = {};
    if (isActiveAndEnabled()) m_GaugeRoutine = StartCoroutine(ShowGaugeNextFrame());

    if (m_Gauge) {
        m_Gauge->SetMaxValue(m_Prop.maxHealth.ToDouble());
        m_Gauge->SetProgressValue(m_Prop.health.ToDouble());
    }
}

Routine Enemy::ShowGaugeNextFrame() {
    co_await WaitForFrame();
    // The handle is cleared as soon as the wait is over, so later code does not try to stop a
    // routine that has finished waiting.
    m_GaugeRoutine = {};
    // The model has settled where it stands by now; the gauge hangs from its anchor.
    m_GaugeWorld = m_Model ? m_Model->gaugePosition() : transform().position();
    // Until this is set FollowOnScreen leaves the gauge alone, since it has no world point yet.
    // The point is taken once here and only projected again afterwards.
    m_GaugePlaced = true;
    FollowOnScreen();
    // The enemy may have lost its last health during the wait, in which case the gauge stays
    // hidden.
    if (m_GaugeHolder && IsDamagable()) m_GaugeHolder->SetActive(true);
}

void Enemy::Start() {
    Appear();
    if (GameObject* fb = FindWithTag(CRITICAL_FEEDBACK_TAG))
        m_CriticalFeedback = fb->GetComponent<BattleFeedback>();
}

void Enemy::LateUpdate() {
    if (!Engine::unseen()) FollowOnScreen();
}

void Enemy::FollowOnScreen() {
    Camera* cam = MainCameraThisFrame();
    if (!cam) return;
    if (m_GaugeHolder && m_GaugePlaced) {
        const Vec2 p = cam->WorldToCanvas(m_GaugeWorld);
        m_GaugeHolder->transform().SetLocalPosition({p.x, p.y, 0.f});
    }
    if (m_DamageTextGenerator) {
        const Vec2 p = cam->WorldToCanvas(transform().position());
        // Canvas y grows downwards, so subtracting lifts the spot: feet at y 300 put the numbers
        // at 240.
        m_DamageTextGenerator->transform().SetLocalPosition({p.x, p.y - DAMAGE_TEXT_LIFT, 0.f});
    }
}

void Enemy::Awake() {
    m_UIRootHandle = m_UIRoot;
}

// Gives null both when the overlay part is already freed and when it is being destroyed, so the
// hooks below never touch a dying object.
GameObject* Enemy::uiRoot() const {
    GameObject* ui = m_UIRootHandle.get();
    return ui && !ui->isDestroying() ? ui : nullptr;
}

void Enemy::OnEnable() {
    if (GameObject* ui = uiRoot()) ui->SetActive(true);
}

void Enemy::OnDisable() {
    if (GameObject* ui = uiRoot()) ui->SetActive(false);
}

void Enemy::OnDestroy() {
    // The sequence's callbacks capture this, so it must not outlive the enemy.
    m_DeathSeq.Kill();
    // The overlay part is not under this object; it goes with it.
    if (GameObject* ui = uiRoot()) Destroy(ui);
    m_UIRoot = nullptr;
    m_GaugeHolder = nullptr;
    m_Gauge = nullptr;
    m_DamageTextGenerator = nullptr;
}

void Enemy::Place(Vec3 localPosition) {
    transform().SetLocalPosition(localPosition);
    // Place may run before Appear has looked up the model, and the sorting order needs its
    // renderer.
    if (!m_Model) {
        m_Model = GetComponentInChildren<EnemyModel>();
        m_Renderer = m_Model ? m_Model->m_Renderer : nullptr;
    }
    if (m_Renderer)
        m_Renderer->sortingOrder = BODY_ORDER_BASE - int(std::lround(localPosition.y * BODY_ORDER_PER_UNIT));
    if (m_Shadow)
        if (auto* s = m_Shadow->GetComponent<SpriteRenderer>()) s->sortingOrder = SHADOW_ORDER;
}

// Only sets values: a health of zero passed here does not start the death sequence.
void Enemy::SetHealth(const BigInteger& health, const BigInteger& maxHealth) {
    m_Prop.health = health;
    m_Prop.maxHealth = maxHealth;
    if (m_Gauge) {
        m_Gauge->SetMaxValue(maxHealth.ToDouble());
        m_Gauge->SetProgressValue(health.ToDouble());
    }
}

void Enemy::Damage(const BigInteger& damage, bool isCritical, bool isTouchAttack) {
    // Hits on an enemy without health are ignored, so one enemy cannot die twice through this
    // path.
    if (m_Prop.health <= 0) return;

    if (m_DamageTextGenerator)
        m_DamageTextGenerator->ShowDamage(damage, DamageText::Type::ENEMY_DAMAGED, isCritical);
    if (m_HitFeedback) m_HitFeedback->PlayFeedbacks();

    // Critical wins over touch: a critical touch attack also gets the model reaction and the
    // critical feedback, while a plain touch gets only the critical particle.
    if (isCritical) {
        if (m_Model) m_Model->Play(EnemyModel::TAKE_DAMAGE_STATE, 0.f);
        if (m_CriticalFeedback) m_CriticalFeedback->PlayFeedbacks();
        if (m_CriticalHitParticle) m_CriticalHitParticle->Play();
    } else if (isTouchAttack) {
        if (m_CriticalHitParticle) m_CriticalHitParticle->Play();
    } else {
        if (m_NormalHitParticle) m_NormalHitParticle->Play();
    }

    // Rolled before the health is lowered, so the killing hit can also yield a single drop. It
    // offers the full gold but a tenth of the rubies.
    if (Utility::CheckProbability(DROP_SINGLE_PROBABILITY))
        EventManager::Instance().Broadcast(EventId::DROP_ITEM_SINGLE,
                                           EventParam::Pair(m_Prop.rewardGold, m_Prop.rewardRuby / 10));

    m_Prop.health -= damage;
    if (m_Prop.health <= 0) {
        // Overkill is cut to zero: 50 damage on 30 health would leave -20 in the gauge and the
        // save.
        m_Prop.health = 0;
        Die();
    }

    if (m_Gauge) m_Gauge->SetProgressValue(m_Prop.health.ToDouble());
    StoreRemainHealth();
}

void Enemy::StoreRemainHealth() {
    // Written after every hit: the digits go through a stack buffer, not a new string.
    char buf[96];
    const size_t n = m_Prop.health.ToChars(buf, sizeof buf);
    UserData& user = DatabaseManager::Instance().userData();
    // A count of zero means the buffer was not used, and the digits then come from an allocated
    // string.
    if (n > 0)
        user.enemyRemainHealth(std::string_view(buf, n));
    else
        user.enemyRemainHealth(m_Prop.health.ToString());
}

void Enemy::Die() {
    m_IsDying = true;
    if (m_Model) m_Model->SetTrigger(EnemyModel::DIE_TRIGGER);
    // Zeroed here as well because Die is public and may be called without a hit; from now on
    // Damage returns at once.
    m_Prop.health = 0;
    if (m_Gauge) m_Gauge->SetProgressValue(0.0);
    if (m_GaugeRoutine) StopCoroutine(m_GaugeRoutine);
    m_GaugeRoutine = {};
    if (m_GaugeHolder) m_GaugeHolder->SetActive(false);

    m_DeathSeq.Kill();
    // Drops come 1.5 s after death and the post-dying event 2 s later, at 3.5 s. Both steps are
    // virtual, so the subclass decides what is announced.
    m_DeathSeq = Sequence(&gameObject())
                     .AppendInterval(DROP_DELAY)
                     .AppendCallback([this] {
                         if (m_DeathParticle) m_DeathParticle->Play();
                         PlayDisappearSound();
                         HideBody();
                         DropItem();
                     })
                     .AppendInterval(POST_DYING_DELAY)
                     .AppendCallback([this] { InvokePostDyingEvent(); });
}

void Enemy::Disappear() {
    // Without health the enemy can no longer be hit or saved as a living slot during its remaining
    // 3 s.
    m_Prop.health = 0;
    if (m_DeathParticle) m_DeathParticle->Play();
    PlayDisappearSound();
    if (m_GaugeRoutine) StopCoroutine(m_GaugeRoutine);
    m_GaugeRoutine = {};
    HideBody();
    Destroy(&gameObject(), DISAPPEAR_LIFETIME);
}

// Hides the parts but leaves the enemy's own object active, so the death particle and the rest of
// the death sequence can go on.
void Enemy::HideBody() {
    if (m_GaugeHolder) m_GaugeHolder->SetActive(false);
    if (m_Model) m_Model->gameObject().SetActive(false);
    if (m_Shadow) m_Shadow->SetActive(false);
}

void Enemy::PlayDisappearSound() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayEnemyEffect(DISAPPEAR_SOUND, DISAPPEAR_SOUND_LIMIT);
}

bool Enemy::SlotIsAlive() const {
    // Only enemies of a normal stage carry their kind, which a saved slot needs.
    return !isDestroying() && !gameObject().isDestroying() && m_Prop.health > 0 && m_Data.has_value();
}

int Enemy::SlotEnemyIndex() const {
    // -1 stands for an enemy that carries no kind; SlotIsAlive already reports such an enemy as
    // not alive.
    return m_Data ? m_Data->info.index : -1;
}

Vec3 Enemy::SlotLocalPosition() const {
    return transform().localPosition();
}

BigInteger Enemy::SlotRewardGold() const {
    // The kind's own reward is preferred, so changes made to the live properties do not reach the
    // saved slot.
    return m_Data ? m_Data->info.rewardGold : m_Prop.rewardGold;
}

BigInteger Enemy::SlotRewardRuby() const {
    return m_Data ? m_Data->info.rewardRuby : m_Prop.rewardRuby;
}

} // namespace edgefall
