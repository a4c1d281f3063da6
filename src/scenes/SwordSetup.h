#pragma once
// Builds the sword part of the main scene: the six main swords around the field (one per armory
// slot), the spawned axes, the touch sword, their durability gauges on the interface, the sword
// builder and controller, the battle controller with the touch input, and the camera rig with its
// shake controller. One call from the scene builder:
//
//     SwordFieldRefs swords = BuildSwordField({.field = refs.field, .canvas = refs.canvas,
//                                              .camera = refs.camera});
//     swords.battleController->m_StageController = stageController;   // then the others' parts
//
// The battle controller's stage controller, enemy controller and skill buttons belong to other
// parts of the scene; set them on the returned controller before the scene's first frame.
#include "engine/Math.h"

#include <vector>

namespace edgefall {

class BattleController;
class BookController;
class Camera;
class MainCameraController;
class Sword;
class SwordBuilder;
class SwordController;
class TouchController;
class Transform;
class UnlockViewController;
class VirtualCamera;

struct SwordFieldSetup {
    Transform* field = nullptr;  // world parent, centred on the battle field
    Transform* canvas = nullptr; // interface root for the durability gauges (none: no gauges)
    Camera* camera = nullptr;    // the main camera the rig drives (none: Camera::main())
    int mainSwordCount = -1;     // -1: one per Armory row
    int axeCount = 2;
    UnlockViewController* unlockView = nullptr;
    BookController* book = nullptr;
};

struct SwordFieldRefs {
    SwordController* swordController = nullptr;
    SwordBuilder* builder = nullptr;
    BattleController* battleController = nullptr;
    TouchController* touchController = nullptr;
    VirtualCamera* virtualCamera = nullptr;
    MainCameraController* cameraController = nullptr;
    std::vector<Sword*> mainSwords;
    std::vector<Sword*> axes;
    Sword* touchSword = nullptr;
};

// Where a sword stands: its grip on the field and the direction its blade points (degrees, 0 =
// up), and which way it winds up (mirrored on the right side).
struct SwordPlacement {
    Vec3 position;
    float restAngle = 0.f;
    bool mirrored = false;
};

// The placement of main sword i of count, and of axe i.
SwordPlacement MainSwordPlacement(int index, int count);
SwordPlacement AxePlacement(int index);

// One sword with its animator, model, trail anchor, swing relays and (with a canvas) its gauge.
Sword* CreateSword(Transform* parent, const char* name, const SwordPlacement& placement, Transform* canvas);

SwordFieldRefs BuildSwordField(const SwordFieldSetup& setup);

} // namespace edgefall
