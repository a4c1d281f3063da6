// The developer's panel and log console of "1.Main".
#include "app/LogScript.h"
#include "engine/GameObject.h"
#include "scenes/DebugController.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/Scenes.h"

namespace edgefall::scenes {

void BuildDebugPanel(MainSceneRefs& refs) {
    GameObject* root = GameObject::Create("Debug");
    // The console is there from the start, so the lines logged before the panel is first opened
    // are in it; it keeps a bounded number and draws nothing by itself.
    LogScript* log = root->AddComponent<LogScript>();
    auto* panelSwitch = root->AddComponent<DebugPanelSwitch>();
    panelSwitch->m_Make = [refs, log] {
        auto* panel = GameObject::Create("DebugPanel")->AddComponent<DebugController>();
        panel->m_StageController = refs.stageController;
        panel->m_SwordController = refs.swordController;
        panel->m_EnemyController = refs.enemyController;
        panel->m_UnlockViewController = refs.unlockViewController;
        panel->m_ShopController = refs.shopController;
        panel->m_DungeonController = refs.dungeonController;
        panel->m_MaxDamageDungeonController = refs.maxDamageDungeonController;
        panel->m_LogScript = log;
        return panel;
    };
    if (DebugPanelAtStart() || ScreenAtStart() == "debug") panelSwitch->Open();
}

} // namespace edgefall::scenes
