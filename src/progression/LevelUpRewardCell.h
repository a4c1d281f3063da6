#pragma once
// One reward line of the level-up popup: the reward's icon and what it gives.
#include "data/LevelUpReward.h"
#include "engine/Component.h"

#include <string>

namespace edgefall {

class Image;
class Text;

class LevelUpRewardCell final : public Component {
  public:
    // ---- Set up by the scene builder. ----
    Image* m_Icon = nullptr;
    Text* m_Description = nullptr;
    std::string m_GoldIcon, m_RubyIcon, m_ArmoryIcon, m_FixIcon; // picture keys

    void Initialize(const LevelUpReward& reward);
    void Awake() override; // creation: the line is written again on a notation change
    void OnDestroy() override;
    void InitIcon(RewardType rewardType);
    // The amount as listed: the doubled choice is not previewed. Unknown kinds log and give "".
    static std::string GetRewardDescription(RewardType rewardType, const BigInteger& amount);

  private:
    LevelUpReward m_Reward;
    bool m_HasReward = false;
};

} // namespace edgefall
