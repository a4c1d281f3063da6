/*
 * Draws one armory slot from its item and turns button clicks into ArmoryController calls.
 * UpdateContent checks the item's type, keeps a weak reference to it, binds the handlers once and
 * then picks the open or the closed layout. The layout works out a price, shows it and stores it
 * in the item. Level-up and promotion clicks later reach the item through liveItem and pass that
 * stored price on, while an unlock click reads unlockPrice. The layouts share one scratch string,
 * which SetText copies from before it is used again.
 */
#include "progression/ListViewIconArmoryItemComponent.h"

#include "battle/SwordProp.h"
#include "battle/SwordPropCalculator.h"
#include "core/IntegerUtil.h"
#include "data/DatabaseManager.h"
#include "data/UserData.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "progression/ArmoryController.h"
#include "progression/ArmoryNotiDot.h"
#include "progression/ForgePrices.h"
#include "ui/BuyButton.h"
#include "ui/ListViewIconButtonsArmoryItemDescription.h"

#include <spdlog/fmt/fmt.h>

namespace edgefall {
namespace {

// Reused by every armory row: rows are re-bound on every gold change while the screen is open.
std::string& scratch() {
    static std::string s;
    return s;
}

void SetText(Text* text, std::string_view value) {
    // Rows are bound far more often than their text changes, so an equal value is left alone.
    if (text && text->text != value) text->text.assign(value);
}

void SetActive(GameObject* go, bool value) {
    if (go && go->activeSelf() != value) go->SetActive(value);
}

void AppendAbbreviation(std::string& out, const BigInteger& value) {
    out.append(IntegerUtil::ConvertToAbbreviation(value));
}

// Finds the Button on first use and stores it in the BuyButton. The result is null when either
// component is missing, and Rebind then does nothing.
Button* ButtonOf(BuyButton* buy) {
    if (!buy) return nullptr;
    if (!buy->m_Button) buy->m_Button = buy->GetComponent<Button>();
    return buy->m_Button;
}

void Rebind(BuyButton* buy, std::function<void()> onClick) {
    Button* button = ButtonOf(buy);
    if (!button) return;
    // Earlier listeners are dropped first, so one click runs one handler.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(onClick));
}

} // namespace

ArmoryController* ListViewIconArmoryItemComponent::armoryController() {
    // Only a successful search is remembered; while no controller is found, each call searches
    // again.
    if (!m_ArmoryController) m_ArmoryController = FindObjectOfType<ArmoryController>(true);
    return m_ArmoryController;
}

ListViewIconButtonsArmoryItemDescription* ListViewIconArmoryItemComponent::liveItem() const {
    if (auto shared = m_ItemWeak.lock())
        return static_cast<ListViewIconButtonsArmoryItemDescription*>(shared.get());
    return nullptr;
}

void ListViewIconArmoryItemComponent::SetData(ListViewIconButtonsItemDescription& item) {
    UpdateContent(item);
}

void ListViewIconArmoryItemComponent::UpdateContent(ListViewIconButtonsItemDescription& item) {
    auto* armory = dynamic_cast<ListViewIconButtonsArmoryItemDescription*>(&item);
    // A row of the wrong kind leaves the previous item and its display as they were.
    if (!armory) {
        Log::Error("ListViewIconArmoryItemComponent - the row's data is not an armory slot");
        return;
    }
    m_Item = armory;
    // This needs an item owned by a shared_ptr. For any other the weak reference is empty,
    // liveItem returns null and clicks do nothing.
    m_ItemWeak = armory->weak_from_this();
    if (!m_Bound) {
        // The handlers read the item at click time, so binding once serves every later item.
        m_Bound = true;
        Rebind(m_Button, [this] { OnLevelUpClick(); });
        Rebind(m_UpgradeButton, [this] { OnUpgradeClick(); });
        Rebind(m_UnlockButton, [this] { OnUnlockClick(); });
    }
    const bool open = armory->isUnlocked();
    if (m_CellBackground && m_CellBackground->enabled() != open) m_CellBackground->SetEnabled(open);
    SetActive(m_ActivatedCell, open);
    SetActive(m_InactivatedCell, !open);
    if (open)
        ShowActivated(*armory);
    else
        ShowInactivated(*armory);
}

void ListViewIconArmoryItemComponent::ShowActivated(ListViewIconButtonsArmoryItemDescription& item) {
    DatabaseManager& db = DatabaseManager::Instance();
    std::string& s = scratch();
    SetText(m_Title, ForgePrices::LocalizedOrEmpty(item.title()));
    if (m_Icon && m_Icon->sprite != item.icon()) m_Icon->sprite = item.icon();

    char buffer[32];
    auto out = fmt::format_to_n(buffer, sizeof buffer, "Lv.{}", item.level());
    SetText(m_LevelText, std::string_view(buffer, out.size));

    s.clear();
    AppendAbbreviation(s, item.damage);
    s.append("\n<color=#00FF00><size=30>+");
    AppendAbbreviation(s, SwordPropCalculator::BonusAttackDamage(item.damage, item.bonusDamageFactor));
    s.append("</size></color>");
    SetText(m_DamageDescriptionText, s);

    s.clear();
    ForgePrices::AppendNumber(s, double(item.attackDelay), 2);
    // The minus sign is fixed text, so the bonus has to arrive as a positive number; a negative
    // one would show two signs.
    s.append("s\n<color=#00FF00><size=30>-");
    ForgePrices::AppendNumber(
        s, double(SwordPropCalculator::BonusAttackDelay(item.attackDelay, item.bonusAttackDelayFactor)), 3);
    s.append("s</size></color>");
    SetText(m_AttackDelayDescriptionText, s);

    if (item.level() < SwordProp::MAX_LEVEL) {
        const BigInteger price =
            ForgePrices::WeaponLevelUpPrice(item.weaponGrade, item.level(), item.priceGain);
        if (m_Button) {
            m_Button->SetInteractable(true);
            m_Button->SetPrice(PriceType::GOLD, price);
        }
        SetText(m_LevelUpPriceText, IntegerUtil::ConvertToAbbreviation(price));
        // OnLevelUpClick passes this stored price to the controller, so it has to be the same one
        // the button and the text show.
        item.price(price);
        SetActive(m_LevelUpButtonSet, true);
        SetActive(m_UpgradeButtonSet, false);
        // This only makes the dot's object active; whether the dot is on is decided in
        // ObservePrice.
        if (m_NotiDot) SetActive(&m_NotiDot->gameObject(), true);
        ObservePrice(price);
        return;
    }

    // The top level: the promotion. A hold on the level-up button must not run on into it.
    const BigInteger price = ForgePrices::WeaponPromotionPrice(item.weaponGrade, item.priceGain);
    if (m_Button) m_Button->StopPressing();
    SetText(m_UpgradePriceText, IntegerUtil::ConvertToAbbreviation(price));
    StopButtonFeedback();
    item.price(price);
    SetActive(m_LevelUpButtonSet, false);
    SetActive(m_UpgradeButtonSet, true);
    if (m_UpgradeButton) m_UpgradeButton->SetPrice(PriceType::GOLD, price);

    const int slot = item.index();
    const bool maxGrade = db.IsMaxGrade(slot);
    const bool levelReached = db.userData().level() >= item.upgradableUserLevel;
    // Exactly one of the three sets below is shown, and the top grade wins over the level. With a
    // required level of 20, a user at 19 sees the level block and a user at 20 the promotion,
    // unless the grade is already the highest.
    const bool pressable = !maxGrade && levelReached;
    if (m_UpgradeButton) m_UpgradeButton->SetInteractable(pressable);
    SetActive(m_UpgradeMaxGradeSet, maxGrade);
    SetActive(m_UpgradeUnderMaxGradeSet, pressable);
    SetActive(m_UpgradeBlockLevelSet, !maxGrade && !levelReached);
    if (m_NotiDot) SetActive(&m_NotiDot->gameObject(), pressable);
    // ObservePrice is skipped for a promotion that cannot be pressed, so the dot keeps its earlier
    // price while its object is hidden.
    if (pressable) {
        ObservePrice(price);
    } else if (!maxGrade) {
        // The buffer and the scratch string can be reused here, because SetText has already copied
        // the level and delay texts out of them.
        out = fmt::format_to_n(buffer, sizeof buffer, "{}", item.upgradableUserLevel);
        ForgePrices::FillFormat(s, ForgePrices::LocalizedOrEmpty("ARMORY_WEAPON_LEVEL_BLOCK"),
                                std::string_view(buffer, out.size));
        SetText(m_UpgradeBlockLevelText, s);
    }
}

void ListViewIconArmoryItemComponent::ShowInactivated(ListViewIconButtonsArmoryItemDescription& item) {
    SetText(m_UnlockPriceText, IntegerUtil::ConvertToAbbreviation(item.unlockPrice()));
    // Reaching the unlock level is enough: at a level of 10, a user at 9 is blocked and a user at
    // 10 is not.
    const bool blocked = DatabaseManager::Instance().userData().level() < item.unlockLevel();
    SetActive(m_LevelBlockArea, blocked);
    if (blocked) {
        char buffer[16];
        const auto out = fmt::format_to_n(buffer, sizeof buffer, "{}", item.unlockLevel());
        std::string& s = scratch();
        ForgePrices::FillFormat(s, ForgePrices::LocalizedOrEmpty("ARMORY_SLOT_LEVEL_BLOCK"),
                                std::string_view(buffer, out.size));
        SetText(m_LevelBlockText, s);
    }
    // The block also holds the button: a slot is opened at its level, as its notice says.
    if (m_UnlockButton) {
        m_UnlockButton->SetInteractable(!blocked);
        m_UnlockButton->SetPrice(PriceType::GOLD, item.unlockPrice());
    }
    item.price(item.unlockPrice());
}

void ListViewIconArmoryItemComponent::ObservePrice(const BigInteger& price) {
    if (!m_NotiDot) return;
    // A missing sword row yields a price of zero, which any gold would cover, so zero keeps the
    // dot off.
    const bool on = price > BigInteger(0) && DatabaseManager::Instance().userData().gold() >= price;
    if (m_NotiDot->isOn() != on) m_NotiDot->Enable(on);
    m_NotiDot->InitObservingPrice(price);
}

void ListViewIconArmoryItemComponent::OnLevelUpClick() {
    ListViewIconButtonsArmoryItemDescription* item = liveItem();
    ArmoryController* controller = armoryController();
    if (!item || !controller) return;
    const BigInteger price = item->price();
    // This has to be asked before the purchase. With 100 gold and a price of 100 it is true here,
    // but after the gold is spent it would be false and would end a hold whose purchase had just
    // succeeded.
    const bool affordable = CanAfford(PriceType::GOLD, price);
    // The callback holds a handle instead of this, so a row destroyed before it runs is noticed
    // and skipped.
    Handle<ListViewIconArmoryItemComponent> self(this);
    controller->LevelUpWeapon(item->index(), price, [self] {
        if (auto* row = self.get()) row->PlayLevelUpFeedback();
    });
    // A hold that runs out of gold ends there: one "not enough", not one a frame.
    if (!affordable && m_Button && m_Button->isPressing()) m_Button->StopPressing();
}

void ListViewIconArmoryItemComponent::OnUpgradeClick() {
    ListViewIconButtonsArmoryItemDescription* item = liveItem();
    ArmoryController* controller = armoryController();
    if (!item || !controller) return;
    // The price is copied out, so the controller works with a value that does not depend on the
    // item staying alive.
    const BigInteger price = item->price();
    controller->UpgradeWeaponAtSlot(item->index(), price);
}

void ListViewIconArmoryItemComponent::OnUnlockClick() {
    ListViewIconButtonsArmoryItemDescription* item = liveItem();
    ArmoryController* controller = armoryController();
    if (!item || !controller) return;
    const BigInteger price = item->unlockPrice();
    controller->UnlockWeaponAtSlot(item->index(), price);
}

void ListViewIconArmoryItemComponent::PlayLevelUpFeedback() {
    // Counted before the checks below, so the number rises even for a row without effect objects.
    ++m_LevelUpFeedbackCount;
    if (m_LevelUpParticle) {
        // An earlier flash still running would switch the particle off in the middle of the new
        // one, 0.35 s after its own start.
        m_ParticleSeq.Kill();
        Transform& t = m_LevelUpParticle->transform();
        m_LevelUpParticle->SetActive(true);
        t.SetLocalScale({0.6f, 0.6f, 1.f});
        GameObject* particle = m_LevelUpParticle;
        m_ParticleSeq = Sequence(particle);
        m_ParticleSeq.Append(ScaleTo(t, 1.2f, 0.25f).SetEase(Ease::OutBack))
            .AppendInterval(0.1f)
            .AppendCallback([particle] { particle->SetActive(false); });
    }
    if (m_ButtonFeedBack && m_ButtonFeedBack->activeInHierarchy() && m_LevelUpButtonSet) {
        // A new tilt may begin while the last is unfinished. It starts from the current angle and
        // still ends at 0, after 0.2 s.
        m_FeedbackSeq.Kill();
        Transform& t = m_LevelUpButtonSet->transform();
        m_FeedbackSeq = Sequence(m_LevelUpButtonSet);
        m_FeedbackSeq.Append(RotateTo(t, 6.f, 0.05f))
            .Append(RotateTo(t, -6.f, 0.1f))
            .Append(RotateTo(t, 0.f, 0.05f));
    }
}

void ListViewIconArmoryItemComponent::StopButtonFeedback() {
    m_FeedbackSeq.Kill();
    // The feedback may have left the set tilted.
    if (m_LevelUpButtonSet) m_LevelUpButtonSet->transform().SetLocalRotationZ(0.f);
}

} // namespace edgefall
