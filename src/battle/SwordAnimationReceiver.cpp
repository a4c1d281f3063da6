/*
 * Forwards the swing's timed events to the sword, and tells the sword on the animator's parent
 * that its swing is over when rest is entered.
 */
#include "battle/SwordAnimationReceiver.h"

#include "battle/Sword.h"
#include "battle/SwordAnimationStateMachine.h"
#include "battle/SwordSwing.h"

namespace edgefall {

void SwordAnimationReceiver::AttackStart() {
    if (m_Sword) m_Sword->AttackStart();
}

void SwordAnimationReceiver::ShowTrail() {
    if (m_Sword) m_Sword->ShowTrail();
}

void SwordAnimationReceiver::AttackTarget() {
    if (m_Sword) m_Sword->AttackTarget();
}

void SwordAnimationStateMachine::OnStateEnter(SwordSwing& animator) {
    if (!m_Searched) {
        // Set before the lookup, so a parent without a Sword is not searched again.
        m_Searched = true;
        if (Transform* parent = animator.transform().parent())
            m_Parent = parent->gameObject().GetComponent<Sword>();
    }
    if (Sword* sword = m_Parent.get()) sword->AttackFinish();
}

} // namespace edgefall
