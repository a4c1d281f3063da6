/*
 * Resets the popup to its hidden state, fills it and plays its opening as one sequence. The reset
 * has to come before the new sequence is built, since every pop grows from scale zero. Cells are
 * switched on only for the rewards they show, so those left over from a longer list stay hidden.
 */
#include "progression/LevelUpView.h"

#include "app/SoundManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "progression/LevelUpRewardCell.h"

#include <algorithm>
#include <string>

namespace edgefall {

void LevelUpView::ShowWithLevel(int level, const std::vector<LevelUpReward>& rewards) {
    Show(true);
    if (m_RewardCells.size() < rewards.size()) Log::Error("보상의 수가 Reward cell의 수보다 많음");
    for (LevelUpRewardCell* cell : m_RewardCells) {
        if (!cell) continue;
        cell->gameObject().SetActive(false);
        cell->transform().SetLocalScale(0.f);
    }
    if (m_LevelText) m_LevelText->text = std::to_string(level);
    // Rewards beyond the number of cells are logged above and then left out.
    const size_t shown = std::min(rewards.size(), m_RewardCells.size());
    for (size_t i = 0; i < shown; ++i)
        if (m_RewardCells[i]) m_RewardCells[i]->Initialize(rewards[i]);
    // A popup replaced while its buttons were still popping must not let them finish early.
    auto zero = [](Transform* t) {
        if (!t) return;
        // A tween still running would overwrite the zero scale on its next step, so it is killed
        // first.
        KillTweensOf(*t);
        t->SetLocalScale(0.f);
    };
    zero(m_LevelIcon);
    zero(m_ConfirmButton ? &m_ConfirmButton->transform() : nullptr);
    zero(m_ConfirmAdsButton ? &m_ConfirmAdsButton->transform() : nullptr);

    m_Seq.Kill();
    m_Seq = Sequence(this);
    // With two rewards the icon pops from 0.5 to 0.7 s, the sound follows, the cells end at 0.9
    // and 1.1 s, and the buttons then pop together.
    m_Seq.AppendInterval(OPEN_DELAY);
    if (m_LevelIcon) m_Seq.Append(ScaleTo(*m_LevelIcon, 1.f, POP).SetEase(Ease::OutBack));
    m_Seq.AppendCallback([] {
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlayUIEffect("ui_level_up", SoundThrottle::NO_LIMIT);
    });
    for (size_t i = 0; i < shown; ++i) {
        LevelUpRewardCell* cell = m_RewardCells[i];
        if (!cell) continue;
        cell->gameObject().SetActive(true); // still at scale 0 until its turn
        m_Seq.Append(ScaleTo(cell->transform(), 1.f, POP).SetEase(Ease::OutBack));
    }
    // The button tweens start on their own and do not belong to m_Seq, so killing the sequence
    // would not stop them; the zeroing above does.
    m_Seq.AppendCallback([this] {
        if (m_ConfirmButton) ScaleTo(m_ConfirmButton->transform(), 1.f, POP).SetEase(Ease::OutBack);
        if (m_ConfirmAdsButton) ScaleTo(m_ConfirmAdsButton->transform(), 1.f, POP).SetEase(Ease::OutBack);
    });
}

} // namespace edgefall
