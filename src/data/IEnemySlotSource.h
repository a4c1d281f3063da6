#pragma once
// What saving the battle field needs of an enemy on it; the battle code's Enemy implements it.
#include "core/BigInteger.h"
#include "engine/Math.h"

namespace edgefall {

class IEnemySlotSource {
  public:
    virtual ~IEnemySlotSource() = default;
    // False once the enemy has died or its object is being destroyed: the slot is saved empty.
    virtual bool SlotIsAlive() const = 0;
    // Row index of the enemy's kind in table Enemy.
    virtual int SlotEnemyIndex() const = 0;
    virtual Vec3 SlotLocalPosition() const = 0;
    virtual BigInteger SlotHealth() const = 0;
    virtual BigInteger SlotMaxHealth() const = 0;
    virtual BigInteger SlotRewardGold() const = 0;
    virtual BigInteger SlotRewardRuby() const = 0;
};

} // namespace edgefall
