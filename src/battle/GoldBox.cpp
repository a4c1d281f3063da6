#include "battle/GoldBox.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/IntegerUtil.h"
#include "data/DatabaseManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "shop/ShopUtil.h"
#include "ui/ItemText.h"

namespace edgefall {

void GoldBox::Start() {
    TouchableItem::Start();
    m_Root = FindTaggedTransform(ROOT_TAG);
    if (Transform* end = FindTaggedTransform(DESTINATION_TAG)) m_EndPosition = end->position();
}

void GoldBox::AssignReward(const BigInteger& reward) {
    m_GoldReward = reward;
    if (DatabaseManager::Instance().shopData().isBuyGoldBoostActivated()) m_GoldReward *= GOLD_BOOST_FACTOR;
}

void GoldBox::ReceiveItem() {
    PlayCollectSound();
    if (m_ItemTextPrefab && m_Root) {
        // The box lies in the world; its text lives on the interface, where the box is seen.
        Vec3 at = ShopUtil::WorldToCanvas(transform().position());
        GameObject* go = Instantiate(*m_ItemTextPrefab, m_Root, at, transform().rotationZ());
        if (go) {
            Vec3 p = go->transform().position();
            go->transform().SetPosition({p.x, p.y, p.z - 1.f}); // towards the viewer
            if (auto* text = go->GetComponent<ItemText>()) {
                text->SetText("+" + IntegerUtil::ConvertToAbbreviation(m_GoldReward));
                text->Play(0.f);
            }
        }
    }
    EventManager::Instance().Broadcast(EventId::ADD_GOLD_WITH_FEEDBACK, EventParam(m_GoldReward));
}

} // namespace edgefall
