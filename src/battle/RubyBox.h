#pragma once
// A box of rubies: collecting it flies up to five ruby icons to the ruby counter, which counts
// up when they arrive.
#include "battle/TouchableItem.h"
#include "core/BigInteger.h"

namespace edgefall {

class RubyBox final : public TouchableItem {
  public:
    static constexpr int MAX_ICONS = 5;
    static constexpr std::string_view ROOT_TAG = "RootUI";
    static constexpr std::string_view DESTINATION_TAG = "RubyDestination";

    // Inspector field: the ruby icon that flies (the reward flights' own template).
    const Prefab* m_IconPrefab = nullptr;

    void AssignReward(const BigInteger& reward) { m_RubyReward = reward; }
    const BigInteger& reward() const { return m_RubyReward; }
    void ReceiveItem() override;
    void Start() override;

  private:
    BigInteger m_RubyReward;
    Transform* m_Root = nullptr;
    Vec3 m_EndPosition;
};

} // namespace edgefall
