#pragma once
// Clips the drawing of its children to its UIRect (scroll views).
#include "engine/Component.h"

namespace edgefall {

class RectMask final : public Component {};

} // namespace edgefall
