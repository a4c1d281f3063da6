#pragma once
// An enemy kind: its snapshot, the unlocked flag (writes the row) and the row itself.
#include "data/EnemyInfo.h"

namespace edgefall {

class EnemyData final {
  public:
    EnemyData() = default;
    explicit EnemyData(E_Enemy e);

    EnemyInfo info;
    bool isUnlocked() const { return m_IsUnlocked; }
    void isUnlocked(bool v);
    const E_Enemy& data() const { return e_Enemy; }

    E_Enemy e_Enemy;

  private:
    bool m_IsUnlocked = false;
};

} // namespace edgefall
