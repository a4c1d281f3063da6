/*
 * Fills the result window of a run and plays its opening. ShowWithResult stores the four amounts,
 * writes the texts, shrinks the listed parts to nothing and then builds one sequence that grows
 * them back in turn, the buttons together and the badge last. The stored amounts let a notation
 * change rewrite the texts without a new result. Parts and texts left null are skipped.
 */
#include "dungeon/MaxDamageDungeonResultView.h"

#include "core/IntegerUtil.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "ui/Localize.h"
#include "ui/NotationRedraw.h"

namespace edgefall {

// The badge is in the list too, so it stays at scale zero, and thus unseen, when the run sets no
// record.
std::array<Transform*, 9> MaxDamageDungeonResultView::Parts() const {
    auto of = [](Button* b) { return b ? &b->transform() : nullptr; };
    return {m_Icon,       m_Title,      m_CurrMaxDamageArea, m_PrevMaxDamageArea,   m_NewRecord,
            m_RewardGold, m_RewardRuby, of(m_ConfirmButton), of(m_ConfirmAdsButton)};
}

void MaxDamageDungeonResultView::ShowWithResult(const MaxDamageDungeonResult& result) {
    Show(true);
    // Strictly greater: a run that only equals the old record gets no badge.
    const bool newRecord = result.currMaxDamage > result.prevMaxDamage;
    AssignRewardTexts(result);
    ScaleAllComponentsToZero();

    m_Seq.Kill();
    m_Seq = Sequence(this);
    m_Seq.AppendInterval(OPEN_DELAY);
    if (m_Icon) m_Seq.Append(ScaleTo(*m_Icon, 1.f, POP_TIME));
    m_Seq.AppendInterval(GAP);
    for (Transform* part : {m_Title, m_CurrMaxDamageArea, m_PrevMaxDamageArea, m_RewardGold, m_RewardRuby}) {
        if (part) m_Seq.Append(ScaleTo(*part, 1.f, POP_TIME));
        m_Seq.AppendInterval(GAP);
    }
    // Starts both buttons at once, outside the sequence, so killing m_Seq alone would not stop
    // them; ScaleAllComponentsToZero does that part by part.
    m_Seq.AppendCallback([this] {
        if (m_ConfirmButton) ScaleTo(m_ConfirmButton->transform(), 1.f, POP_TIME).SetEase(Ease::OutBack);
        if (m_ConfirmAdsButton)
            ScaleTo(m_ConfirmAdsButton->transform(), 1.f, POP_TIME).SetEase(Ease::OutBack);
    });
    // With every part set, the buttons start 5.3 s along the sequence's timeline; these 0.6 s
    // outlast their 0.5 s pop before the badge comes.
    m_Seq.AppendInterval(GAP).AppendInterval(GAP);
    if (newRecord && m_NewRecord) m_Seq.Append(ScaleTo(*m_NewRecord, 1.f, POP_TIME).SetEase(Ease::OutBack));
    m_Seq.SetEase(Ease::OutBack);
}

void MaxDamageDungeonResultView::AssignRewardTexts(const MaxDamageDungeonResult& result) {
    m_CurrRecord = result.currMaxDamage;
    m_PrevRecord = result.prevMaxDamage;
    m_GoldAmount = result.rewardGold;
    m_RubyAmount = result.rewardRuby;
    ShowRewards();
}

// Damage is written in full, rewards abbreviated into their localized text.
void MaxDamageDungeonResultView::ShowRewards() {
    if (m_MaxDamageText) m_MaxDamageText->text = IntegerUtil::ConvertExact(m_CurrRecord);
    if (m_PrevMaxDamageText) m_PrevMaxDamageText->text = IntegerUtil::ConvertExact(m_PrevRecord);
    auto reward = [](std::string_view key, const BigInteger& amount) {
        std::string text = Localize(key);
        FillFormat(text, IntegerUtil::ConvertToAbbreviation(amount));
        return text;
    };
    if (m_RewardGoldText) m_RewardGoldText->text = reward("REWARD_GOLD_BOX", m_GoldAmount);
    if (m_RewardRubyText) m_RewardRubyText->text = reward("REWARD_RUBY_BOX", m_RubyAmount);
}

void MaxDamageDungeonResultView::Awake() {
    View::Awake();
    RedrawOnNotationChange(this, [this] { ShowRewards(); });
}

// The redraw callback holds this, so it must not outlive the window.
void MaxDamageDungeonResultView::OnDestroy() {
    EventManager::Instance().UnlistenAll(this);
}

void MaxDamageDungeonResultView::ScaleAllComponentsToZero() {
    for (Transform* part : Parts()) {
        if (!part) continue;
        // A window shown again while it was popping must not let the old tweens finish the parts.
        KillTweensOf(*part);
        part->SetLocalScale(0.f);
    }
}

} // namespace edgefall
