#pragma once
// A sword grade: its snapshot and the unlocked flag, which writes the row.
#include "data/SwordInfo.h"

namespace edgefall {

class SwordData final {
  public:
    SwordData() = default;
    explicit SwordData(E_Sword e);

    SwordInfo info;
    bool isUnlocked() const { return m_IsUnlocked; }
    void isUnlocked(bool v);

    E_Sword e_Sword;

  private:
    bool m_IsUnlocked = false;
};

} // namespace edgefall
