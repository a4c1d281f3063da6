/*
 * Compares gold with the observed price by >=, so gold exactly equal to the price lights the dot,
 * and calls Enable only when the answer differs from the present state.
 */
#include "progression/ArmoryNotiDot.h"

#include "core/EventIds.h"
#include "data/DatabaseManager.h"
#include "data/UserData.h"

namespace edgefall {

void ArmoryNotiDot::Awake() {
    m_EventName = EventId::UPDATE_ARMORY_NOTI;
    InitEvent();
}

void ArmoryNotiDot::InitObservingPrice(const BigInteger& price) {
    m_ObservingPrice = price;
}

void ArmoryNotiDot::UpdateNotiIcon() {
    const UserData& user = m_UserData ? *m_UserData : DatabaseManager::Instance().userData();
    const bool on = user.gold() >= m_ObservingPrice;
    if (on != isOn()) Enable(on);
}

} // namespace edgefall
