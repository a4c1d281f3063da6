#pragma once
// A box of gold: collecting it shows "+gold" where it lay and credits the gold with the status
// bar's feedback.
#include "battle/TouchableItem.h"
#include "core/BigInteger.h"

namespace edgefall {

class GoldBox final : public TouchableItem {
  public:
    static constexpr int GOLD_BOOST_FACTOR = 3;
    static constexpr std::string_view ROOT_TAG = "RootUI";
    static constexpr std::string_view DESTINATION_TAG = "GoldDestination";

    // Inspector field (kept for the scene's set-up; the credit needs no icons).
    const Prefab* m_IconPrefab = nullptr;

    // Tripled while the shop's gold boost runs.
    void AssignReward(const BigInteger& reward);
    const BigInteger& reward() const { return m_GoldReward; }
    void ReceiveItem() override;
    void Start() override; // also finds the UI root and the gold counter

  private:
    BigInteger m_GoldReward;
    bool m_Boosted = false; // the reward holds the gold boost's share
    Transform* m_Root = nullptr;
    Vec3 m_EndPosition;
};

} // namespace edgefall
