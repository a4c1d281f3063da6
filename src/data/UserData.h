#pragma once
// The player record over the first User row. Every setter writes the row at once.
#include "core/BigInteger.h"
#include "data/Entities.h"

#include <string>

namespace edgefall {

class UserData final {
  public:
    UserData() = default;
    explicit UserData(E_User e);

    int level() const { return m_Level; }
    void level(int v);
    int exp() const { return m_Exp; }
    void exp(int v);
    const BigInteger& gold() const { return m_Gold; }
    void gold(const BigInteger& v);
    const BigInteger& ruby() const { return m_Ruby; }
    void ruby(const BigInteger& v);
    int swordIdx() const { return m_SwordIdx; }
    void swordIdx(int v);
    int majorStageIdx() const { return m_MajorStageIdx; }
    void majorStageIdx(int v);
    int minorStageIdx() const { return m_MinorStageIdx; }
    void minorStageIdx(int v);
    int maxMajorStageIdx() const { return m_MaxMajorStageIdx; }
    void maxMajorStageIdx(int v);
    // Decimal text as stored, unparsed: the health left to the enemy hit last.
    const std::string& enemyRemainHealth() const { return m_EnemyRemainHealth; }
    void enemyRemainHealth(std::string_view v);
    // Seconds of game played on this save (a save from before it was kept reads 0).
    double playTime() const { return m_PlayTime; }
    void playTime(double v);
    // When the save was last written, on the TimeUtil clock (0: never, or a save from before).
    double savedAt() const { return m_SavedAt; }
    void savedAt(double v);

    E_User e_User;

  private:
    int m_Level = 0;
    int m_Exp = 0;
    BigInteger m_Gold;
    BigInteger m_Ruby;
    int m_SwordIdx = 0;
    int m_MajorStageIdx = 0;
    int m_MinorStageIdx = 0;
    int m_MaxMajorStageIdx = 0;
    std::string m_EnemyRemainHealth;
    double m_PlayTime = 0.0;
    double m_SavedAt = 0.0;
};

} // namespace edgefall
