/*
 * Runs a sword's swing as a two-state machine driven once a frame. The setters and Play only leave
 * values behind, and Advance takes them up in a fixed order: a pending jump, the first entry into
 * rest, the trigger, then the clip itself. As the clip moves, FireEvents passes its timed events
 * to the receiver and Pose turns the clip time into a blade angle. Receiver and behaviour calls
 * may destroy the object, so isDestroying() is checked before more work is done on it.
 */
#include "battle/SwordSwing.h"

#include "battle/SwordAnimationReceiver.h"
#include "battle/SwordAnimationStateMachine.h"
#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>

namespace edgefall {
namespace {

const std::uint32_t TRIGGER_ATTACK_ID = SwordSwing::StringToHash(SwordSwing::TRIGGER_ATTACK);
const std::uint32_t ANIM_SPEED_ID = SwordSwing::StringToHash(SwordSwing::PARAM_ANIM_SPEED);
const std::uint32_t IDLE_ID = SwordSwing::StringToHash(SwordSwing::IDLE_STATE);
const std::uint32_t ATTACK_ID = SwordSwing::StringToHash(SwordSwing::ATTACK_STATE);

} // namespace

std::uint32_t SwordSwing::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u; // FNV-1a
    for (char c : name) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed and give
        // another hash.
        h ^= std::uint8_t(c);
        h *= 16777619u;
    }
    return h;
}

SwordSwing::SwordSwing() = default;
SwordSwing::~SwordSwing() = default;

SwordAnimationStateMachine& SwordSwing::AddRestStateBehaviour() {
    m_RestBehaviours.push_back(std::make_unique<SwordAnimationStateMachine>());
    return *m_RestBehaviours.back();
}

void SwordSwing::SetTrigger(std::uint32_t id) {
    // A flag, not a count: two triggers before a swing start one swing, and one set during a swing
    // waits until the blade is back at rest.
    if (id == TRIGGER_ATTACK_ID) m_AttackTrigger = true;
}

void SwordSwing::ResetTrigger(std::uint32_t id) {
    if (id == TRIGGER_ATTACK_ID) m_AttackTrigger = false;
}

void SwordSwing::SetFloat(std::uint32_t id, float value) {
    if (id == ANIM_SPEED_ID) m_AnimSpeed = value;
}

float SwordSwing::GetFloat(std::uint32_t id) const {
    return id == ANIM_SPEED_ID ? m_AnimSpeed : 0.f;
}

// Only records the jump, so a later call before the next step replaces it. Events up to and
// including the target time are skipped: a swing played from 0.4 shows no trail but still gets its
// impact at 0.55.
void SwordSwing::Play(std::uint32_t stateId, float normalizedTime) {
    if (stateId != IDLE_ID && stateId != ATTACK_ID) return;
    m_PendingPlay = true;
    m_PendingState = stateId == IDLE_ID ? State::Idle : State::Attack;
    m_PendingTime = std::clamp(normalizedTime, 0.f, 1.f) * CLIP_LENGTH;
}

bool SwordSwing::IsInState(std::uint32_t stateId) const {
    return (m_State == State::Idle && stateId == IDLE_ID) ||
           (m_State == State::Attack && stateId == ATTACK_ID);
}

void SwordSwing::LateUpdate() {
    Advance(Time::deltaTime());
}

void SwordSwing::EnterRest() {
    m_State = State::Idle;
    m_ClipTime = 0.f;
    Pose();
    for (auto& behaviour : m_RestBehaviours) {
        behaviour->OnStateEnter(*this);
        if (isDestroying()) return;
    }
}

void SwordSwing::BeginSwing() {
    m_State = State::Attack;
    m_ClipTime = 0.f;
    Pose();
}

void SwordSwing::Advance(float dt) {
    if (!m_Receiver) m_Receiver = GetComponent<SwordAnimationReceiver>();

    if (m_PendingPlay) {
        m_PendingPlay = false;
        m_EnteredDefault = true;
        if (m_PendingState == State::Idle) {
            EnterRest();
        } else {
            m_State = State::Attack;
            m_ClipTime = m_PendingTime;
            Pose();
        }
        if (isDestroying()) return;
        dt = 0.f; // the jump is this step
    }
    if (!m_EnteredDefault) {
        m_EnteredDefault = true;
        EnterRest();
        if (isDestroying()) return;
    }
    if (m_State == State::Idle) {
        if (!m_AttackTrigger) return;
        // Cleared before AttackStart runs, so a trigger set by the receiver in that call is kept
        // for the next swing.
        m_AttackTrigger = false;
        BeginSwing();
        // The clip's first event sits at its very start.
        if (m_Receiver) m_Receiver->AttackStart();
        if (isDestroying() || m_State != State::Attack) return;
    }

    // A negative product stops the clip rather than running it backwards. At animSpeed 2 and speed
    // 1, a frame of 0.05 s moves the clip by 0.1 s.
    const float rate = std::max(0.f, m_AnimSpeed * m_Speed);
    const float from = m_ClipTime;
    const float to = std::min(CLIP_LENGTH, from + dt * rate);
    m_ClipTime = to;
    if (!FireEvents(from, to)) return;
    if (m_State != State::Attack) return; // an event jumped elsewhere
    Pose();
    if (m_ClipTime >= CLIP_LENGTH) EnterRest();
}

bool SwordSwing::FireEvents(float from, float to) {
    struct Event {
        float at;
        void (SwordAnimationReceiver::*fn)();
    };
    static constexpr Event EVENTS[] = {
        {TRAIL_TIME, &SwordAnimationReceiver::ShowTrail},
        {IMPACT_TIME, &SwordAnimationReceiver::AttackTarget},
        {CLIP_LENGTH, &SwordAnimationReceiver::AttackFinish},
    };
    for (const Event& e : EVENTS) {
        // The open lower end keeps an event from firing twice: a step from 0.35 to 0.45 shows the
        // trail, the next one from 0.45 does not. One long step from 0 to 1 fires all three in
        // table order.
        if (!(from < e.at && e.at <= to)) continue;
        if (m_Receiver) (m_Receiver->*e.fn)();
        if (isDestroying()) return false;
    }
    return true;
}

void SwordSwing::Pose() {
    float angle = 0.f;
    if (m_State == State::Attack) {
        const float t = m_ClipTime;
        if (t < TRAIL_TIME) {
            angle = m_RiseAngle * EaseValue(Ease::OutQuad, t / TRAIL_TIME);
        } else if (t < IMPACT_TIME) {
            // With the default angles, t = 0.475 is half of the strike, k is 0.25 and the angle 40
            // - 115 * 0.25 = 11.25 degrees.
            const float k = EaseValue(Ease::InQuad, (t - TRAIL_TIME) / (IMPACT_TIME - TRAIL_TIME));
            angle = m_RiseAngle + (m_StrikeAngle - m_RiseAngle) * k;
        } else {
            const float k = EaseValue(Ease::InOutQuad, (t - IMPACT_TIME) / (CLIP_LENGTH - IMPACT_TIME));
            angle = m_StrikeAngle * (1.f - k);
        }
    }
    transform().SetLocalRotationZ(m_RestAngle + angle);
}

} // namespace edgefall
