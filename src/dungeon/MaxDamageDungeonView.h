#pragma once
// The max-damage dungeon during play: the running total, pulsing on every hit, over the record
// the run has to beat.
#include "core/BigInteger.h"
#include "engine/Component.h"
#include "engine/Tween.h"

#include <string>

namespace edgefall {

class Text;

class MaxDamageDungeonView final : public Component {
  public:
    static constexpr float PULSE_UP = 1.2f;
    static constexpr float PULSE_DOWN = 0.7f;
    static constexpr float PULSE_TIME = 0.1f;

    Text* m_AccumText = nullptr;
    Text* m_PrevRecordText = nullptr;
    Text* m_PrevRecordTitleText = nullptr;
    GameObject* m_Root = nullptr; // shown and hidden as a whole; optional

    void Initialize(const BigInteger& prevRecord);
    void Show(bool value);
    void SetAccumText(const BigInteger& value);
    bool isShown() const;

    void Awake() override; // creation: the numbers are written again on a notation change
    void OnDestroy() override;

  private:
    Sequence m_AccumSeq;
    void ShowNumbers();

    std::string m_Buffer; // the total's text, its capacity kept from hit to hit
    BigInteger m_PrevRecord, m_Accum;
};

} // namespace edgefall
