#pragma once
// Builds the stage flow's part of "1.Main": the background root, the stage title, the boss timer
// bar with the boss icon and the give-up buttons, the fade image over everything, the fever
// particles and the StageController. Call after the field, the canvas and the status bar exist.
namespace edgefall {

class Button;
class FeverParticles;
class GameObject;
class Image;
class StageController;
class Text;
class Timer;
class Transform;

class SpriteRenderer;

struct StageFlowSetup {
    Transform* field = nullptr;           // the fever particles play over it
    Transform* canvas = nullptr;          // the title, the boss timer and the buttons
    SpriteRenderer* background = nullptr; // the scene's first background, handed to the root
};

struct StageFlowRefs {
    StageController* stageController = nullptr;
    Transform* backgroundRoot = nullptr;
    Text* stageText = nullptr;
    Timer* bossTimer = nullptr;
    GameObject* bossIcon = nullptr;
    GameObject* giveUpButton = nullptr;
    GameObject* giveUpDungeonButton = nullptr;
    Button* dungeonButton = nullptr;
    GameObject* leaderboardButton = nullptr;
    Image* fadeImage = nullptr;
    FeverParticles* feverBgParticle = nullptr;
    FeverParticles* feverCoinParticle = nullptr;
};

// The sword and enemy controllers, the fever gauge and the dungeon and leaderboard buttons are
// other builders'; set them on stageController (m_SwordController, m_EnemyController,
// m_FeverGaugeGO, m_DungeonButton, m_LeaderboardButton) once they exist.
// Also adds a RunStatsCounter. Call fadeImage->transform().SetAsLastSibling() after the last
// interface builder, so the fade covers everything.
StageFlowRefs BuildStageFlow(const StageFlowSetup& setup);

} // namespace edgefall
