#pragma once
// Shows the level-up popup for every new level and pays its rewards through the reward flight.
#include "data/LevelUpReward.h"
#include "engine/Component.h"

#include <vector>

namespace edgefall {

class LevelUpView;

class LevelUpController final : public Component {
  public:
    LevelUpView* m_LevelUpView = nullptr; // set by the builder

    void ShowLevelUp(int level);
    void ReceiveRewards();
    void ReceiveRewardsWithAds();
    // Gold and ruby rewards fly to the status bar, multiplied by gain (1 or 2).
    static void ApplyRewards(const std::vector<LevelUpReward>& rewards, int gain);

    const std::vector<LevelUpReward>& rewards() const { return m_Rewards; }
    int lastLevel() const { return m_LastLevel; }

  private:
    std::vector<LevelUpReward> m_Rewards;
    int m_LastLevel = 0;
};

} // namespace edgefall
