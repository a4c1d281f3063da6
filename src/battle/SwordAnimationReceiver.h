#pragma once
// Sits on the sword's model, next to the swing player, and relays the swing's timed events to the
// sword. The fourth event, AttackFinish, is ignored: the rest state's behaviour ends the swing.
#include "engine/Component.h"

namespace edgefall {

class Sword;

class SwordAnimationReceiver final : public Component {
  public:
    Sword* m_Sword = nullptr; // set by the builder

    void AttackStart();
    void ShowTrail();
    void AttackTarget();
    void AttackFinish() {}
};

} // namespace edgefall
