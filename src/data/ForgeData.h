#pragma once
// The forge upgrade levels over the first Forge row. Levels other than spawnAxeLevel are at least
// 1: a stored 0 or less reads as 1 and the 1 is written back.
#include "data/Entities.h"

namespace edgefall {

class ForgeData final {
  public:
    ForgeData() = default;
    explicit ForgeData(E_Forge e);

    int spawnAxeLevel() const { return m_SpawnAxeLevel; }
    void spawnAxeLevel(int v);
    int criticalPropLevel() const { return m_CriticalPropLevel; }
    void criticalPropLevel(int v);
    int fastAttackLevel() const { return m_FastAttackLevel; }
    void fastAttackLevel(int v);
    int monsterIncLevel() const { return m_MonsterIncLevel; }
    void monsterIncLevel(int v);
    int fastFixLevel() const { return m_FastFixLevel; }
    void fastFixLevel(int v);
    int spawnAxeDurationLevel() const { return m_SpawnAxeDurationLevel; }
    void spawnAxeDurationLevel(int v);
    int axeDamageLevel() const { return m_AxeDamageLevel; }
    void axeDamageLevel(int v);
    int additionalGoldLevel() const { return m_AdditionalGoldLevel; }
    void additionalGoldLevel(int v);

    E_Forge e_Forge;

  private:
    int m_SpawnAxeLevel = 0;
    int m_CriticalPropLevel = 0;
    int m_FastAttackLevel = 0;
    int m_MonsterIncLevel = 0;
    int m_FastFixLevel = 0;
    int m_SpawnAxeDurationLevel = 0;
    int m_AxeDamageLevel = 0;
    int m_AdditionalGoldLevel = 0;
};

} // namespace edgefall
