#pragma once
// The main camera, looked up once per frame. Floating texts and enemy gauges ask for it every
// frame each, and the engine's lookup walks the scene.
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Time.h"

namespace edgefall {

inline Camera* MainCameraThisFrame() {
    static Handle<Camera> cached;
    static int frame = -1;
    if (frame != Time::frameCount() || !cached.usable()) {
        cached = Camera::main();
        frame = Time::frameCount();
    }
    return cached.get();
}

} // namespace edgefall
