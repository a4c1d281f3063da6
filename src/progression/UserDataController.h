#pragma once
// The only component that changes gold, rubies, experience and level in answer to events. It
// shows the result on the status bar, tells the forge and the armory when gold changed, and
// detects level-ups.
#include "core/BigInteger.h"
#include "core/EventParam.h"
#include "engine/Component.h"

#include <string_view>

namespace edgefall {

class UserDataArea;
class LevelUpController;
class ArmoryController;
class UserData;

class UserDataController final : public Component {
  public:
    // ---- Set up by the scene builder. ----
    UserDataArea* m_UserDataArea = nullptr;
    LevelUpController* m_LevelUpController = nullptr;
    ArmoryController* m_ArmoryController = nullptr;
    // Taken from the database manager when the scene starts.
    UserData* m_UserData = nullptr;

    void Awake() override;     // creation: listens to its eight events
    void Start() override;     // before its first frame: shows gold, rubies and level
    void OnDestroy() override; // unlistens, id by id

    void UpdateGold(const BigInteger& gold);
    void UpdateRuby(const BigInteger& ruby);
    void UpdateLevel(int level, int exp);
    bool UseGold(const BigInteger& amount);
    bool UseRuby(const BigInteger& amount);

    void OnEvent(std::string_view eventId, const EventParam& param);

  private:
    UserData& userData();
    void SetGoldAndNotify(const BigInteger& gold, bool withFeedback);
    void AddExp(int exp);
    void OnLevelUp(int level);
};

} // namespace edgefall
