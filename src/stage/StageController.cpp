/*
 * Drives the stage loop: it loads a field of enemies, counts them down from death events and, when
 * none is left, moves the indices on and loads the next field after a delay. A major and a minor
 * index name the current stage; the minor equal to m_BossStageIdx is the boss fight, played
 * against a timer. Rebirths, dungeon visits and some major stages go through a fade whose
 * callbacks swap the field in the dark. The delayed finish, the fade and the timer can overlap, so
 * loads cancel earlier steps or let them check the load id.
 */
#include "stage/StageController.h"

#include "app/AnalyticsManager.h"
#include "app/SoundManager.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/RunStats.h"
#include "data/DatabaseManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "stage/BattleFieldLink.h"
#include "stage/FeverParticles.h"
#include "stage/StageRules.h"
#include "ui/Timer.h"
#include "ui/Toast.h"

#include <array>

namespace edgefall {

namespace {
constexpr std::array<std::string_view, 7> EVENTS = {
    EventId::ENEMY_NORMAL_DEAD,     EventId::ENEMY_BOSS_DEAD, EventId::CLEAR_BOSS,
    EventId::START_FEVER_MODE,      EventId::END_FEVER_MODE,  EventId::ENEMY_POST_DYING_NORMAL,
    EventId::ENEMY_POST_DYING_BOSS,
};

void Send(std::string_view id) {
    EventManager::Instance().Broadcast(id);
}

void PlayMusic(std::string_view id) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(id);
}
} // namespace

StageController::StageController() = default;
StageController::~StageController() = default;

// Uses m_Battle if one is already set, and otherwise builds and owns a BattleFieldLink on first
// use. The link copies both controller pointers at that moment, so they must be set before the
// first call.
IStageBattle& StageController::battle() {
    if (!m_Battle) {
        m_OwnBattle = std::make_unique<BattleFieldLink>(m_EnemyController, m_SwordController);
        m_Battle = m_OwnBattle.get();
    }
    return *m_Battle;
}

void StageController::SetActive(GameObject* go, bool value) {
    if (go) go->SetActive(value);
}

void StageController::Awake() {
    auto& db = DatabaseManager::Instance();
    m_AllStagedCount = db.GetTotalStagesCount();
    const UserData& user = db.userData();
    m_IsClearAllStage = db.IsClearAllStages(user.majorStageIdx());
    m_CurrMajorStageIdx = user.majorStageIdx();
    m_CurrMinorStageIdx = user.minorStageIdx();
    // The handlers capture this, so OnDestroy has to remove them before the object goes.
    for (std::string_view id : EVENTS)
        EventManager::Instance().Listen(
            id, this,
            [this](std::string_view eventId, const void*, const EventParam& p) { OnEvent(eventId, p); });
}

void StageController::Start() {
    if (m_BossTimer) {
        m_BossTimer->Initialize(IDLE_BOSS_TIME, BOSS_TIMER_INTERVAL);
        m_BossTimer->gameObject().SetActive(false);
    }
    SetActive(m_FeverGaugeGO, true);
}

void StageController::OnDestroy() {
    EventManager::Instance().UnlistenAll(this);
}

void StageController::OnEvent(std::string_view eventId, const EventParam& param) {
    if (eventId.empty()) return;
    if (eventId == EventId::ENEMY_NORMAL_DEAD || eventId == EventId::ENEMY_BOSS_DEAD) {
        OnEnemyDead(param.AsEnemy());
    } else if (eventId == EventId::CLEAR_BOSS) {
        // Only tidies up the boss fight; the move to the next major stage is made by OnEnemyDead.
        ClearBossStage();
    } else if (eventId == EventId::START_FEVER_MODE) {
        ++RunStats::Current().feverCount;
        if (m_FeverBgParticle) m_FeverBgParticle->Play();
        if (m_FeverCoinParticle) m_FeverCoinParticle->Play();
    } else if (eventId == EventId::END_FEVER_MODE) {
        if (m_FeverBgParticle) m_FeverBgParticle->Stop();
        if (m_FeverCoinParticle) m_FeverCoinParticle->Stop();
    }
    // The two post-dying events are heard and need nothing.
}

// With 10 stages, major 9 gives its own row, while 10 or a negative index gives the last row.
StageData StageController::StageAt(int major) {
    auto& db = DatabaseManager::Instance();
    if (major >= 0 && major < m_AllStagedCount) return db.FindStageDataAt(major);
    return db.FindLastStageData(); // the endless stage plays the last row
}

void StageController::SetStageTitle() {
    if (m_StageText)
        m_StageText->text =
            StageRules::StageTitle(m_CurrMajorStageIdx, m_CurrMinorStageIdx, m_AllStagedCount);
}

void StageController::CancelStageFinish() {
    if (m_StageFinishCheckSeq.IsActive()) m_StageFinishCheckSeq.Kill();
    m_StageFinishCheckSeq = Sequence();
}

// Reports whether a timed fight was under way, so the caller knows if fever drops still have to be
// given back. The flag is cleared even when there is no timer object.
bool StageController::StopBossTimer() {
    const bool wasRunning = m_BossTimerRunning;
    m_BossTimerRunning = false;
    if (m_BossTimer) m_BossTimer->Stop();
    return wasRunning;
}

void StageController::StopAndHideBossTimer() {
    StopBossTimer();
    if (m_BossTimer) m_BossTimer->gameObject().SetActive(false);
}

void StageController::SaveGame() {
    DatabaseManager::Instance().Save();
}

Tween StageController::Fade(float alpha) {
    if (!m_FadeImage) return Tween();
    return FadeTo(*m_FadeImage, alpha, FADE);
}

const std::vector<Enemy*>& StageController::GetCurrStageEnemies() {
    return battle().enemies();
}

void StageController::SetBackground(std::string_view backgroundKey) {
    // The key is remembered even without a root to show it under.
    m_CurrentBackground.assign(backgroundKey);
    if (!m_BackgroundRoot) return;
    const auto& children = m_BackgroundRoot->children();
    if (!children.empty()) Destroy(&children.front()->gameObject());
    GameObject* bg = GameObject::Create("Background", m_BackgroundRoot);
    if (!bg) return;
    // The next call replaces whatever is the first child, so the new background has to take that
    // place.
    bg->transform().SetAsFirstSibling();
    auto* sprite = bg->AddComponent<SpriteRenderer>();
    sprite->sprite = m_CurrentBackground;
    sprite->size = m_BackgroundSize;
    sprite->sortingOrder = -100;
}

// ---------------------------------------------------------------- loading

void StageController::LoadStage() {
    BeginLoad();
    m_IsBossStage = false;
    battle().DestroyAllEnemiesInScene();
    UserData& user = DatabaseManager::Instance().userData();
    const int major = user.majorStageIdx();
    int minor = user.minorStageIdx();
    // A game left in a boss fight does not resume there. The minor chosen instead is written back,
    // so the user data agrees with the field loaded below.
    if (minor == m_BossStageIdx) {
        minor = StageRules::ResumeMinor(minor);
        user.minorStageIdx(minor);
    }
    // This row serves the background; the enemy load below picks its row again through StageAt.
    m_StageData = m_IsClearAllStage ? DatabaseManager::Instance().FindLastStageData() : StageAt(major);
    PlayMusic("normal_stage");
    SetBackground(m_StageData.info.bgPrefab);
    m_CurrEnemyCount = LoadEnemiesAtStageImmediately(major, minor);
}

// Makes the pair current, here and in the user data, and loads its enemies at once. It neither
// changes the background nor saves the game, so callers do that where needed. The count is both
// returned and stored, as the number OnEnemyDead counts down.
int StageController::LoadEnemiesAtStageImmediately(int major, int minor) {
    BeginLoad();
    m_CurrMajorStageIdx = major;
    m_CurrMinorStageIdx = minor;
    UserData& user = DatabaseManager::Instance().userData();
    user.majorStageIdx(major);
    user.minorStageIdx(minor);
    // The highest major only rises: with 12 reached, loading 3 leaves it at 12.
    if (user.maxMajorStageIdx() < major) user.maxMajorStageIdx(major);

    m_StageData = StageAt(major);
    SetStageTitle();
    m_IsBossStage = minor == m_BossStageIdx;

    int count = 0;
    if (m_IsBossStage) {
        // Kept apart from the current major, which moves on as soon as the boss dies, while the
        // analytics still need the one fought.
        m_BossMajorStageIdx = major;
        SetActive(m_GiveUpButton, true);
        SetActive(m_BossIcon, true);
        SetActive(m_LeaderboardButton, false);
        // The empty callback selects the timer's default ending, which fails the boss stage.
        StartBossTimer({});
        if (m_DungeonButton) m_DungeonButton->interactable = false;
        count = battle().LoadBossEnemyGroup(m_StageData, 0.f);
    } else {
        SetActive(m_GiveUpButton, false);
        SetActive(m_BossIcon, false);
        SetActive(m_LeaderboardButton, true);
        if (m_DungeonButton) m_DungeonButton->interactable = true;
        // Minor stage k adds k + 1 percent health.
        count = battle().LoadNormalEnemies(m_StageData, float(minor + 1) / 100.f);
    }
    m_CurrEnemyCount = count;
    return count;
}

// Counts a death and, on the last one, advances the indices and schedules the next load.
void StageController::OnEnemyDead(Enemy* enemy) {
    ++RunStats::Current().kills;
    --m_CurrEnemyCount;
    // Only reaching exactly zero ends the stage: 3 enemies count down 2, 1, 0, and a further death
    // gives -1 and returns here.
    if (m_CurrEnemyCount != 0) return;

    const bool boss = m_IsBossStage;
    ++RunStats::Current().stagesCleared;
    if (boss) {
        ++RunStats::Current().bossesCleared;
        // Stopped now and not after the delay, or the time could run out on a boss already beaten.
        StopBossTimer();
        SetActive(m_GiveUpButton, false);
        m_StageData.isCleared(true);
        // The indices move before the delay. If a dungeon visit cancels the pending step,
        // RestoreStage can still load the next stage from them.
        ++m_CurrMajorStageIdx;
        m_CurrMinorStageIdx = 0;
    } else {
        // This also leads into the boss fight: with m_BossStageIdx at 5, clearing minor 4 gives 5,
        // and the next load takes the boss branch.
        ++m_CurrMinorStageIdx;
    }
    // Only the last enemy of a stage drops boxes.
    battle().EnableDroppingItem(enemy);

    CancelStageFinish();
    m_StageFinishCheckSeq = Sequence(this);
    // The boss flag and load id are captured as they stand, because another load may change both
    // members before the delay ends.
    m_StageFinishCheckSeq.AppendInterval(STAGE_FINISH_DELAY).AppendCallback([this, boss, load = m_LoadId] {
        if (!IsCurrentLoad(load)) return; // a newer field is already up
        battle().ResetAllDelayAttack();
        if (boss) {
            // Hides the timer and gives the fever drops back before the next major stage loads.
            ClearBossStage();
            m_CurrEnemyCount = LoadMajorStage(m_CurrMajorStageIdx);
        } else {
            m_CurrEnemyCount = LoadEnemiesAtStageImmediately(m_CurrMajorStageIdx, m_CurrMinorStageIdx);
        }
    });
}

// Enters a major stage at minor 0. ResolveMajor may answer with a different major than the one
// asked for, so everything after it uses the resolved index. A faded load returns 0, because its
// enemies arrive only later.
int StageController::LoadMajorStage(int major) {
    const StageRules::MajorTarget target = StageRules::ResolveMajor(
        major, m_CurrMajorStageIdx, m_AllStagedCount, DatabaseManager::Instance().GetNotClearedStageIdx());
    m_CurrMajorStageIdx = target.major;
    if (!target.toastKey.empty()) Toast::ShowWithLocalizationKey(target.toastKey);
    AnalyticsManager::Instance().EventEnterStage(m_CurrMajorStageIdx);
    m_CurrMinorStageIdx = 0;
    // Only the faded load changes the background.
    if (StageRules::IsFadedMajor(m_CurrMajorStageIdx))
        return LoadEnemiesAtStageWithFade(m_CurrMajorStageIdx, 0);
    return LoadEnemiesAtStageImmediately(m_CurrMajorStageIdx, 0);
}

// Attacks stay disabled from here until the last callback of the sequence. The returned 0 is a
// placeholder: the real enemy count is set by the callback that loads the field in the dark.
int StageController::LoadEnemiesAtStageWithFade(int major, int minor) {
    BeginLoad();
    m_CurrMajorStageIdx = major;
    m_CurrMinorStageIdx = minor;
    Send(EventId::DISABLE_ATTACK);
    m_StageData = StageAt(major);
    // A stage-finish step still pending would load a second set of enemies over this one.
    CancelStageFinish();
    // An older fade still running would go on to swap the field again under this one.
    if (m_EnemyLoadSeq.IsActive()) m_EnemyLoadSeq.Kill();

    m_EnemyLoadSeq = Sequence(this);
    m_EnemyLoadSeq.Append(Fade(1.f))
        .AppendCallback([this] {
            // The old enemies go first, and the old timer is stopped before the load, which may
            // start a new one for a boss stage.
            battle().RemoveAllEnemy();
            SaveGame();
            SetBackground(m_StageData.info.bgPrefab);
            // A boss fight left by a rebirth gives the fever items back, as its timer's end would.
            if (StopBossTimer()) Send(EventId::ENABLE_DROP_FEVER_ITEM);
            if (m_BossTimer) m_BossTimer->gameObject().SetActive(false);
            m_CurrEnemyCount = LoadEnemiesAtStageImmediately(m_CurrMajorStageIdx, m_CurrMinorStageIdx);
        })
        .AppendInterval(FADE_HOLD)
        .AppendCallback([this] {
            SetActive(m_LeaderboardButton, true);
            SetActive(m_FeverGaugeGO, true);
        })
        .Append(Fade(0.f))
        .AppendInterval(FADE_HOLD)
        .AppendCallback([this] {
            m_IsBossStage = false;
            Send(EventId::ENABLE_ATTACK);
        });
    return 0;
}

void StageController::LoadRebirthStage() {
    ++RunStats::Current().rebirths;
    // RebirthMajor works from the major being left, so it must run before the index is replaced.
    m_CurrMajorStageIdx = StageRules::RebirthMajor(m_CurrMajorStageIdx);
    m_CurrMinorStageIdx = 0;
    LoadEnemiesAtStageWithFade(m_CurrMajorStageIdx, 0);
}

// Sends the player back to minor 0 of the same major, once the enemies have finished disappearing.
void StageController::RevertCurrMajorStage() {
    battle().DisappearAllEnemies([this, load = m_LoadId] {
        // A rebirth or a dungeon begun while the enemies vanished has its own field.
        if (!IsCurrentLoad(load)) return;
        m_CurrMinorStageIdx = 0;
        m_CurrEnemyCount = LoadEnemiesAtStageImmediately(m_CurrMajorStageIdx, 0);
    });
}

// ---------------------------------------------------------------- boss

void StageController::StartBossTimer(std::function<void()> finishCallback) {
    // Sent even when there is no timer object, so whoever ends the fight has to send the matching
    // enable event.
    Send(EventId::DISABLE_DROP_FEVER_ITEM);
    if (!m_BossTimer) return;
    m_BossTimer->Initialize(BOSS_TIME, BOSS_TIMER_INTERVAL);
    m_BossTimer->gameObject().SetActive(true);
    m_BossTimerRunning = true;
    m_BossTimer->Play([this, finish = std::move(finishCallback)] {
        // Cleared before the ending runs, so code called from it sees the timer as no longer
        // running.
        m_BossTimerRunning = false;
        Send(EventId::ENABLE_DROP_FEVER_ITEM);
        if (finish) {
            finish();
        } else {
            Toast::ShowWithLocalizationKey(TOAST_BOSS_FAILED);
            FailBossStage();
        }
    });
}

// Can run from the CLEAR_BOSS event or from the delayed finish step. It leaves the stage indices
// and the enemy count alone.
void StageController::ClearBossStage() {
    StopAndHideBossTimer();
    SetActive(m_BossIcon, false);
    SetActive(m_GiveUpButton, false);
    Send(EventId::ENABLE_DROP_FEVER_ITEM);
    // After a win on major 3 the current major is already 4, so the event reports the remembered
    // 3.
    AnalyticsManager::Instance().EventClearBoss(m_BossMajorStageIdx);
}

// Shared by a timeout and by giving up. The fever drops are not given back here: both callers send
// that event before they call.
void StageController::FailBossStage() {
    ++RunStats::Current().bossesFailed;
    AnalyticsManager::Instance().EventFailBoss(m_BossMajorStageIdx);
    SetActive(m_GiveUpButton, false);
    StopAndHideBossTimer();
    battle().ResetAllDelayAttack();
    RevertCurrMajorStage();
}

void StageController::GiveUpBossStage() {
    // Stopped first, so the time cannot also run out while the player is giving up. The enable
    // event normally comes from the timer's own ending, so it is sent by hand.
    StopBossTimer();
    Send(EventId::ENABLE_DROP_FEVER_ITEM);
    Toast::ShowWithLocalizationKey(TOAST_BOSS_GIVE_UP);
    FailBossStage();
}

// ---------------------------------------------------------------- dungeon visits

void StageController::SaveCurrentStage() {
    // Has to run before LoadDungeonWithFade, which removes the enemies straight away. Clearing the
    // state on a boss stage makes the later restore find 0 enemies and load the fight afresh.
    if (m_CurrMinorStageIdx == m_BossStageIdx)
        battle().ClearAllEnemiesState();
    else
        battle().SaveAllEnemiesState();
}

// Swaps the main field for a dungeon. load runs in the dark, loadComplete once the screen is clear
// again, and finish when the dungeon's time is up. The stage indices are left untouched, as
// LoadMainFieldWithFade needs them for the way back. An empty finish would take the boss-failed
// ending, so callers should pass one.
void StageController::LoadDungeonWithFade(std::function<void()> load, std::function<void()> loadComplete,
                                          std::function<void()> finish) {
    BeginLoad();
    if (m_DungeonButton) m_DungeonButton->interactable = false;
    battle().RemoveAllEnemy();
    // A pending finish step would otherwise load the next stage's enemies into the dungeon.
    CancelStageFinish();
    StopBossTimer();
    if (m_BossTimer) {
        m_BossTimer->Reset();
        m_BossTimer->gameObject().SetActive(false);
    }
    SetActive(m_GiveUpButton, false);
    SetActive(m_LeaderboardButton, false);
    SetActive(m_BossIcon, false);
    if (m_StageText) m_StageText->gameObject().SetActive(false);
    Send(EventId::DISABLE_ATTACK);

    if (m_EnemyLoadSeq.IsActive()) m_EnemyLoadSeq.Kill();
    m_EnemyLoadSeq = Sequence(this);
    m_EnemyLoadSeq.Append(Fade(1.f))
        .AppendCallback([this, load = std::move(load)] {
            battle().RemoveAllEnemy();
            SaveGame();
            SetBackground(m_DungeonBGPrefab);
            if (load) load();
        })
        .AppendInterval(FADE_HOLD)
        .AppendCallback([this] {
            PlayMusic("boss_stage");
            SetActive(m_FeverGaugeGO, true);
        })
        .Append(Fade(0.f))
        .AppendInterval(FADE_HOLD)
        .AppendCallback([this, loadComplete = std::move(loadComplete), finish = std::move(finish)]() mutable {
            m_IsBossStage = false;
            if (loadComplete) loadComplete();
            if (m_BossTimer) m_BossTimer->gameObject().SetActive(true);
            SetActive(m_GiveUpDungeonButton, true);
            // Started only after the fade, so the dark seconds do not count against the player.
            // The lambda is mutable so that finish can be moved into the timer.
            StartBossTimer(std::move(finish));
            Send(EventId::ENABLE_ATTACK);
        });
}

// Brings the player back from a dungeon to the stage named by the unchanged indices. The dungeon's
// timer is stopped first, so it cannot run out during the fade.
void StageController::LoadMainFieldWithFade() {
    BeginLoad();
    Send(EventId::DISABLE_ATTACK);
    StopAndHideBossTimer();
    SetActive(m_GiveUpDungeonButton, false);

    if (m_EnemyLoadSeq.IsActive()) m_EnemyLoadSeq.Kill();
    m_EnemyLoadSeq = Sequence(this);
    m_EnemyLoadSeq.Append(Fade(1.f))
        .AppendCallback([this] {
            battle().RemoveAllEnemy();
            SaveGame();
            // The row is looked up again from the major index before its background is used.
            m_StageData = StageAt(m_CurrMajorStageIdx);
            SetBackground(m_StageData.info.bgPrefab);
            if (m_StageText) m_StageText->gameObject().SetActive(true);
            // Comes after RemoveAllEnemy, which would otherwise take away the enemies just
            // restored.
            RestoreStage();
        })
        .AppendInterval(FADE_HOLD)
        .AppendCallback([this] {
            PlayMusic("normal_stage");
            if (m_DungeonButton) m_DungeonButton->interactable = true;
            SetActive(m_FeverGaugeGO, true);
            SetActive(m_LeaderboardButton, true);
        })
        .Append(Fade(0.f))
        .AppendInterval(FADE_HOLD)
        .AppendCallback([this] {
            // The field restored in the dark may be the boss stage the player left: it stays one.
            m_IsBossStage = m_CurrMinorStageIdx == m_BossStageIdx;
            Send(EventId::ENABLE_ATTACK);
        });
}

void StageController::RestoreStage() {
    // A count above zero means the saved enemies are back and play simply goes on with that many
    // left.
    m_CurrEnemyCount = battle().RestoreAllEnemiesState();
    if (m_CurrEnemyCount == 0) {
        // A boss stage is never saved, so it starts again with a new timer.
        CancelStageFinish();
        m_CurrEnemyCount = LoadEnemiesAtStageImmediately(m_CurrMajorStageIdx, m_CurrMinorStageIdx);
    }
}

// ---------------------------------------------------------------- debug panel

void StageController::LoadPrevStageForDebugging() {
    battle().RemoveAllEnemy();
    // Stops at 0, where a further step back reloads the first major. The minor index is kept.
    m_CurrMajorStageIdx = m_CurrMajorStageIdx - 1 < 0 ? 0 : m_CurrMajorStageIdx - 1;
    m_StageData = StageAt(m_CurrMajorStageIdx);
    SetBackground(m_StageData.info.bgPrefab);
    StopAndHideBossTimer();
    m_CurrEnemyCount = LoadEnemiesAtStageImmediately(m_CurrMajorStageIdx, m_CurrMinorStageIdx);
}

void StageController::LoadNextStageForDebugging() {
    battle().RemoveAllEnemy();
    ++m_CurrMajorStageIdx;
    // With 10 stages, going on from major 7 loads 8, but going on from 8 gives 9, which already
    // switches to the endless index.
    if (m_CurrMajorStageIdx >= m_AllStagedCount - 1) {
        m_CurrMajorStageIdx = StageRules::ENDLESS_MAJOR_IDX;
        Toast::ShowWithLocalizationKey("TOAST_CLEAR_ALL_STAGE");
    }
    m_StageData = StageAt(m_CurrMajorStageIdx);
    SetBackground(m_StageData.info.bgPrefab);
    StopAndHideBossTimer();
    m_CurrEnemyCount = LoadEnemiesAtStageImmediately(m_CurrMajorStageIdx, m_CurrMinorStageIdx);
}

void StageController::LoadPrevMinorStageForDebugging() {
    battle().RemoveAllEnemy();
    // Moves within the current major only; at minor 0 it reloads the same stage.
    m_CurrMinorStageIdx = m_CurrMinorStageIdx - 1 < 0 ? 0 : m_CurrMinorStageIdx - 1;
    m_CurrEnemyCount = LoadEnemiesAtStageImmediately(m_CurrMajorStageIdx, m_CurrMinorStageIdx);
}

void StageController::LoadNextMinorStageForDebugging() {
    battle().RemoveAllEnemy();
    // Stops at the boss stage, so stepping on from there loads the boss fight again. The
    // background stays, as the major does not change.
    m_CurrMinorStageIdx = m_CurrMinorStageIdx + 1 > m_BossStageIdx ? m_BossStageIdx : m_CurrMinorStageIdx + 1;
    m_CurrEnemyCount = LoadEnemiesAtStageImmediately(m_CurrMajorStageIdx, m_CurrMinorStageIdx);
}

} // namespace edgefall
