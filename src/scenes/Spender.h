#pragma once
// The autoplay's shopping: what a sensible idle player does with a spare moment. It takes the
// free shop offers whose wait is over, trades rubies for the small gold pack, and then buys an
// affordable upgrade (forge gold rows, armory level-ups, promotions, the next slot), again while
// money lasts: the cheapest one, or the cheapest of the forge or of the armory before the other. Every
// purchase goes through the action the row's buy button invokes, with the price that button shows, so the
// game cannot tell the spender from a finger.
#include "core/BigInteger.h"
#include "engine/Object.h"

#include <string>
#include <vector>

namespace edgefall {
class ArmoryController;
class DungeonController;
class ForgeController;
class MaxDamageDungeonController;
class ShopController;
class StageController;
} // namespace edgefall

namespace edgefall::scenes {

class Spender final {
  public:
    // Upgrades bought in one go at most: enough to spend a level reward at once, few enough that
    // a rich moment does not stall a frame.
    static constexpr int MAX_UPGRADES_PER_CHECK = 12;

    enum class Kind { Forge, ArmoryLevelUp, ArmoryPromotion, ArmoryUnlock };
    struct Offer {
        Kind kind = Kind::Forge;
        int index = 0; // forge row or armory slot
        BigInteger price;
    };
    // Which affordable upgrade goes first: the cheapest of all, or the cheapest of one side
    // whenever that side has one the gold pays for (the other side only when it has none).
    enum class Priority { Cheapest, ForgeFirst, ArmoryFirst };

    // One check: the dungeon, free offers, the gold pack, then upgrades while affordable. Does
    // nothing outside "1.Main". Returns the purchases made.
    int Check(Priority priority = Priority::Cheapest);

    // The offer a check buys next out of `offers` (cheapest first, as UpgradeOffers gives them)
    // with `gold`; null when the priority finds nothing affordable.
    static const Offer* Pick(const std::vector<Offer>& offers, const BigInteger& gold, Priority priority);

    // The max-damage dungeon as a player with a spare ticket plays it: entered through the ticket
    // button when the field can be left (level high enough, no boss fight, no fade, nothing
    // pending), fought by the swords and taps, the result claimed doubled through the window's
    // second button. Returns true when it entered or claimed.
    bool PlayDungeon();

    // The upgrades on sale now, cheapest first (affordable or not).
    std::vector<Offer> UpgradeOffers();
    // Buys one offer through its row's action; false when the payment did not go through.
    bool Buy(const Offer& offer);
    // Takes every free offer whose wait is over, then the gold pack while the rubies allow.
    int TakeShopOffers();

  private:
    bool Locate();

    Handle<ForgeController> m_Forge;
    Handle<ArmoryController> m_Armory;
    Handle<ShopController> m_Shop;
    Handle<DungeonController> m_Dungeon;
    Handle<MaxDamageDungeonController> m_MaxDamage;
    Handle<StageController> m_Stage;
};

} // namespace edgefall::scenes
