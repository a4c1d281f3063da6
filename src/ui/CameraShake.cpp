/*
 * Frames the engine camera and shakes it by way of a shared noise stage. Shake raises the stage's
 * gains and starts a countdown, the controller's LateUpdate holds them until the time is spent,
 * and the virtual camera's LateUpdate turns them into an offset. The virtual camera owns the
 * stage; the controller keeps only a raw pointer to it.
 */
#include "ui/CameraShake.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"

#include <cmath>

namespace edgefall {

void VirtualCamera::LateUpdate() {
    Camera* camera = m_Camera ? m_Camera : Camera::main();
    if (!camera) return;
    if (body) camera->orthographicSize = body->m_CameraDistance * orthographicSizePerDistance;
    if (!noise || noise->m_AmplitudeGain == 0.f) {
        // Without this the last wobble would stay on the camera after a shake.
        camera->shakeOffset = {};
        return;
    }
    // Sums of incommensurate sines give a smooth, repeat-free wobble without drawing from the
    // game's random generator (which would change every later draw of a seeded run).
    m_NoiseTime += Time::deltaTime() * noise->profileFrequency * noise->m_FrequencyGain;
    const float t = m_NoiseTime * 2.f * 3.14159265f;
    const float a = noise->profileAmplitude * noise->m_AmplitudeGain;
    // The weights add up to 1, so neither axis exceeds a: gain 0.4 times 0.35 gives at most 0.14
    // units.
    camera->shakeOffset = {a * (0.6f * std::sin(t) + 0.4f * std::sin(t * 2.3f + 1.7f)),
                           a * (0.6f * std::sin(t * 1.3f + 0.5f) + 0.4f * std::sin(t * 3.1f + 2.9f))};
}

void VirtualCamera::OnDisable() {
    Camera* camera = m_Camera ? m_Camera : Camera::main();
    if (camera) camera->shakeOffset = {};
}

MainCameraController* MainCameraController::Instance() {
    return s_Instance.Find(); // none in the scene: nothing, silently
}

float MainCameraController::CameraDistanceFor(float screenWidth, float screenHeight) {
    if (screenWidth <= 0.f) return PORTRAIT_DISTANCE;
    // 720 by 1280 gives 33; a taller 720 by 1600 gives 41.25.
    return screenHeight / screenWidth * PORTRAIT_DISTANCE / PORTRAIT_ASPECT;
}

void MainCameraController::Start() {
    if (!m_VirtualCamera) return;
    m_VirtualNoise = m_VirtualCamera->noise.get();
    if (FramingBody* body = m_VirtualCamera->body.get())
        body->m_CameraDistance = CameraDistanceFor(m_ScreenWidth, m_ScreenHeight);
}

void MainCameraController::Shake(float amount, float duration) {
    // A zero duration is dropped here too, so it cannot cut a running shake short.
    if (m_ShakeRunning) return;
    if (!m_VirtualNoise && m_VirtualCamera) m_VirtualNoise = m_VirtualCamera->noise.get();
    if (!m_VirtualNoise) return;
    if (duration <= 0.f) {
        m_VirtualNoise->m_AmplitudeGain = 0.f;
        return;
    }
    m_VirtualNoise->m_AmplitudeGain = amount;
    m_VirtualNoise->m_FrequencyGain = SHAKE_FREQUENCY_GAIN;
    m_ShakeAmount = amount;
    // This frame's time is taken off now, so LateUpdate skips the starting frame rather than count
    // it twice.
    m_ShakeRemaining = duration - Time::deltaTime();
    m_ShakeStartFrame = Time::frameCount();
    m_ShakeRunning = true;
}

void MainCameraController::LateUpdate() {
    if (!m_ShakeRunning || Time::frameCount() == m_ShakeStartFrame || !m_VirtualNoise) return;
    if (m_ShakeRemaining > 0.f) {
        m_VirtualNoise->m_AmplitudeGain = m_ShakeAmount;
        m_VirtualNoise->m_FrequencyGain = SHAKE_FREQUENCY_GAIN;
        m_ShakeRemaining -= Time::deltaTime();
        return;
    }
    m_VirtualNoise->m_AmplitudeGain = 0.f;
    m_ShakeRunning = false;
}

void MainCameraController::OnDisable() {
    // Disabling stops the routine; leave the rig still and ready for the next shake.
    if (m_ShakeRunning && m_VirtualNoise) m_VirtualNoise->m_AmplitudeGain = 0.f;
    m_ShakeRunning = false;
}

} // namespace edgefall
