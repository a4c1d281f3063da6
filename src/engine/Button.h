#pragma once
// A pressable UI element. Needs a raycast target on its object or below (usually its Image).
// onPress on the down, onRelease on the up, onClick when the up lands on the button again; a
// down the button refused (not interactable then) brings neither release nor click. Switched-off
// opacity groups above count for nothing. The colour block tints the target graphic.
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/UIEvent.h"

namespace edgefall {

class Graphic;

struct ColorBlock {
    Color normal = gfx::WHITE;
    Color pressed{200, 200, 200, 255};
    Color disabled{200, 200, 200, 128};
};

class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
  public:
    UIEvent onClick;
    UIEvent onPress;
    UIEvent onRelease;
    bool interactable = true;
    ColorBlock colors;
    Graphic* targetGraphic = nullptr; // default: the Graphic on this object

    // interactable and every enabled CanvasGroup above interactable.
    bool IsInteractable() const;
    bool pressed() const { return m_Pressed; }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override; // keeps the tint in step with the state
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

  private:
    void ApplyTint();
    bool m_Pressed = false;
    bool m_ClickArmed = false; // the up just seen ended a press this button took
};

} // namespace edgefall
