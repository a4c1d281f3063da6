#pragma once
// One run of the max-damage dungeon: 30 seconds against a dummy of enormous health, every sword
// hit added up, then the total weighed against the stored record and a reward paid in gold (and
// rubies for a new record), once or doubled.
#include "core/BigInteger.h"
#include "core/EventParam.h"
#include "engine/Component.h"

#include <string_view>

namespace edgefall {

class EnemyController;
class MaxDamageDungeonResultView;
class MaxDamageDungeonView;
class StageController;

class MaxDamageDungeonController final : public Component {
  public:
    // ---- Set up by the scene builder. ----
    MaxDamageDungeonView* m_DungeonView = nullptr;
    MaxDamageDungeonResultView* m_ResultView = nullptr;
    StageController* m_StageController = nullptr;
    EnemyController* m_EnemyController = nullptr;

    void Awake() override;     // creation: listens to "ADD_DAMAGE"
    void OnDestroy() override; // unlistens

    void SpawnDungeon();
    void ShowView(bool value);
    void Finish();
    void ShowResult();
    void SaveResult();
    void ReceiveRewards(bool withAds);
    void ApplyRewards(const BigInteger& goldReward, const BigInteger& rubyReward, int gain);
    void UpdateAccumDamage(const BigInteger& value);
    void GiveUp() {}

    bool isPlaying() const { return m_IsPlaying; }
    const BigInteger& accumDamage() const { return m_AccumDamage; }
    const BigInteger& rewardGold() const { return m_RewardGold; }
    const BigInteger& rewardRuby() const { return m_RewardRuby; }

    void OnEvent(std::string_view eventId, const EventParam& param);

  private:
    bool m_IsPlaying = false;
    BigInteger m_AccumDamage;
    BigInteger m_RewardGold;
    BigInteger m_RewardRuby;
};

} // namespace edgefall
