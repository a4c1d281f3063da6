/*
 * Feeds the swords from three sides: the start of the scene, a repeating tick and the player's
 * touches. Start builds the swords, loads the stage and then begins the tick, which asks the stage
 * for its current enemies each time. Action runs the touch path behind a time gate, and fever
 * events arrive over the event bus between Awake and OnDestroy.
 */
#include "battle/BattleController.h"

#include "app/AnalyticsManager.h"
#include "battle/EnemyController.h"
#include "battle/IStageFlow.h"
#include "battle/SwordController.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "data/DatabaseManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "ui/SkillButton.h"

namespace edgefall {

void BattleController::Awake() {
    // The lambda captures this, so OnDestroy has to remove both listeners, using the same owner
    // key.
    auto callback = [this](std::string_view id, const void*, const EventParam& param) { OnEvent(id, param); };
    EventManager::Instance().Listen(EventId::START_FEVER_MODE, this, callback);
    EventManager::Instance().Listen(EventId::END_FEVER_MODE, this, callback);
}

void BattleController::OnDestroy() {
    EventManager::Instance().Unlisten(EventId::START_FEVER_MODE, this);
    EventManager::Instance().Unlisten(EventId::END_FEVER_MODE, this);
}

void BattleController::OnEvent(std::string_view id, const EventParam&) {
    if (id.empty() || !m_SwordController) return;
    if (id == EventId::START_FEVER_MODE)
        m_SwordController->HighCriticalMode(true);
    else if (id == EventId::END_FEVER_MODE)
        m_SwordController->HighCriticalMode(false);
}

void BattleController::Start() {
    AnalyticsManager::Instance().EventStartGame();
    if (m_SwordController)
        m_SwordController->CreateSword();
    else
        Log::Error("BattleController - no SwordController set");
    // The monster increase is in force from the start of play, so the first stage of a launch
    // must see it; the shop switches the skills on only after this start has loaded that stage.
    ActiveInfiniteMonsterInc();
    if (m_StageController)
        m_StageController->LoadStage();
    else
        Log::Error("BattleController - no StageController set");

    // Plain pointers to the database's own objects: they see later changes and must not be freed
    // here.
    DatabaseManager& db = DatabaseManager::Instance();
    m_ForgeData = &db.forgeData();
    m_UserData = &db.userData();
    m_ShopData = &db.shopData();

    // Cancelling first keeps a second Start from stacking two ticks. The direct call attacks at
    // once, and the repeats follow from 0.1 s on.
    CancelInvoke(ATTACK_INVOKE);
    AttackAutomatically();
    InvokeRepeating(
        ATTACK_INVOKE, [this] { AttackAutomatically(); }, ATTACK_INTERVAL, ATTACK_INTERVAL);
}

void BattleController::AttackAutomatically() {
    if (!m_SwordController || !m_StageController) return;
    const auto& enemies = m_StageController->GetCurrStageEnemies();
    // Targets are assigned before the attack, and both calls get the same enemy list.
    m_SwordController->AssignTargetToWeapons(enemies);
    m_SwordController->AttackAutomatically(enemies);
}

void BattleController::Action() {
    // Double game time: a float of a few weeks' seconds no longer resolves the 0.1 s gate.
    const double now = Time::timeAsDouble();
    if (now - prevTouchTime < TOUCH_INTERVAL) return;
    // Only an accepted touch moves the gate: after one at 10.00 s, a touch at 10.05 s is dropped
    // and one at 10.12 s passes.
    prevTouchTime = now;
    ++m_ActionCount;
    if (m_SwordController) {
        m_SwordController->Fix();
        if (m_StageController) m_SwordController->ActiveTouchAction(m_StageController->GetCurrStageEnemies());
    }
    // Sent for every accepted touch, even when no sword controller is set.
    EventManager::Instance().Broadcast(EventId::FEEL_FEVER_GAUGE);
}

// In this and the three methods below, the effect and its button are checked separately, so either
// may be missing.
void BattleController::ActiveInfiniteFastAttack() {
    if (m_SwordController) m_SwordController->ActiveFastAttack();
    if (m_FastAttackButton) m_FastAttackButton->ActiveInfinitively();
}

void BattleController::ActiveInfiniteMonsterInc() {
    if (m_EnemyController) m_EnemyController->m_MonsterIncMode = true;
    if (m_MonsterIncButton) m_MonsterIncButton->ActiveInfinitively();
}

void BattleController::ActiveInfiniteFastFix() {
    if (m_SwordController) m_SwordController->ActiveSpeedFix();
    if (m_SpeedFixButton) m_SpeedFixButton->ActiveInfinitively();
}

void BattleController::ActiveInfiniteSpawnAxe() {
    if (m_SwordController) m_SwordController->ActiveSpawnAxe();
    if (m_SpawnAxeButton) m_SpawnAxeButton->ActiveInfinitively();
}

} // namespace edgefall
