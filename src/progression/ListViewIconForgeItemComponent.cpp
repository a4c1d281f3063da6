/*
 * Draws a forge row according to the string id of its item. SetData sets the icon and title, has
 * UpdateContent fill in level, description, price and dot, then binds the buy click and sets up
 * the button. Inside UpdateContent, UpdatePrice runs before the row's texts and dot, because the
 * dot compares gold with the price it stores. Formatted values wait in a static scratch shared by
 * the rows until SetText copies them, so no view into it may be kept.
 */
#include "progression/ListViewIconForgeItemComponent.h"

#include "battle/SwordController.h"
#include "battle/SwordPropCalculator.h"
#include "core/IntegerUtil.h"
#include "data/DatabaseManager.h"
#include "data/ForgeData.h"
#include "data/UserData.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "progression/ForgePrices.h"
#include "ui/BuyButton.h"
#include "ui/ListViewIconButtonsItemDescription.h"

#include <spdlog/fmt/fmt.h>

namespace edgefall {
namespace {

using C = SwordPropCalculator;

// Reused by every forge row: a row is re-bound on every gold change while the screen is open.
struct Scratch {
    // These are separate strings because they are in use together: UpdateDescription reads views
    // of a and b while it writes key and text.
    std::string a, b, key, text;
};
Scratch& scratch() {
    static Scratch s;
    return s;
}

void SetText(Text* text, std::string_view value) {
    if (text && text->text != value) text->text.assign(value);
}

} // namespace

SwordController* ListViewIconForgeItemComponent::swordController() {
    if (!m_SwordController) m_SwordController = FindObjectOfType<SwordController>(true);
    return m_SwordController;
}

void ListViewIconForgeItemComponent::SetData(ListViewIconButtonsItemDescription& item) {
    if (m_Icon && m_Icon->sprite != item.icon()) m_Icon->sprite = item.icon();
    SetText(m_Title, ForgePrices::LocalizedOrEmpty(item.title()));
    // This has to come before the button is set, since it updates the purchased flag and the price
    // read below.
    UpdateContent(item);
    BindBuyClick(item);
    if (!m_Button) return;
    if (item.purchased()) {
        m_Button->SetPurchased(true);
        m_Button->SetInteractable(false);
    } else {
        m_Button->SetInteractable(true);
        m_Button->SetPrice(item.priceType(), item.price());
    }
}

void ListViewIconForgeItemComponent::SetLevelText(int level) {
    if (!m_Level) return;
    // "Lv." and an int of at most 11 characters make 14, so out.size cannot pass the buffer and
    // needs no clamp.
    char buffer[24];
    const auto out = fmt::format_to_n(buffer, sizeof buffer, "Lv.{}", level);
    SetText(m_Level, std::string_view(buffer, out.size));
}

void ListViewIconForgeItemComponent::SetDot(bool on) {
    if (m_WeaponNotiDot && m_WeaponNotiDot->activeSelf() != on) m_WeaponNotiDot->SetActive(on);
}

// The two values must not view into the scratch's key or text, which are overwritten here. Below
// the top the item's own description key takes both values; at the top the key with "_MAX_LEVEL"
// added takes the current one, and a "{1}" in it would become empty.
void ListViewIconForgeItemComponent::UpdateDescription(ListViewIconButtonsItemDescription& item, int level,
                                                       int maxLevel, std::string_view currVal,
                                                       std::string_view nextVal) {
    Scratch& s = scratch();
    if (level < maxLevel) {
        ForgePrices::FillFormat(s.text, ForgePrices::LocalizedOrEmpty(item.description()), currVal, nextVal);
    } else {
        item.purchased(true);
        s.key.assign(item.description());
        s.key.append("_MAX_LEVEL");
        ForgePrices::FillFormat(s.text, ForgePrices::LocalizedOrEmpty(s.key), currVal);
    }
    SetText(m_Description, s.text);
}

int ListViewIconForgeItemComponent::LevelOf(std::string_view id, const ForgeData& forge) {
    if (id == "CRITICAL_UPGRADE") return forge.criticalPropLevel();
    if (id == "UPGRADE_DAMAGE_AXE") return forge.axeDamageLevel();
    if (id == "UPGRADE_ADDITIONAL_GOLD") return forge.additionalGoldLevel();
    if (id == "UPGRADE_SPAWN_AXE") return forge.spawnAxeLevel();
    if (id == "FAST_ATTACK_TIME") return forge.fastAttackLevel();
    if (id == "MONSTER_INC") return forge.monsterIncLevel();
    if (id == "FAST_FIX") return forge.fastFixLevel();
    if (id == "SPAWN_AXE") return forge.spawnAxeDurationLevel();
    // -1 tells an unknown id from a real level 0, and UpdatePrice then leaves the item untouched.
    return -1;
}

void ListViewIconForgeItemComponent::UpdatePrice(ListViewIconButtonsItemDescription& item) {
    DatabaseManager& db = DatabaseManager::Instance();
    const int l = LevelOf(item.id(), db.forgeData());
    if (l < 0) return;
    if (item.id() == "UPGRADE_SPAWN_AXE") {
        // The axe grade counts from zero. With 10 swords, grade 8 is still priced by row 8, while
        // grade 9 is the last and counts as purchased.
        if (l + 1 >= db.GetTotalSwordCount())
            item.purchased(true);
        else
            item.price(ForgePrices::SpawnAxeGradePrice(l));
        return;
    }
    if (l >= MAX_LEVEL) item.purchased(true);
    // The touch-damage and extra-gold rows keep their last price at the top; the critical and
    // duration rows always carry the next level's (the tab dot reads the critical one).
    const bool keepsPriceAtTop = item.id() == "UPGRADE_DAMAGE_AXE" || item.id() == "UPGRADE_ADDITIONAL_GOLD";
    // The price belongs to the level being bought: a row at level 4 asks for the price of level 5.
    if (l < MAX_LEVEL || !keepsPriceAtTop) item.price(ForgePrices::PriceOf(item.id(), l + 1));
}

void ListViewIconForgeItemComponent::UpdateContent(ListViewIconButtonsItemDescription& item) {
    const std::string& id = item.id();
    if (id.empty()) return;
    DatabaseManager& db = DatabaseManager::Instance();
    const ForgeData& forge = db.forgeData();
    const BigInteger& gold = db.userData().gold();
    // The dots below compare gold with item.price(), so the price has to be brought up to date
    // first.
    UpdatePrice(item);
    Scratch& s = scratch();
    auto numbers = [&s](double curr, double next, int decimals) {
        s.a.clear();
        s.b.clear();
        ForgePrices::AppendNumber(s.a, curr, decimals);
        ForgePrices::AppendNumber(s.b, next, decimals);
    };

    if (id == "CRITICAL_UPGRADE") {
        const int l = forge.criticalPropLevel();
        SetLevelText(l);
        // The probability is a fraction shown as a percentage: 0.125 becomes "12.5". The next
        // level's value is worked out even at the top, where UpdateDescription ignores it.
        numbers(double(C::CriticalProb(l) * 100.f), double(C::CriticalProb(l + 1) * 100.f), 1);
        UpdateDescription(item, l, MAX_LEVEL, s.a, s.b);
        // The level check is needed because this row still carries a price at the top, which would
        // otherwise light the dot.
        SetDot(l < MAX_LEVEL && gold >= item.price());
    } else if (id == "UPGRADE_ADDITIONAL_GOLD" || id == "UPGRADE_DAMAGE_AXE") {
        const bool goldRow = id == "UPGRADE_ADDITIONAL_GOLD";
        const int l = goldRow ? forge.additionalGoldLevel() : forge.axeDamageLevel();
        SetLevelText(l);
        if (goldRow) {
            numbers(double(C::AdditionalGold(l) * 100.f), double(C::AdditionalGold(l + 1) * 100.f), 1);
        } else {
            SwordController* swords = swordController();
            // Without a SwordController in the scene the touch damage is worked out from a highest
            // damage of zero.
            const BigInteger maxDamage = swords ? swords->GetMaxDamage().first : BigInteger(0);
            s.a = IntegerUtil::ConvertToAbbreviation(C::TouchAttackDamage(maxDamage, l));
            s.b = IntegerUtil::ConvertToAbbreviation(C::TouchAttackDamage(maxDamage, l + 1));
        }
        SetDot(l < MAX_LEVEL && gold >= item.price());
        UpdateDescription(item, l, MAX_LEVEL, s.a, s.b);
    } else if (id == "UPGRADE_SPAWN_AXE") {
        const int g = forge.spawnAxeLevel();
        SetLevelText(g + 1);
        // The axe row ends with the sword table and not at MAX_LEVEL, so the dot relies on the
        // purchased flag set in UpdatePrice.
        SetDot(!item.purchased() && gold >= item.price());
        SetText(m_Description, ForgePrices::LocalizedOrEmpty(item.description()));
    } else {
        int l = 0;
        // The four duration rows differ only in their level and formula; the pointer lets them
        // share the lines at the end, which print whole numbers.
        float (*duration)(int) = nullptr;
        if (id == "FAST_ATTACK_TIME") {
            l = forge.fastAttackLevel();
            duration = &C::FastAttackDuration;
        } else if (id == "MONSTER_INC") {
            l = forge.monsterIncLevel();
            duration = &C::MonsterIncDuration;
        } else if (id == "FAST_FIX") {
            l = forge.fastFixLevel();
            duration = &C::FastFixDuration;
        } else if (id == "SPAWN_AXE") {
            l = forge.spawnAxeDurationLevel();
            duration = &C::SpawnAxeDuration;
        } else {
            // An unknown id leaves the row's level, description and dot as they were.
            return;
        }
        SetLevelText(l);
        numbers(double(duration(l)), double(duration(l + 1)), 0);
        UpdateDescription(item, l, MAX_LEVEL, s.a, s.b);
        // Rows are reused, so the dot is switched off explicitly in case an earlier item had lit
        // it.
        SetDot(false);
    }
}

} // namespace edgefall
