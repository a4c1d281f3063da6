#include "scenes/Spender.h"

#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "data/ShopData.h"
#include "data/UserData.h"
#include "dungeon/DungeonController.h"
#include "dungeon/DungeonTicketButton.h"
#include "dungeon/MaxDamageDungeonController.h"
#include "dungeon/MaxDamageDungeonResultView.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "progression/ArmoryController.h"
#include "progression/ForgeController.h"
#include "progression/LevelUpView.h"
#include "scenes/Scenes.h"
#include "shop/ShopController.h"
#include "stage/StageController.h"
#include "ui/ListViewIconButtonsItemDescription.h"

#include <algorithm>
#include <string_view>

namespace edgefall::scenes {
namespace {

using Row = ListViewIconButtonsItemDescription;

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
    if (!m_Dungeon.usable()) m_Dungeon = FindObjectOfType<DungeonController>(true);
    if (!m_MaxDamage.usable()) m_MaxDamage = FindObjectOfType<MaxDamageDungeonController>(true);
    if (!m_Stage.usable()) m_Stage = FindObjectOfType<StageController>(true);
    return true;
}

int Spender::Check(Priority priority) {
    if (!Locate()) return 0;
    PlayDungeon();
    int bought = TakeShopOffers();
    const BigInteger& gold = DatabaseManager::Instance().userData().gold();
    for (int n = 0; n < MAX_UPGRADES_PER_CHECK; ++n) {
        const std::vector<Offer> offers = UpgradeOffers();
        const Offer* offer = Pick(offers, gold, priority);
        if (!offer || !Buy(*offer)) break;
        ++bought;
    }
    return bought;
}

const Spender::Offer* Spender::Pick(const std::vector<Offer>& offers, const BigInteger& gold,
                                    Priority priority) {
    // The list is cheapest first: the first affordable offer of a side is that side's cheapest.
    auto first = [&](auto&& wanted) -> const Offer* {
        for (const Offer& o : offers) {
            if (o.price > gold) break;
            if (wanted(o)) return &o;
        }
        return nullptr;
    };
    auto any = [](const Offer&) { return true; };
    auto forge = [](const Offer& o) { return o.kind == Kind::Forge; };
    auto armory = [](const Offer& o) { return o.kind != Kind::Forge; };
    switch (priority) {
    case Priority::Cheapest:
        return first(any);
    case Priority::ForgeFirst:
        if (const Offer* o = first(forge)) return o;
        return first(armory);
    case Priority::ArmoryFirst:
        if (const Offer* o = first(armory)) return o;
        return first(forge);
    }
    return nullptr;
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
            // As many packs as the rubies allow, but no more in one go than the upgrades: a hoard
            // of rubies (an edited save) must not hold up the frame.
            for (int n = 0; n < MAX_UPGRADES_PER_CHECK && row->priceType() == PriceType::RUBY &&
                            db.userData().ruby() >= price;
                 ++n) {
                const BigInteger before = db.userData().ruby();
                row->m_Action(row->priceType(), price);
                if (db.userData().ruby() >= before) break; // the payment did not go through
                ++taken;
            }
        }
    }
    return taken;
}

bool Spender::PlayDungeon() {
    if (!Locate() || !m_Dungeon || !m_MaxDamage || !m_Stage) return false;
    DungeonController* dungeon = m_Dungeon.get();
    if (dungeon->inDungeon()) {
        // The run's time is up once the result window is there; a finger takes the doubled reward.
        MaxDamageDungeonResultView* result = m_MaxDamage->m_ResultView;
        if (dungeon->isLeaving() || m_MaxDamage->isPlaying() || !result || !result->isShown()) return false;
        Button* twice = result->m_ConfirmAdsButton;
        if (!twice || !twice->interactable) return false;
        twice->onClick.Invoke();
        return true;
    }
    const StageController* stage = m_Stage.get();
    if (stage->isBossStage() || stage->isFading() || stage->isStageFinishPending()) return false;
    if (DatabaseManager::Instance().userData().level() < DungeonController::MIN_PLAYER_LEVEL) return false;
    // A level's rewards waiting on screen come first.
    if (const LevelUpView* levelUp = FindObjectOfType<LevelUpView>(true); levelUp && levelUp->isShown())
        return false;
    if (dungeon->CurrentTickets() <= 0) return false;
    // Through the tab's ticket button, as the finger would: opening the tab counts the tickets.
    dungeon->UpdateCellBlocking();
    DungeonTicketButton* ticket = dungeon->m_ButtonMaxDamage;
    if (!ticket || !ticket->m_Button || !ticket->m_Button->interactable) return false;
    ticket->m_Button->onClick.Invoke();
    return dungeon->inDungeon();
}

std::vector<Spender::Offer> Spender::UpgradeOffers() {
    std::vector<Offer> offers;
    if (!Locate()) return offers;
    // The rows carry the price and the finished mark their buttons show (the controllers keep
    // them in step with the records, on screen or not): the spender offers what a tap would buy.
    if (m_Forge) {
        const std::vector<std::shared_ptr<Row>>& rows = m_Forge->rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row* row = rows[i].get();
            // Gold rows only: the rubies go to the gold pack.
            if (!row || !row->m_Action || row->purchased() || row->priceType() != PriceType::GOLD) continue;
            offers.push_back({Kind::Forge, int(i), row->price()});
        }
    }
    if (m_Armory) {
        // Every open slot and the first closed one; a row whose button cannot be pressed (a level
        // block, the last grade) is marked finished.
        for (const std::shared_ptr<Row>& row : m_Armory->rows()) {
            if (!row || row->purchased()) continue;
            const std::string& id = row->id();
            const Kind kind = id == "ARMORY_UNLOCK"    ? Kind::ArmoryUnlock
                              : id == "ARMORY_UPGRADE" ? Kind::ArmoryPromotion
                                                       : Kind::ArmoryLevelUp;
            offers.push_back({kind, row->index(), row->price()});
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
