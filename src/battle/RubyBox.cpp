/*
 * Pays out a collected ruby box by sending icons from it to the counter position found in Start,
 * with the full reward handed over alongside them.
 */
#include "battle/RubyBox.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "ui/ShopUtil.h"

namespace edgefall {

void RubyBox::Start() {
    TouchableItem::Start();
    m_Root = FindTaggedTransform(ROOT_TAG);
    if (Transform* end = FindTaggedTransform(DESTINATION_TAG)) m_EndPosition = end->position();
}

void RubyBox::ReceiveItem() {
    PlayCollectSound();
    // Capped before narrowing, so a huge reward still fits: 12 rubies fly 5 icons, 3 fly 3.
    const BigInteger icons = BigInteger::Min(m_RubyReward, BigInteger(MAX_ICONS));
    const int32_t count = icons.Sign() > 0 ? icons.ToInt32() : 0;
    ShopUtil::SpreadIcons(count, m_IconPrefab, m_Root, transform().position(), m_EndPosition,
                          EventId::COUNTER_UP_ADD_RUBY, m_RubyReward);
}

} // namespace edgefall
