#pragma once
// Runs the progression through stages: nine normal minor stages and a 30-second boss stage per
// major stage, the endless "CHAOS" stage past the last one, rebirth, and the fades to and from
// the dungeon with the save in the dark middle.
#include "battle/IStageFlow.h"
#include "core/EventParam.h"
#include "data/StageData.h"
#include "engine/Component.h"
#include "engine/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace edgefall {

class Button;
class Enemy;
class EnemyController;
class FeverParticles;
class IStageBattle;
class Image;
class SwordController;
class Text;
class Timer;
class Transform;

class StageController final : public Component, public IStageFlow {
  public:
    static constexpr int32_t m_BossStageIdx = 9;
    static constexpr float BOSS_TIME = 30.f;
    static constexpr float BOSS_TIMER_INTERVAL = 0.1f;
    static constexpr float IDLE_BOSS_TIME = 10.f;
    static constexpr float STAGE_FINISH_DELAY = 2.5f;
    static constexpr float FADE = 1.f;
    static constexpr float FADE_HOLD = 1.f;
    static constexpr std::string_view TOAST_BOSS_FAILED = "TOAST_BOSS_FAILED";
    static constexpr std::string_view TOAST_BOSS_GIVE_UP = "TOAST_BOSS_GIVE_UP";

    // ---- Set up by the scene builder (inspector fields). ----
    SwordController* m_SwordController = nullptr;
    EnemyController* m_EnemyController = nullptr;
    // The field the flow drives; built over the two controllers above when left empty.
    IStageBattle* m_Battle = nullptr;
    Timer* m_BossTimer = nullptr;
    GameObject* m_FeverGaugeGO = nullptr;
    Image* m_FadeImage = nullptr;
    Transform* m_BackgroundRoot = nullptr;
    std::string m_DungeonBGPrefab = "bg/stage_07";
    FeverParticles* m_FeverBgParticle = nullptr;
    FeverParticles* m_FeverCoinParticle = nullptr;
    Text* m_StageText = nullptr;
    GameObject* m_BossIcon = nullptr;
    GameObject* m_GiveUpButton = nullptr;
    GameObject* m_GiveUpDungeonButton = nullptr;
    Button* m_DungeonButton = nullptr;
    GameObject* m_LeaderboardButton = nullptr;
    Vec2 m_BackgroundSize{7.2f, 12.8f}; // world units a background covers

    StageController();
    ~StageController() override;

    void Awake() override;     // creation: counts the stages, reads the saved stage, listens
    void Start() override;     // before its first frame: idle boss timer, fever gauge shown
    void OnDestroy() override; // UnlistenAll

    void LoadStage() override;
    int LoadEnemiesAtStageImmediately(int major, int minor);
    int LoadMajorStage(int major);
    int LoadEnemiesAtStageWithFade(int major, int minor);
    void LoadRebirthStage();
    void RevertCurrMajorStage();

    void StartBossTimer(std::function<void()> finishCallback);
    void ClearBossStage();
    void FailBossStage();
    void GiveUpBossStage();

    void SaveCurrentStage();
    void LoadDungeonWithFade(std::function<void()> load, std::function<void()> loadComplete,
                             std::function<void()> finish);
    void LoadMainFieldWithFade();
    void RestoreStage();

    const std::vector<Enemy*>& GetCurrStageEnemies() override;
    // Replaces the current background (the first child of the root) with a picture of the key.
    void SetBackground(std::string_view backgroundKey);

    void LoadPrevStageForDebugging();
    void LoadNextStageForDebugging();
    void LoadPrevMinorStageForDebugging();
    void LoadNextMinorStageForDebugging();

    int currMajorStageIdx() const { return m_CurrMajorStageIdx; }
    int currMinorStageIdx() const { return m_CurrMinorStageIdx; }
    int currEnemyCount() const { return m_CurrEnemyCount; }
    bool isBossStage() const { return m_IsBossStage; }
    bool isFading() const { return m_EnemyLoadSeq.IsActive(); }
    bool isStageFinishPending() const { return m_StageFinishCheckSeq.IsActive(); }
    int allStagesCount() const { return m_AllStagedCount; }
    const StageData& stageData() const { return m_StageData; }
    const std::string& currentBackground() const { return m_CurrentBackground; }

  private:
    void OnEvent(std::string_view eventId, const EventParam& param);
    void OnEnemyDead(Enemy* enemy);
    StageData StageAt(int major);
    void SetStageTitle();
    void CancelStageFinish();
    void StopAndHideBossTimer();
    void SaveGame();
    IStageBattle& battle();
    static void SetActive(GameObject* go, bool value);
    Tween Fade(float alpha);
    // Every load starts a new field; a step scheduled for an older one checks this and stands down.
    uint32_t BeginLoad() { return ++m_LoadId; }
    bool IsCurrentLoad(uint32_t id) const { return id == m_LoadId; }
    // Stops the boss countdown; true when it was still counting.
    bool StopBossTimer();

    int m_CurrMajorStageIdx = 0;
    int m_CurrMinorStageIdx = 0;
    int m_AllStagedCount = 0;
    bool m_IsClearAllStage = false;
    bool m_IsBossStage = false;
    int m_CurrEnemyCount = 0;
    // The major index of the boss stage last loaded: the stage its clear or loss is reported for.
    int m_BossMajorStageIdx = 0;
    bool m_BossTimerRunning = false;
    uint32_t m_LoadId = 0;
    StageData m_StageData;
    Sequence m_EnemyLoadSeq;
    Sequence m_StageFinishCheckSeq;
    std::string m_CurrentBackground;
    std::unique_ptr<IStageBattle> m_OwnBattle;
};

} // namespace edgefall
