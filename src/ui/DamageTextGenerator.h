#pragma once
// The spot above one enemy where its damage numbers appear. The numbers it shows are its
// children while they play. It sits on the battle overlay, a screen canvas that the enemy keeps
// over itself, so there is no camera to hand to a canvas of its own.
#include "core/BigInteger.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "ui/DamageText.h"

#include <string_view>

namespace edgefall {

class DamageTextGenerator final : public Component {
  public:
    // One number for a hit; damage 0 shows "Miss".
    void ShowDamage(const BigInteger& damage, DamageText::Type type, bool isCritical);
    // A free text with the given colours, keeping the scale pair the pooled text holds.
    void ShowText(std::string_view text, Color mainColor, Color outlineColor);

  private:
    DamageText* FetchDamagedText(float startY);
};

} // namespace edgefall
