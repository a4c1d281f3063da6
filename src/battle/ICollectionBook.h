#pragma once
// Where the battle reports a sword grade or an enemy kind met for the first time: the collection
// book and the unlock notice, which sit above the battle and implement these.
namespace edgefall {

struct SwordInfo;

class ICollectionBook {
  public:
    virtual ~ICollectionBook() = default;
    virtual void UnlockWeapon(int idx) = 0;
    virtual void UnlockMonster(int idx) = 0;
};

class ISwordUnlockNotice {
  public:
    virtual ~ISwordUnlockNotice() = default;
    virtual void ShowSwordUnlock(const SwordInfo& info) = 0;
};

} // namespace edgefall
