/*
 * Refreshes a dot once at Start and again on each matching event. Start does not subscribe; that
 * happens when InitEvent is called, after m_EventName is set.
 */
#include "ui/NotiDot.h"

#include "core/EventManager.h"
#include "engine/Image.h"

namespace edgefall {

void NotiDot::Start() {
    InitData();
    UpdateNotiIcon();
}

void NotiDot::OnDestroy() {
    // The listener captures this, so it must not outlive the dot.
    EventManager::Instance().UnlistenAll(this);
}

void NotiDot::InitEvent() {
    EventManager::Instance().Listen(m_EventName, this,
                                    [this](std::string_view id, const void* target, const EventParam& p) {
                                        OnReceiveEvent(id, target, p);
                                    });
}

void NotiDot::OnReceiveEvent(std::string_view eventId, const void*, const EventParam&) {
    if (eventId == m_EventName) UpdateNotiIcon();
}

void NotiDot::Enable(bool value) {
    if (m_Image) m_Image->SetEnabled(value);
}

bool NotiDot::isOn() const {
    return m_Image && m_Image->enabled();
}

} // namespace edgefall
