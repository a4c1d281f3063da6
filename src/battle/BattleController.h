#pragma once
// Starts the battle when the main scene starts and drives it: builds the swords, loads the saved
// stage, runs the automatic attack tick every 0.1 s, turns each touch into one battle action
// (repair, touch attack, fever charge), switches the swords' high-critical mode with fever, and
// applies the permanent skills when the shop asks.
#include "engine/Component.h"

#include <string_view>

namespace edgefall {

class EnemyController;
class EventParam;
class ForgeData;
class ShopData;
class SkillButton;
class IStageFlow;
class SwordController;
class UserData;

class BattleController final : public Component {
  public:
    static constexpr float ATTACK_INTERVAL = 0.1f;
    static constexpr double TOUCH_INTERVAL = 0.1;
    static constexpr std::string_view ATTACK_INVOKE = "AttackAutomatically";

    // ---- Inspector fields, set by the builder. ----
    SwordController* m_SwordController = nullptr;
    IStageFlow* m_StageController = nullptr;
    EnemyController* m_EnemyController = nullptr;
    SkillButton* m_FastAttackButton = nullptr;
    SkillButton* m_MonsterIncButton = nullptr;
    SkillButton* m_SpeedFixButton = nullptr;
    SkillButton* m_SpawnAxeButton = nullptr;

    ForgeData* m_ForgeData = nullptr;
    UserData* m_UserData = nullptr;
    ShopData* m_ShopData = nullptr;

    // Game time of the last accepted touch action.
    double prevTouchTime = 0.0;

    // Creation: listens to the fever events.
    void Awake() override;
    // Before the first frame: the battle starts.
    void Start() override;
    // Destruction: stops listening.
    void OnDestroy() override;

    // One touch action; a touch within 0.1 s of the previous accepted one is ignored.
    void Action();
    // The attack tick.
    void AttackAutomatically();

    void ActiveInfiniteFastAttack();
    void ActiveInfiniteMonsterInc();
    void ActiveInfiniteFastFix();
    void ActiveInfiniteSpawnAxe();

    int actionCount() const { return m_ActionCount; }

  private:
    void OnEvent(std::string_view id, const EventParam& param);

    int m_ActionCount = 0;
};

} // namespace edgefall
