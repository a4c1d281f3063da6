#include "scenes/Spender.h"

#include "core/TimeUtil.h"
#include "data/ArmoryData.h"
#include "data/DatabaseManager.h"
#include "data/ForgeData.h"
#include "data/ShopData.h"
#include "data/UserData.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "progression/ArmoryController.h"
#include "progression/ForgeController.h"
#include "progression/ForgePrices.h"
#include "scenes/Scenes.h"
#include "shop/ShopController.h"
#include "ui/ListViewIconButtonsItemDescription.h"

#include <algorithm>
#include <string_view>

namespace edgefall::scenes {
namespace {

using Row = ListViewIconButtonsItemDescription;

// The forge level a row raises; -1 for an id the forge does not sell.
int ForgeLevel(const ForgeData& f, std::string_view id) {
    if (id == "CRITICAL_UPGRADE") return f.criticalPropLevel();
    if (id == "UPGRADE_DAMAGE_AXE") return f.axeDamageLevel();
    if (id == "UPGRADE_ADDITIONAL_GOLD") return f.additionalGoldLevel();
    if (id == "UPGRADE_SPAWN_AXE") return f.spawnAxeLevel();
    if (id == "FAST_ATTACK_TIME") return f.fastAttackLevel();
    if (id == "MONSTER_INC") return f.monsterIncLevel();
    if (id == "FAST_FIX") return f.fastFixLevel();
    if (id == "SPAWN_AXE") return f.spawnAxeDurationLevel();
    return -1;
}

// When a free timed offer may be taken again (ms on the game's wall clock); -1 for other rows.
double ReadyAt(const ShopData& shop, std::string_view id) {
    if (id == "BUY_PRESS_ATTACK") return shop.buyPressAttackEnableTime();
    if (id == "BUY_GOLD_BOOST") return shop.buyGoldBoostEnableTime();
    if (id == "BUY_EXP_BOOST") return shop.buyExpBoostEnableTime();
    if (id == "BUY_GEM_UP") return shop.buyRubyGetEnableTime();
    if (id == "BUY_RESET_SKILL_DELAY") return shop.buyResetSkillCooltimeEnableTime();
    return -1.0;
}

} // namespace

bool Spender::Locate() {
    const Scene* scene = SceneManager::activeScene();
    if (!scene || scene->name() != MAIN_SCENE) return false;
    if (!m_Forge.usable()) m_Forge = FindObjectOfType<ForgeController>(true);
    if (!m_Armory.usable()) m_Armory = FindObjectOfType<ArmoryController>(true);
    if (!m_Shop.usable()) m_Shop = FindObjectOfType<ShopController>(true);
    return true;
}

int Spender::Check() {
    if (!Locate()) return 0;
    int bought = TakeShopOffers();
    const BigInteger& gold = DatabaseManager::Instance().userData().gold();
    for (int n = 0; n < MAX_UPGRADES_PER_CHECK; ++n) {
        const std::vector<Offer> offers = UpgradeOffers();
        if (offers.empty() || offers.front().price > gold || !Buy(offers.front())) break;
        ++bought;
    }
    return bought;
}

int Spender::TakeShopOffers() {
    if (!Locate() || !m_Shop) return 0;
    auto& db = DatabaseManager::Instance();
    const double now = TimeUtil::CurrentMilliseconds();
    int taken = 0;
    for (const std::shared_ptr<Row>& row : m_Shop->rows()) {
        if (!row || !row->m_Action) continue;
        const double readyAt = ReadyAt(db.shopData(), row->id());
        if (readyAt >= 0.0) {
            // A timed row is pressable once its wait is over; its payment is free.
            if (now < readyAt || row->priceType() != PriceType::ADVERTISEMENT) continue;
            row->m_Action(row->priceType(), row->price());
            ++taken;
        } else if (row->id() == "BUY_GOLD1") {
            // The row's button shows the pack's price; the spender pays that, never less.
            const BigInteger price(ShopController::GOLD1_PRICE);
            while (row->priceType() == PriceType::RUBY && db.userData().ruby() >= price) {
                const BigInteger before = db.userData().ruby();
                row->m_Action(row->priceType(), price);
                if (db.userData().ruby() >= before) break; // the payment did not go through
                ++taken;
            }
        }
    }
    return taken;
}

std::vector<Spender::Offer> Spender::UpgradeOffers() {
    std::vector<Offer> offers;
    if (!Locate()) return offers;
    auto& db = DatabaseManager::Instance();
    if (m_Forge) {
        const ForgeData& forge = db.forgeData();
        const std::vector<std::shared_ptr<Row>>& rows = m_Forge->rows();
        const int swords = db.GetTotalSwordCount();
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row* row = rows[i].get();
            // Gold rows only: the rubies go to the gold pack.
            if (!row || !row->m_Action || row->purchased() || row->priceType() != PriceType::GOLD) continue;
            const int level = ForgeLevel(forge, row->id());
            if (level < 0) continue;
            BigInteger price;
            if (row->id() == "UPGRADE_SPAWN_AXE") {
                if (level + 1 >= swords) continue;
                price = ForgePrices::SpawnAxeGradePrice(level);
            } else {
                if (level >= ForgePrices::MAX_FORGE_LEVEL) continue;
                price = ForgePrices::PriceOf(row->id(), level + 1);
            }
            offers.push_back({Kind::Forge, int(i), std::move(price)});
        }
    }
    if (m_Armory) {
        const int playerLevel = db.userData().level();
        const int swords = db.GetTotalSwordCount();
        for (const ArmoryData& slot : db.armoryData()) {
            if (!slot.isUnlocked()) {
                // Only the first closed slot is listed, and opened once the level allows.
                if (playerLevel >= slot.unlockLevel())
                    offers.push_back({Kind::ArmoryUnlock, slot.index(), slot.unlockPrice()});
                break;
            }
            const E_Sword& weapon = slot.weapon();
            if (!weapon) continue;
            const int grade = weapon.index();
            if (slot.level() < 100) {
                offers.push_back({Kind::ArmoryLevelUp, slot.index(),
                                  ForgePrices::WeaponLevelUpPrice(grade, slot.level(), slot.priceGain())});
            } else if (grade + 1 < swords && playerLevel >= weapon.f_upgradableUserLevel()) {
                offers.push_back({Kind::ArmoryPromotion, slot.index(),
                                  ForgePrices::WeaponPromotionPrice(grade, slot.priceGain())});
            }
        }
    }
    // Stable: on a tie the forge comes first, then the slots in order.
    std::stable_sort(offers.begin(), offers.end(),
                     [](const Offer& a, const Offer& b) { return a.price < b.price; });
    return offers;
}

bool Spender::Buy(const Offer& offer) {
    if (!Locate()) return false;
    const BigInteger before = DatabaseManager::Instance().userData().gold();
    switch (offer.kind) {
    case Kind::Forge: {
        if (!m_Forge || offer.index < 0 || size_t(offer.index) >= m_Forge->rows().size()) return false;
        const std::shared_ptr<Row>& row = m_Forge->rows()[size_t(offer.index)];
        if (!row || !row->m_Action) return false;
        row->m_Action(row->priceType(), offer.price);
        break;
    }
    case Kind::ArmoryLevelUp:
        if (!m_Armory) return false;
        m_Armory->LevelUpWeapon(offer.index, offer.price);
        break;
    case Kind::ArmoryPromotion:
        if (!m_Armory) return false;
        m_Armory->UpgradeWeaponAtSlot(offer.index, offer.price);
        break;
    case Kind::ArmoryUnlock:
        if (!m_Armory) return false;
        m_Armory->UnlockWeaponAtSlot(offer.index, offer.price);
        break;
    }
    // A free price (a slot that opens for nothing) changes no gold but is a purchase all the same.
    return offer.price.IsZero() || DatabaseManager::Instance().userData().gold() < before;
}

} // namespace edgefall::scenes
