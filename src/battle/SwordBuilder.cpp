#include "battle/SwordBuilder.h"

#include "battle/Sword.h"
#include "data/ArmoryData.h"
#include "data/DatabaseManager.h"
#include "data/SwordData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <spdlog/fmt/fmt.h>

namespace edgefall {

void SwordBuilder::Build(const std::vector<Sword*>& swords, int idx, bool /*dualSwordMode*/) {
    const SwordData data = DatabaseManager::Instance().FindSwordDataAt(idx);
    for (Sword* sword : swords)
        if (sword) sword->InitPropUsingInfo(data.info);
}

void SwordBuilder::Build(const std::vector<Sword*>& swords, const std::vector<ArmoryData>& armoryDataList) {
    if (swords.size() < armoryDataList.size())
        Log::Error(fmt::format("SwordBuilder::Build - {} armory slots but only {} swords",
                               armoryDataList.size(), swords.size()));
    for (size_t i = 0; i < armoryDataList.size() && i < swords.size(); ++i) {
        Sword* sword = swords[i];
        if (!sword) continue;
        const ArmoryData& slot = armoryDataList[i];
        if (!slot.isUnlocked()) {
            sword->gameObject().SetActive(false);
            continue;
        }
        sword->gameObject().SetActive(true);
        sword->InitPropUsingEntity(slot.weapon());
        sword->UpdatePropUsingArmoryData(slot);
        // Appear stops a running refill and shows a full gauge; a rebuilt sword is whole again,
        // or a count left at 0 would never reach 0 again and the sword could never break.
        sword->m_Prop.currDurability(sword->m_Prop.maxDurability());
        sword->Appear();
    }
}

} // namespace edgefall
