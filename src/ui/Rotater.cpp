/*
 * Starts one constant-speed turn that repeats every TURN_TIME seconds without end.
 */
#include "ui/Rotater.h"

#include "engine/Ease.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace edgefall {

void Rotater::Start() {
    RotateTo(transform(), TURN_ANGLE, TURN_TIME).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
}

} // namespace edgefall
