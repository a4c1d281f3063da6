#pragma once
// Opens the unlock notice for a newly met sword grade.
#include "battle/ICollectionBook.h"
#include "core/BigInteger.h"
#include "engine/Component.h"

#include <string>

namespace edgefall {

class UnlockView;
struct SwordInfo;

class UnlockViewController final : public Component, public ISwordUnlockNotice {
  public:
    UnlockView* m_View = nullptr; // set by the builder

    void ShowSwordUnlock(const SwordInfo& info) override;
    void Show(bool value);

    int shownCount() const { return m_ShownCount; }

    void Awake() override; // creation: the figures are written again on a notation change
    void OnDestroy() override;

    // "Lv.{index + 1}  {name}", as the book writes a sword grade.
    static std::string SwordTitle(const SwordInfo& info);
    // v × 100 / trunc(delay × 100) in whole numbers: a value per attack turned into one per second.
    static BigInteger PerSecond(const BigInteger& valuePerAttack, float attackDelay);

  private:
    void ShowFigures();

    int m_ShownCount = 0;
    BigInteger m_DamagePerSecond, m_GoldPerSecond;
};

} // namespace edgefall
