#pragma once
// Feeds the player's lifetime statistics (data/StatisticsData). The swords and boxes call the
// counting functions as they pay out; the component moves the last-minute window on with game
// time and takes over the run's kill, boss and dungeon counts once a second.
//
// How a hit is shared out, so that the sources add up to what was dealt and paid:
// - the sword that struck keeps the hit as it would have landed without fever and without the
//   gold boost (a press-attack repeat of the touch sword is the boosts' instead);
// - fever gets what it added: the doubling of a hit that was critical only because fever makes
//   every hit critical, and the gold of the high-critical mode on top of the boosted gold;
// - the boosts get the gold boost's extra gold (of hits and of gold boxes); the boost is taken
//   as applied before fever.
#include "core/BigInteger.h"
#include "engine/Component.h"

namespace edgefall {

class StatisticsCounter final : public Component {
  public:
    static constexpr double SYNC_INTERVAL = 1.0;

    void Update() override;

    struct Hit {
        int source = -1;          // StatSource; -1 counts nothing
        const BigInteger* damage; // before the critical doubling and the damage ratio
        bool feverCritical;       // critical only because fever makes every hit so
        const BigInteger* finalDamage;
        double damageRatio;
        const BigInteger* goldPerAttack;
        double goldRatio;
        bool goldBoost;
        bool highCritical;
        const BigInteger* gold; // paid
    };
    // Allocates nothing.
    static void CountHit(const Hit& hit);
    // A collected gold box: its reward as paid, tripled when the boost was on at the drop.
    static void CountBoxGold(const BigInteger& reward, bool boosted);

    // While one is alive, touch hits are the press attack's repeats.
    struct PressRepeat {
        PressRepeat() { s_PressRepeat = true; }
        ~PressRepeat() { s_PressRepeat = false; }
        PressRepeat(const PressRepeat&) = delete;
        PressRepeat& operator=(const PressRepeat&) = delete;
    };

  private:
    static inline bool s_PressRepeat = false;
    double m_SinceSync = 0.0;
};

} // namespace edgefall
