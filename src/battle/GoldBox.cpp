/*
 * Pays out a box's gold when it is collected and shows the amount in a pooled text on the
 * interface. AssignReward settles the amount, so it must run before ReceiveItem, which shows,
 * counts and announces what was stored.
 */
#include "battle/GoldBox.h"

#include "battle/StatisticsCounter.h"
#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/IntegerUtil.h"
#include "data/DatabaseManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "ui/ItemText.h"
#include "ui/ObjectPool.h"
#include "ui/ShopUtil.h"

#include <algorithm>

namespace edgefall {

void GoldBox::Start() {
    TouchableItem::Start();
    m_Root = FindTaggedTransform(ROOT_TAG);
    if (Transform* end = FindTaggedTransform(DESTINATION_TAG)) m_EndPosition = end->position();
}

void GoldBox::AssignReward(const BigInteger& reward) {
    m_GoldReward = reward;
    m_Boosted = DatabaseManager::Instance().shopData().isBuyGoldBoostActivated();
    // The boost is applied once, at assignment, so a later change of the shop state does not alter
    // this box.
    if (m_Boosted) m_GoldReward *= GOLD_BOOST_FACTOR;
}

void GoldBox::ReceiveItem() {
    PlayCollectSound();
    if (m_ItemTextPrefab && m_Root) {
        // The box lies in the world; its text lives on the interface, where the box is seen.
        Vec3 at = ShopUtil::WorldToCanvas(transform().position());
        if (GameObject* go = ObjectPool::Spawn(*m_ItemTextPrefab, m_Root)) {
            go->transform().SetPosition({at.x, at.y, at.z - 1.f}); // towards the viewer
            go->transform().SetRotationZ(transform().rotationZ());
            if (auto* text = go->GetComponent<ItemText>()) {
                // Built in place: abbreviations are short, so the text keeps its own buffer.
                const std::string amount = IntegerUtil::ConvertToAbbreviation(m_GoldReward);
                char buf[48];
                buf[0] = '+';
                // One byte is taken by the plus sign, so at most 47 characters fit. "1.5K" gives n
                // = 4 and a view of 5, which needs no terminator.
                const size_t n = std::min(amount.size(), sizeof buf - 1);
                std::copy_n(amount.data(), n, buf + 1);
                text->SetText(std::string_view(buf, n + 1));
                text->Play(0.f);
            }
        }
    }
    // Outside the text block, so the gold is paid even when no text can be shown.
    StatisticsCounter::CountBoxGold(m_GoldReward, m_Boosted);
    EventManager::Instance().Broadcast(EventId::ADD_GOLD_WITH_FEEDBACK, EventParam(m_GoldReward));
}

} // namespace edgefall
