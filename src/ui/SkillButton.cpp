/*
 * Puts the button into its permanent active look, skipping whichever parts are not set. Nothing
 * here leads back out of that state.
 */
#include "ui/SkillButton.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "ui/TimeText.h"

namespace edgefall {

void SkillButton::Awake() {
    if (!m_Button) m_Button = GetComponent<Button>();
}

void SkillButton::ActiveInfinitively() {
    // Timers stop first, so that no routine or delayed call of this component alters the look set
    // below.
    StopAllCoroutines();
    CancelInvoke();
    if (m_TimeText) m_TimeText->Stop();
    if (m_ProgressImage) {
        m_ProgressImage->fillAmount = 1.f;
        m_ProgressImage->SetEnabled(false);
    }
    if (m_ButtonImage && !m_SkillActivated.empty()) m_ButtonImage->sprite = m_SkillActivated;
    // Looked up again for a call that comes before Awake.
    if (!m_Button) m_Button = GetComponent<Button>();
    if (m_Button) {
        // Not pressable, yet drawn in its own colours rather than dimmed.
        m_Button->colors.disabled = Color{255, 255, 255, 255};
        m_Button->interactable = false;
    }
    if (m_PriceArea) m_PriceArea->SetActive(false);
    m_IsInfinite = true;
}

} // namespace edgefall
