#pragma once
// Answers the drop requests of the event bus: decides how many boxes and of which kind, throws
// them from the spawn point onto the field, and lets each be collected automatically 2 s later.
#include "core/BigInteger.h"
#include "engine/Component.h"
#include "engine/Math.h"

#include <string_view>

namespace edgefall {

class EventParam;
class TouchableItem;
struct Prefab;

class ItemDropper final : public Component {
  public:
    static constexpr float LANDING_HALF_WIDTH = 3.3f;
    static constexpr float BOX_HEIGHT_MIN = -0.1f;
    static constexpr float BOX_HEIGHT_MAX = 0.01f;
    static constexpr float FEVER_HEIGHT_MIN = -0.8f;
    static constexpr float FEVER_HEIGHT_MAX = -0.05f;
    static constexpr float RUBY_BOX_PROBABILITY = 0.1f;
    // Copies made ahead in the scene's pool; more are made on demand and kept.
    static constexpr int POOLED_GOLD_BOXES = 16;
    static constexpr int POOLED_OTHER_ITEMS = 4;
    static constexpr int POOLED_ITEM_TEXTS = 16;
    static constexpr std::string_view BOTH_ZERO_MESSAGE =
        "[ItemDropper][SelectItemBoxPrefab] totalRuby와 totalGold 모두 값이 0임";

    // Inspector fields.
    const Prefab* m_GoldBoxPrefab = nullptr;
    const Prefab* m_RubyBoxPrefab = nullptr;
    const Prefab* m_FeverItemPrefab = nullptr;
    const Prefab* m_ItemTextPrefab = nullptr; // the boxes' "+gold" text, pooled with them
    Transform* m_SpwanPosition = nullptr;     // items are thrown from here and placed under it
    Transform* m_DropPosition = nullptr;      // landing height and depth

    // 2 to 4 boxes sharing the gold; each may become a ruby box with all the ruby.
    void DropItems(const BigInteger& totalGold, const BigInteger& totalRuby);
    TouchableItem* DropSingleItem(const BigInteger& totalGold, const BigInteger& totalRuby);
    const Prefab* SelectItemBoxPrefab(const BigInteger& totalGold, const BigInteger& totalRuby);

    bool canDropFeverItem() const { return m_CanDropFeverItem; }
    bool nowFeverMode() const { return m_NowFeverMode; }
    bool alreadyDropFeverItem() const { return m_AlreadyDropFeverItem; }

    void Awake() override;     // creation: listens to the drop and fever events
    void Start() override;     // registers the item templates with the scene's object pool
    void OnDestroy() override; // unlistens

  private:
    void OnEvent(std::string_view id, const EventParam& param);
    TouchableItem* Throw(const Prefab* prefab, Vec3 landing);
    Vec3 LandingPoint(float heightMin, float heightMax);
    void DropFeverItem();
    void DropReward(const BigInteger& gold, const BigInteger& ruby);

    bool m_CanDropFeverItem = true;
    bool m_NowFeverMode = false;
    bool m_AlreadyDropFeverItem = false;
};

} // namespace edgefall
