#pragma once
// Builds the enemy part of the main scene: the enemies' parent on the field with the builder
// and its normal and boss templates, the enemy controller, the item dropper with its spawn and
// landing points and the gold, ruby and fever item templates, the battle overlay canvas where
// the health gauges and damage numbers are drawn (with the damage-text pool), the critical
// flash tagged "CriticalFeedback", and the fever gauge on the interface. One call from the
// scene builder, after the field, the camera and the canvas exist:
//
//     EnemyFieldRefs enemies = BuildEnemyField({.field = refs.field, .canvas = refs.canvas,
//                                               .book = book});
//     swords.battleController->m_EnemyController = enemies.enemyController;
//     stageController->m_EnemyController = enemies.enemyController;
//     stageController->m_FeverGaugeGO = enemies.feverGaugeGO;
#include "engine/Math.h"

namespace edgefall {

class BattleFeedback;
class BookController;
class DamageTextPool;
class EnemyBuilder;
class EnemyController;
class FeverGauge;
class GameObject;
class ItemDropper;
class Transform;
struct Prefab;

struct EnemyFieldSetup {
    Transform* field = nullptr;       // world parent, centred on the battle field
    Transform* canvas = nullptr;      // the interface root ("RootUI"): fever gauge, gold texts
    BookController* book = nullptr;   // told when an enemy kind is met (may be null)
    const Prefab* rubyIcon = nullptr; // the reward flights' ruby icon (null: no icons fly)
    Vec2 fieldSize{7.2f, 7.68f};      // world units
    float feverGaugeCanvasY = 862.f;  // canvas pixels of the fever bar's centre
    // Canvas rows of the field's edges: the gauges and the numbers over the enemies are clipped
    // to them, so a number rising off the top never reaches the status bar.
    float fieldTopCanvasY = 112.f;
    float fieldBottomCanvasY = 880.f;
    int overlaySortingOrder = -1; // the overlay draws under the main interface
};

struct EnemyFieldRefs {
    EnemyController* enemyController = nullptr;
    EnemyBuilder* builder = nullptr;
    Transform* enemyRoot = nullptr;
    ItemDropper* itemDropper = nullptr;
    FeverGauge* feverGauge = nullptr;
    GameObject* feverGaugeGO = nullptr;
    DamageTextPool* damageTextPool = nullptr;
    Transform* overlay = nullptr;
    Transform* fieldClip = nullptr; // under the overlay: the enemies' gauges and numbers
    BattleFeedback* criticalFeedback = nullptr;
    // Templates (owned by the scene; valid while it lives).
    const Prefab* normalEnemy = nullptr;
    const Prefab* bossEnemy = nullptr;
    const Prefab* goldBox = nullptr;
    const Prefab* rubyBox = nullptr;
    const Prefab* feverItem = nullptr;
    const Prefab* damageText = nullptr;
    const Prefab* itemText = nullptr;
};

EnemyFieldRefs BuildEnemyField(const EnemyFieldSetup& setup);

} // namespace edgefall
