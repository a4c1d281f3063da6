#pragma once
// A headless player: taps the middle of the battle field at a steady rate through the engine's
// pointer queue, as a mouse does (pressed on one frame, released on the next). A window that
// covers the field (a level-up, an unlock notice) gets its first button tapped instead, as a
// player would close it to get back to the fight. The schedule counts frame time, not the clock,
// so a seeded run repeats exactly. With a buying rule it also shops once a game second (see
// Spender), plays the dungeon when a ticket is spare and takes a level's rewards doubled, through
// the popup's second button.
#include "engine/Math.h"
#include "scenes/Spender.h"

#include <optional>
#include <string_view>

namespace edgefall::scenes {

// How the autoplay spends. None buys nothing at all (no free offer either) and never enters the
// dungeon; a level-up is closed with its first button, as any tap on it would. The others, every
// game second, take the free offers and the gold pack, then buy upgrades while the gold lasts:
// greedy the cheapest, forge-first a forge upgrade whenever one is affordable (the armory only
// when none is), armory-first the reverse. They play the dungeon and take level rewards doubled.
enum class BuyRule { None, Greedy, ForgeFirst, ArmoryFirst };

// The rule's command-line name ("none", "greedy", "forge-first", "armory-first") and back.
std::string_view BuyRuleName(BuyRule rule);
std::optional<BuyRule> ParseBuyRule(std::string_view name);

class Autoplayer final {
  public:
    explicit Autoplayer(double tapsPerSecond) : m_Rate(tapsPerSecond) {}

    // Before each frame's step, with that frame's time step. Taps start once "1.Main" is active.
    void BeforeStep(float dt);
    void SetBuyRule(BuyRule rule) { m_BuyRule = rule; }
    BuyRule buyRule() const { return m_BuyRule; }

    int taps() const { return m_Taps; }
    int purchases() const { return m_Purchases; }
    Spender& spender() { return m_Spender; }
    // The field's centre in canvas pixels.
    static Vec2 FieldCentre();

  private:
    Vec2 TapTarget() const;

    double m_Rate;
    double m_Due = 0.0;
    bool m_Pressed = false;
    Vec2 m_At;
    int m_Taps = 0;
    BuyRule m_BuyRule = BuyRule::None;
    Spender m_Spender;
    double m_ShopDue = 0.0;
    int m_Purchases = 0;
};

} // namespace edgefall::scenes
