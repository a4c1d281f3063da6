#pragma once
// The result window of a max-damage run: this run and the record before it, the rewards, the two
// ways to claim them and, for a new record, a badge; the parts pop in one after another.
#include "dungeon/MaxDamageDungeonResult.h"
#include "engine/Tween.h"
#include "ui/View.h"

#include <array>

namespace edgefall {

class Button;
class Text;
class Transform;

class MaxDamageDungeonResultView final : public View {
  public:
    static constexpr float POP_TIME = 0.5f;
    static constexpr float OPEN_DELAY = 0.5f;
    static constexpr float GAP = 0.3f;

    Transform* m_Icon = nullptr;
    Transform* m_Title = nullptr;
    Transform* m_CurrMaxDamageArea = nullptr;
    Transform* m_PrevMaxDamageArea = nullptr;
    Transform* m_NewRecord = nullptr;
    Transform* m_RewardGold = nullptr;
    Transform* m_RewardRuby = nullptr;
    Button* m_ConfirmButton = nullptr;
    Button* m_ConfirmAdsButton = nullptr;
    Text* m_MaxDamageText = nullptr;
    Text* m_PrevMaxDamageText = nullptr;
    Text* m_RewardGoldText = nullptr;
    Text* m_RewardRubyText = nullptr;

    void ShowWithResult(const MaxDamageDungeonResult& result);
    void AssignRewardTexts(const MaxDamageDungeonResult& result);
    void ScaleAllComponentsToZero();

    void Awake() override; // creation: the rewards are written again on a notation change
    void OnDestroy() override;

    bool isPopping() const { return m_Seq.IsActive(); }

  private:
    void ShowRewards();
    std::array<Transform*, 9> Parts() const;
    BigInteger m_GoldAmount, m_RubyAmount, m_CurrRecord, m_PrevRecord;
    Sequence m_Seq;
};

} // namespace edgefall
