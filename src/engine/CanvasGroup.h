#pragma once
// An opacity group: alpha multiplies down the tree; interactable=false makes the buttons below
// ignore presses; blocksRaycasts=false lets pointers pass through everything below.
#include "engine/Component.h"

namespace edgefall {

class CanvasGroup final : public Component {
  public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace edgefall
