/*
 * Plays the collect sound and broadcasts the fever start when collected.
 */
#include "battle/FeverItem.h"

#include "core/EventIds.h"
#include "core/EventManager.h"

namespace edgefall {

void FeverItem::ReceiveItem() {
    PlayCollectSound();
    EventManager::Instance().Broadcast(EventId::START_FEVER_MODE);
}

} // namespace edgefall
