#pragma once
// The level-up popup: the new level pops in with a sound, then its rewards one by one, then the
// confirm buttons.
#include "data/LevelUpReward.h"
#include "engine/Tween.h"
#include "ui/View.h"

#include <vector>

namespace edgefall {

class Text;
class Button;
class LevelUpRewardCell;

class LevelUpView final : public View {
  public:
    static constexpr float OPEN_DELAY = 0.5f;
    static constexpr float POP = 0.2f;

    Transform* m_LevelIcon = nullptr;
    Text* m_LevelText = nullptr;
    std::vector<LevelUpRewardCell*> m_RewardCells; // in display order; a level has up to four rewards
    Button* m_ConfirmButton = nullptr;
    Button* m_ConfirmAdsButton = nullptr;

    void ShowWithLevel(int level, const std::vector<LevelUpReward>& rewards);

  private:
    Sequence m_Seq;
};

} // namespace edgefall
