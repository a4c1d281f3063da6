/*
 * Turns a picture in steps; the wait restarts from the current frame, so a long frame causes one
 * turn, not several.
 */
#include "app/LoadingScript.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace edgefall {

void LoadingScript::Start() {
    startTime = Time::timeAsDouble();
}

void LoadingScript::Update() {
    if (Time::timeAsDouble() - startTime < timeStep) return;
    if (image) image->SetLocalRotationZ(image->localRotationZ() + oneStepAngle);
    startTime = Time::timeAsDouble();
}

} // namespace edgefall
