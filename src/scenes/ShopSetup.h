#pragma once
// Builds the shop part of "1.Main": the sound manager (clips from assets/sound), the reward
// flights (gold and ruby icon templates, registered with the scene's object pool), the shop
// controller with the three boost timer badges, and the four skill buttons.
// Call after BuildProgression (the destinations) and the object pool exist.
namespace edgefall {

class ShopController;
class ShopUtilManager;
class SkillButton;
class SoundManager;
class Transform;
struct Prefab;

class ObjectPool;

struct ShopSetup {
    Transform* canvas = nullptr;
    Transform* flightCanvas = nullptr; // where the reward icons fly, over the screens; the canvas when absent
    Transform* bottomPanel = nullptr;  // the skill buttons and the boost badges; the canvas when absent
    ObjectPool* objectPool = nullptr;  // pools the flights' icons when present
    // The status-bar points the icons fly to.
    Transform* goldDestination = nullptr;
    Transform* rubyDestination = nullptr;
};

struct ShopRefs {
    SoundManager* soundManager = nullptr;
    ShopUtilManager* shopUtilManager = nullptr;
    ShopController* shopController = nullptr;
    SkillButton* fastAttackButton = nullptr;
    SkillButton* monsterIncButton = nullptr;
    SkillButton* speedFixButton = nullptr;
    SkillButton* spawnAxeButton = nullptr;
};

// The two icon templates of the flights (also for the ruby box's own flight).
const Prefab& GoldIconPrefab();
const Prefab& RubyIconPrefab();

// The battle controller (m_BattleController), stage controller and currency controller are set on
// shopController by the caller; the skill buttons go to the battle controller's four fields.
ShopRefs BuildShop(const ShopSetup& setup);

} // namespace edgefall
