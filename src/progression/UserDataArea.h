#pragma once
// The status bar: gold, rubies, level and level progress. Shows totals at once for ordinary
// changes and counts them up when a reward flight arrives. Never changes the player record.
#include "core/BigInteger.h"
#include "engine/Component.h"

namespace edgefall {

class Text;
class LevelProgressBar;
class CounterFeedback;
class UserData;

class UserDataArea final : public Component {
  public:
    // ---- Set up by the scene builder. ----
    LevelProgressBar* m_LevelProgressBar = nullptr;
    Text* m_GoldText = nullptr;
    Text* m_RubyText = nullptr;
    CounterFeedback* m_GoldUpFeedback = nullptr;
    CounterFeedback* m_RubyUpFeedback = nullptr;
    UserData* m_UserData = nullptr; // the shared player record when left empty

    void Awake() override; // creation: writes the totals again on a notation change
    void OnDestroy() override;

    void SetGold(const BigInteger& gold, bool withFeedback);
    void SetRuby(const BigInteger& ruby);
    void CounterUpGold(const BigInteger& prevGold, const BigInteger& targetGold);
    void CounterUpRuby(const BigInteger& prevRuby, const BigInteger& targetRuby);

    bool isCounterUpGold() const { return m_IsCounterUpGold; }
    bool isCounterUpRuby() const { return m_IsCounterUpRuby; }

  private:
    UserData& userData();

    bool m_IsCounterUpGold = false;
    bool m_IsCounterUpRuby = false;
    Coroutine m_GoldCountUp;
    Coroutine m_RubyCountUp;
};

} // namespace edgefall
