#include "app/LoadingScript.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace edgefall {

void LoadingScript::Start() {
    startTime = Time::time();
}

void LoadingScript::Update() {
    if (Time::time() - startTime < timeStep) return;
    if (image) image->SetLocalRotationZ(image->localRotationZ() + oneStepAngle);
    startTime = Time::time();
}

} // namespace edgefall
