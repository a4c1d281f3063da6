/*
 * Turns pointer events into press, release and click callbacks and tints the target graphic to
 * match. A down taken here sets m_Pressed, the up turns that into m_ClickArmed and the click uses
 * it up, so the events must arrive in that order.
 */
#include "engine/Button.h"

#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Transform.h"

namespace edgefall {

bool Button::IsInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
            return false;
    return true;
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

// Forgets a press in progress, so an up or click arriving later fires nothing.
void Button::OnDisable() {
    m_Pressed = false;
    m_ClickArmed = false;
    ApplyTint();
}

// Polled, because a group above can change without telling the button.
void Button::LateUpdate() {
    if (!Engine::unseen()) ApplyTint();
}

void Button::ApplyTint() {
    if (!targetGraphic) return;
    targetGraphic->stateTint =
        !IsInteractable() ? colors.disabled : (m_Pressed ? colors.pressed : colors.normal);
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    m_Pressed = true;
    ApplyTint();
    onPress.Invoke();
}

void Button::OnPointerUp(const PointerEvent& e) {
    // The click that follows this up counts only if the down was taken, and never after a drag
    // took the press over.
    m_ClickArmed = m_Pressed && !e.cancelled;
    if (!m_Pressed) return;
    // Cleared before the callback, so onRelease handlers already see pressed() as false; a
    // cancelled up still releases.
    m_Pressed = false;
    ApplyTint();
    onRelease.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
    const bool armed = m_ClickArmed;
    m_ClickArmed = false;
    if (armed && IsInteractable()) onClick.Invoke();
}

} // namespace edgefall
