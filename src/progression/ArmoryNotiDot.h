#pragma once
// The dot of one armory row: lit exactly when the player's gold covers the price it observes,
// looked at again on every armory notice.
#include "core/BigInteger.h"
#include "ui/NotiDot.h"

namespace edgefall {

class ArmoryNotiDot final : public NotiDot {
  public:
    // From now on the dot compares gold with this price.
    void InitObservingPrice(const BigInteger& price);
    const BigInteger& observingPrice() const { return m_ObservingPrice; }

    void Awake() override; // creation: listens to "UPDATE_ARMORY_NOTI"
    void UpdateNotiIcon() override;

  private:
    BigInteger m_ObservingPrice;
};

} // namespace edgefall
