/*
 * Fills the ten field slots from a stage's data, a saved field or a single damage target, and
 * removes or kills what stands there. Each load empties the slots first, then builds and activates
 * its enemies and stores them by index. Code that reads the field goes through enemies(), which
 * filters the slots at call time. The fever events only flip a flag, so fever changes the count of
 * the next normal load and not the enemies already standing.
 */
#include "battle/EnemyController.h"

#include "battle/Enemy.h"
#include "battle/EnemyBuilder.h"
#include "battle/ICollectionBook.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/Utility.h"
#include "data/DatabaseManager.h"
#include "data/StageData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"

#include <algorithm>

namespace edgefall {

void EnemyController::Awake() {
    auto cb = [this](std::string_view id, const void*, const EventParam& p) { OnEvent(id, p); };
    EventManager::Instance().Listen(EventId::START_FEVER_MODE, this, cb);
    EventManager::Instance().Listen(EventId::END_FEVER_MODE, this, cb);
}

// The handlers registered in Awake capture this, so they have to be gone before the component is.
void EnemyController::OnDestroy() {
    EventManager::Instance().Unlisten(EventId::START_FEVER_MODE, this);
    EventManager::Instance().Unlisten(EventId::END_FEVER_MODE, this);
}

void EnemyController::OnEvent(std::string_view id, const EventParam&) {
    if (id.empty()) return;
    if (id == EventId::START_FEVER_MODE)
        m_NowFeverMode = true;
    else if (id == EventId::END_FEVER_MODE)
        m_NowFeverMode = false;
}

// Hands out one reused vector, so a later call overwrites what an earlier caller still refers to.
// Its size stays at MAX_ENEMIES_COUNT with null in the gaps, which keeps index i equal to slot i.
const std::vector<Enemy*>& EnemyController::enemies() {
    for (int i = 0; i < MAX_ENEMIES_COUNT; ++i) {
        Enemy* e = m_Enemies[size_t(i)].get();
        // A removed enemy counts as an empty slot at once, not only after it is freed.
        m_EnemyView[size_t(i)] = e && !e->isDestroying() && !e->gameObject().isDestroying() ? e : nullptr;
    }
    return m_EnemyView;
}

// Drops the handles only and destroys nothing. RemoveAllEnemy finds the enemies through these
// handles, so it has to run before this when the objects should go too.
void EnemyController::NewList() {
    for (auto& h : m_Enemies)
        h.reset();
}

// Shifts x and y independently by up to 0.1 and replaces the incoming z: a point at y 1.0 with dy
// 0.05 ends up at depth 1.05.
Vec3 EnemyController::Jittered(Vec3 p) {
    const float dx = Random::Range(-POSITION_JITTER, POSITION_JITTER);
    const float dy = Random::Range(-POSITION_JITTER, POSITION_JITTER);
    // Depth follows height so that lower enemies stand in front.
    return {p.x + dx, p.y + dy, p.y + dy};
}

void EnemyController::Unlock(EnemyData& data) {
    data.isUnlocked(true);
    if (m_BookController) m_BookController->UnlockMonster(data.info.index);
}

// Draws twice from the same list, so both kinds may be equal, and a stage with one normal enemy
// gives it twice. a and b are copies, so the rewards set here leave the stage's list alone. On
// false neither is filled in and the caller has to give up.
bool EnemyController::ChooseKinds(StageData& stageData, EnemyData& a, EnemyData& b) {
    auto& kinds = stageData.info.normalEnemies;
    if (kinds.empty()) {
        Log::Error("EnemyController::ChooseKinds - the stage has no normal enemies");
        return false;
    }
    const int last = int(kinds.size()) - 1;
    a = kinds[size_t(Random::Range(0, last))];
    b = kinds[size_t(Random::Range(0, last))];
    for (EnemyData* k : {&a, &b}) {
        k->info.rewardGold = stageData.info.normalRewardGold;
        k->info.rewardRuby = stageData.info.normalRewardRuby;
    }
    Unlock(a);
    Unlock(b);
    return true;
}

int EnemyController::LoadNormalEnemies(StageData& stageData, float additionalHealthRatio) {
    NewList();
    EnemyData a, b;
    if (!ChooseKinds(stageData, a, b)) return 0;
    m_EnemiesIndex = std::min(a.info.index, b.info.index);

    const int c = Random::Range(1, 3);
    int n;
    if (m_NowFeverMode) {
        n = FEVER_COUNT;
    } else {
        n = Utility::CheckProbability(RARE_SEVEN_PROBABILITY) ? 7 : c;
        // The monster increase only lifts small groups: a count of 1 or 2 is drawn again from the
        // higher range, while 3 or the rare 7 is kept.
        if (m_MonsterIncMode && n <= 2) n = Random::Range(3, 6);
    }

    // The ratio comes on top of the base health: 1000 with a ratio of 0.25 gives 1250.
    const double health =
        stageData.info.normalHealth + stageData.info.normalHealth * double(additionalHealthRatio);
    const std::vector<Vec3> positions = Utility::GetEnemeisPositionForCount(n);
    // Guards the positions[i] reads below. The slots are already cleared by now, so this return
    // leaves the list empty.
    if (int(positions.size()) < n || !m_Builder) return 0;
    for (int i = 0; i < n; ++i) {
        // Even slots take a and odd slots take b, so a field of seven holds four of a and three of
        // b.
        const EnemyData& kind = i % 2 == 0 ? a : b;
        Enemy* enemy = m_Builder->BuildNormal(kind.info, health, 1);
        // A failed build leaves its slot null, and the others still keep their own index and
        // position.
        if (!enemy) continue;
        enemy->gameObject().SetActive(true);
        enemy->data(kind);
        enemy->Appear();
        enemy->Place(Jittered(positions[size_t(i)]));
        m_Enemies[size_t(i)] = enemy;
    }
    return n;
}

int EnemyController::LoadBossEnemyGroup(StageData& stageData, float additionalHealthRatio) {
    NewList();
    StageInfo& info = stageData.info;
    EnemyData boss;
    // A fixed boss wins; the list is drawn from only when none is set.
    if (info.bossEnemy) {
        boss = *info.bossEnemy;
    } else if (info.bossEnemies && !info.bossEnemies->empty()) {
        boss = (*info.bossEnemies)[size_t(Random::Range(0, int(info.bossEnemies->size()) - 1))];
    } else {
        Log::Error("EnemyController::LoadBossEnemyGroup - the stage has no boss");
        return 0;
    }
    boss.info.rewardGold = info.bossRewardGold;
    boss.info.rewardRuby = info.bossRewardRuby;

    EnemyData a, b;
    // Runs before the boss is unlocked, so a stage without normal enemies fails without opening
    // its boss in the book.
    if (!ChooseKinds(stageData, a, b)) return 0;
    Unlock(boss);
    m_EnemiesIndex = std::min({a.info.index, b.info.index, boss.info.index});

    const std::vector<Vec3> positions = Utility::GetEnemeisPositionForCount(BOSS_GROUP_COUNT);
    if (int(positions.size()) < BOSS_GROUP_COUNT || !m_Builder) return 0;
    // Escorts get a fifth of the boss health, raised by the ratio: boss health 1000 and ratio 0.5
    // give about 200 + 100 = 300. The boss itself is built without the ratio.
    const double escortHealth =
        info.bossHealth * double(0.2f) + info.bossHealth * double(0.2f) * double(additionalHealthRatio);
    for (int i = 0; i < BOSS_GROUP_COUNT; ++i) {
        // Slot 0 is the boss, slots 1, 3 and 5 take b, and slots 2, 4 and 6 take a.
        Enemy* enemy = i == 0 ? m_Builder->BuildBoss(boss.info, info.bossHealth)
                              : m_Builder->BuildNormal((i % 2 == 0 ? a : b).info, escortHealth, 1);
        if (!enemy) continue;
        // Boss-group enemies carry no kind: a boss stage is never saved.
        enemy->gameObject().SetActive(true);
        enemy->Appear();
        enemy->Place(Jittered(positions[size_t(i)]));
        m_Enemies[size_t(i)] = enemy;
    }
    return BOSS_GROUP_COUNT;
}

// The target stays where the builder put it, since Place is not called. Nothing is unlocked, and
// currEnemyIndex() keeps the value of the last stage load.
void EnemyController::LoadMaxDamageEnemy() {
    NewList();
    if (!m_Builder) return;
    EnemyData target = DatabaseManager::Instance().FindMaxDamageEnemyData();
    Enemy* enemy = m_Builder->BuildNormal(target.info, MAX_DAMAGE_TARGET_HEALTH, 1);
    if (!enemy) return;
    enemy->gameObject().SetActive(true);
    enemy->Appear();
    m_Enemies[0] = enemy;
}

void EnemyController::DisappearAllEnemies(std::function<void()> finishCallback) {
    for (Enemy* e : enemies())
        if (e && e->isActiveAndEnabled()) e->Disappear();
    // Scheduled even when no enemy was there to vanish, so the callback does not depend on the
    // field's content.
    Invoke(
        "DisappearAllEnemies",
        [cb = std::move(finishCallback)] {
            if (cb) cb();
        },
        DISAPPEAR_WAIT);
}

// Leaves the handles set; enemies() hides the removed ones through its isDestroying() checks.
void EnemyController::RemoveAllEnemy() {
    for (auto& h : m_Enemies)
        if (Enemy* e = h.get()) Destroy(&e->gameObject());
}

void EnemyController::SaveAllEnemiesState() {
    std::array<const IEnemySlotSource*, MAX_ENEMIES_COUNT> slots{};
    // Gaps are passed on as null, so each enemy is handed over under its own slot number.
    const auto& list = enemies();
    for (int i = 0; i < MAX_ENEMIES_COUNT; ++i)
        slots[size_t(i)] = list[size_t(i)];
    DatabaseManager::Instance().SaveEnemySlots(slots);
}

// Rebuilds each saved enemy in the slot it was saved from, skipping empty and dead ones, and
// returns how many were really built.
int EnemyController::RestoreAllEnemiesState() {
    RemoveAllEnemy();
    NewList();
    auto slots = DatabaseManager::Instance().LoadEnemySlotData();
    int count = 0;
    const int n = std::min(int(slots.size()), MAX_ENEMIES_COUNT);
    for (int i = 0; i < n; ++i) {
        auto& slot = slots[size_t(i)];
        if (!slot || slot->isEmpty) continue;
        EnemyData kind = slot->data;
        kind.info.rewardGold = slot->rewardGold;
        kind.info.rewardRuby = slot->rewardRuby;
        if (slot->health <= 0) continue;
        if (!m_Builder) break;
        Enemy* enemy = m_Builder->BuildNormal(kind.info, slot->maxHealth.ToDouble(), 1);
        if (!enemy) continue;
        enemy->gameObject().SetActive(true);
        enemy->data(kind);
        // Overwrites the health the build has just set, so a wounded enemy comes back with its
        // saved health and maximum.
        enemy->SetHealth(slot->health, slot->maxHealth);
        enemy->Appear();
        enemy->Place(Jittered(slot->position));
        m_Enemies[size_t(i)] = enemy;
        ++count;
    }
    return count;
}

void EnemyController::ClearAllEnemiesState() {
    DatabaseManager::Instance().ClearEnemySlots();
}

void EnemyController::KillCurrentEnemy() {
    // Only the living: a second death would be announced to the stage flow twice.
    for (Enemy* e : enemies())
        if (e && e->IsDamagable()) e->Die();
}

void EnemyController::LoadNextEnemyForDebugging() {
    RemoveAllEnemy();
    ++debugIndex;
    Log::Warning("LoadNextEnemyForDebugging");
}

} // namespace edgefall
