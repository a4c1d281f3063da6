#pragma once
// Sits on the swing's rest state: every time the swing player enters rest, the sword's swing is
// over. The sword is found once, on the parent of the player's object, and then kept.
#include "engine/Object.h"

namespace edgefall {

class Sword;
class SwordSwing;

class SwordAnimationStateMachine final {
  public:
    // Called by the swing player when it enters the state this behaviour is attached to.
    void OnStateEnter(SwordSwing& animator);

    Sword* parent() const;

  private:
    Handle<Sword> m_Parent;
    bool m_Searched = false;
};

} // namespace edgefall
