#pragma once
// One floating combat number: its look, its text and its pop-rise-fade animation. Lives in the
// DamageTextPool between plays.
#include "core/BigInteger.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

#include <cstdint>
#include <string_view>

namespace edgefall {

class Text;
class CanvasGroup;

class DamageText : public Component {
  public:
    enum class Type : int32_t {
        ENEMY_HEAL = 0,
        ENEMY_DAMAGED = 1,
        ENEMY_DAMAGED_FROM_MINION = 2,
        PLAYER_HEAL = 3,
        PLAYER_DAMAGED = 4,
    };

    // The colours are fixed here; only the text element comes from the template.
    static constexpr Color m_ColorEnemyHeal{214, 255, 23, 255};
    static constexpr Color m_ColorEnemyDamaged{255, 255, 255, 255};
    static constexpr Color m_ColorEnemyCriticalDamaged{255, 0, 0, 255};
    static constexpr Color m_ColorEnemyDamagedFromMinion{105, 236, 255, 255};
    static constexpr Color m_ColorEnemyCriticalDamagedFromMinion{255, 110, 64, 255};
    static constexpr Color m_ColorPlayerDamaged{255, 150, 23, 255};
    static constexpr Color m_ColorPlayerHeal{23, 255, 98, 255};

    static constexpr float m_NormalStartScale = 0.7f;
    static constexpr float m_NormalEndScale = 1.2f;
    static constexpr float m_CriticalStartScale = 1.0f;
    static constexpr float m_CriticalEndScale = 2.0f;

    // How far a number rises, in canvas pixels, and how long a play lasts in all.
    static constexpr float RISE = 150.f;
    static constexpr float PLAY_DURATION = 1.7f;

    // Inspector field: the outlined text of the template.
    Text* m_TMPText = nullptr;
    // Taken from the object at creation, added when it has none.
    CanvasGroup* m_CanvasGroup = nullptr;

    // Creation: finds or adds the opacity group, starts with the normal scale pair.
    void Awake() override;
    // Every frame: the holder faces the camera.
    void LateUpdate() override;
    // Freed while playing: the play ends here and the text is not recycled.
    void OnDestroy() override;

    void SetType(Type type, bool isCritical);
    // "Miss" for 0, else the decimal digits.
    void SetNumber(int32_t num);
    // "Miss" for 0, else the abbreviated amount.
    void SetNumber(const BigInteger& num);
    void SetText(std::string_view str);
    void SetColor(Color mainColor, Color outlineColor);
    // Pops, rises and fades for 1.7 s, then goes back to the pool. startY is the height (canvas
    // pixels, up) the rise ends above.
    virtual void Play(float startY);

    float startScale() const { return m_StartScale; }
    float endScale() const { return m_EndScale; }
    const Sequence& playSequence() const { return m_PlaySequence; }
    bool isPlaying() const { return m_PlaySequence.IsActive(); }

  protected:
    float m_StartScale = m_NormalStartScale;
    float m_EndScale = m_NormalEndScale;
    Sequence m_PlaySequence;

  private:
    void Finish();
};

} // namespace edgefall
