#pragma once
// Turns the spread events into icon flights and credits: "ADD_GOLD_WITH_SPREAD" flies gold icons
// to the gold counter and then sends "COUNTER_UP_ADD_GOLD"; rubies likewise.
#include "core/BigInteger.h"
#include "core/EventParam.h"
#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>
#include <string_view>

namespace edgefall {

class Transform;
struct Prefab;

class ShopUtilManager final : public Component {
  public:
    // ---- Set up by the scene builder. ----
    const Prefab* m_GoldIconTemplate = nullptr;
    const Prefab* m_RubyIconTemplate = nullptr;
    Transform* m_GoldEnd = nullptr; // the gold counter of the status bar
    Transform* m_RubyEnd = nullptr;
    Transform* m_Root = nullptr; // found as the object tagged "RootUI" when left empty

    void Awake() override;     // creation: listens to the two spread events
    void Start() override;     // before its first frame: finds the interface root
    void OnDestroy() override; // unlistens

    void SpreadGold(int32_t iconsCount, Vec3 startPosition, const BigInteger& goldCount);
    void SpreadRuby(int32_t iconsCount, Vec3 startPosition, const BigInteger& rubyCount);

  private:
    void OnEvent(std::string_view eventId, const EventParam& param);
};

} // namespace edgefall
