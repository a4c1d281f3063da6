#pragma once
// The shop record over the first Shop row: when each timed offer was last taken (ms on the
// TimeUtil clock, 0 = never), when it is available again, and the three boosts running now.
#include "data/Entities.h"

#include <memory>

namespace edgefall {

class ShopData final {
  public:
    ShopData() = default;
    explicit ShopData(E_Shop e);

    const int pressAttackDuration = 1800;
    const int goldBoostDuration = 300;
    const int expBoostDuration = 300;
    const int rubyGetDuration = 180;
    const int resetSkillCooltimeDuration = 3600;

    double buyPressAttackTime() const { return m_BuyPressAttackTime; }
    void buyPressAttackTime(double v);
    double buyGoldBoostTime() const { return m_BuyGoldBoostTime; }
    void buyGoldBoostTime(double v);
    double buyExpBoostTime() const { return m_BuyExpBoostTime; }
    void buyExpBoostTime(double v);
    double buyRubyGetTime() const { return m_BuyRubyGetTime; }
    void buyRubyGetTime(double v);
    double buyResetSkillCooltimeTime() const { return m_BuyResetSkillCooltimeTime; }
    void buyResetSkillCooltimeTime(double v);

    double buyPressAttackEnableTime() const { return m_BuyPressAttackTime + pressAttackDuration * 1000.0; }
    double buyGoldBoostEnableTime() const { return m_BuyGoldBoostTime + goldBoostDuration * 1000.0; }
    double buyExpBoostEnableTime() const { return m_BuyExpBoostTime + expBoostDuration * 1000.0; }
    double buyRubyGetEnableTime() const { return m_BuyRubyGetTime + rubyGetDuration * 1000.0; }
    double buyResetSkillCooltimeEnableTime() const {
        return m_BuyResetSkillCooltimeTime + resetSkillCooltimeDuration * 1000.0;
    }

    // Milliseconds an offer taken at takenAt still waits at now: never more than its duration,
    // as a time stamp ahead of the clock (the clock set back since) counts as taken just now.
    static double RemainingMs(double takenAt, int durationSeconds, double now);
    // Brings each stored time ahead of now back to now, written through to the table, so a
    // clock set back starts an offer's wait (and resumes its boost) once, not at every launch.
    void ClampFutureTimes(double now);

    bool isPressAttackActivated() const { return m_Flags->pressAttack; }
    bool isBuyGoldBoostActivated() const { return m_Flags->goldBoost; }
    bool isBuyExpBoostActivated() const { return m_Flags->expBoost; }

    // Sets the flag and clears it after the full duration of game time (tween clock). A second
    // call while one runs starts another timer; the first to end clears the flag.
    void ActivePressAttack();
    void ActiveGoldBoost();
    void ActiveExpBoost();

    E_Shop e_Shop;

    ShopData(const ShopData& o);
    ShopData& operator=(const ShopData& o);

  private:
    struct Flags {
        bool pressAttack = false;
        bool goldBoost = false;
        bool expBoost = false;
    };
    // Timers hold a weak reference, so a record dropped before its timer ends is never touched.
    std::shared_ptr<Flags> m_Flags = std::make_shared<Flags>();
    double m_BuyPressAttackTime = 0;
    double m_BuyGoldBoostTime = 0;
    double m_BuyExpBoostTime = 0;
    double m_BuyRubyGetTime = 0;
    double m_BuyResetSkillCooltimeTime = 0;
};

} // namespace edgefall
