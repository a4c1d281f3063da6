#pragma once
// A view that shows amounts writes them again when the number notation changes (the settings
// screen broadcasts EventId::NOTATION_CHANGED). The owner stops listening in its OnDestroy, as for
// every event (EventManager::UnlistenAll(this)).
#include "core/EventIds.h"
#include "core/EventManager.h"

#include <functional>
#include <utility>

namespace edgefall {

inline void RedrawOnNotationChange(const void* owner, std::function<void()> redraw) {
    EventManager::Instance().Listen(
        EventId::NOTATION_CHANGED, owner,
        [redraw = std::move(redraw)](std::string_view, const void*, const EventParam&) { redraw(); });
}

} // namespace edgefall
