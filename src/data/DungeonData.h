#pragma once
// A dungeon's tickets, their regrowth time and the best result, over its Dungeon row.
#include "core/BigInteger.h"
#include "data/Entities.h"

namespace edgefall {

class DungeonData final {
  public:
    DungeonData() = default;
    // Not a Dungeon row (or none): logs "[DungeonData] ..." and stays empty.
    explicit DungeonData(EntityBase entity);

    int ticketsCount() const { return m_TicketsCount; }
    void ticketsCount(int v);
    double allTicketsRegenTime() const { return m_AllTicketsRegenTime; }
    void allTicketsRegenTime(double v);
    const BigInteger& record() const { return m_Record; }
    void record(const BigInteger& v);

    E_Dungeon e_Dungeon;

  private:
    int m_TicketsCount = 0;
    double m_AllTicketsRegenTime = 0;
    BigInteger m_Record;
};

} // namespace edgefall
