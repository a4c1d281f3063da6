#pragma once
// The main camera rig and its shake. The rig is a virtual camera in front of the engine's
// orthographic camera: a framing body that keeps the battle field framed from a camera distance
// (turned into the orthographic size), and a noise stage whose amplitude and frequency gains
// scale a smooth noise profile added to the camera as its shake offset.
//
// MainCameraController sets the framing distance for the screen's shape when the scene starts and
// shakes the view on request (critical sword hits ask for amount 0.4 over 0.3 s).
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SceneInstance.h"

#include <memory>

namespace edgefall {

class Camera;

// Noise stage of the rig. The gains scale the profile: amplitude in world units, frequency in Hz.
struct CameraNoise {
    float m_AmplitudeGain = 0.f;
    float m_FrequencyGain = 1.f;
    float profileAmplitude = 0.35f;
    float profileFrequency = 6.f;
};

// Body stage that keeps its target framed from a distance.
struct FramingBody {
    float m_CameraDistance = 33.f;
};

class VirtualCamera final : public Component {
  public:
    Camera* m_Camera = nullptr;                      // the engine camera it drives; Camera::main() when unset
    float orthographicSizePerDistance = 6.4f / 33.f; // the field fills a 9:16 view at distance 33
    std::unique_ptr<FramingBody> body = std::make_unique<FramingBody>();
    std::unique_ptr<CameraNoise> noise = std::make_unique<CameraNoise>();

    // After tweens: frames the camera and applies the noise.
    void LateUpdate() override;
    void OnDisable() override;

  private:
    float m_NoiseTime = 0.f;
};

class MainCameraController final : public Component {
  public:
    static constexpr float PORTRAIT_ASPECT = 1.7777778f;
    static constexpr float PORTRAIT_DISTANCE = 33.f;
    static constexpr float SHAKE_FREQUENCY_GAIN = 3.f;

    // The cached controller, or the first in the loaded scene; null (silently) when there is none.
    static MainCameraController* Instance();

    // Framing distance for a screen of that size: 33 for 9:16, proportionally more when taller.
    static float CameraDistanceFor(float screenWidth, float screenHeight);

    VirtualCamera* m_VirtualCamera = nullptr; // set up in the scene
    // The game draws a 9:16 canvas letterboxed into any window, so this is the screen it frames.
    float m_ScreenWidth = 720.f;
    float m_ScreenHeight = 1280.f;

    // Before the first frame: takes the noise stage and sets the framing distance.
    void Start() override;
    void OnDisable() override;

    // amount: noise amplitude gain while it lasts; duration: seconds of game time. A shake already
    // running is neither restarted nor extended.
    void Shake(float amount, float duration);
    bool shaking() const { return m_ShakeRunning; }
    CameraNoise* virtualNoise() const { return m_VirtualNoise; }

  private:
    // Every frame after the one that started it: holds the noise up until the time is spent.
    void LateUpdate() override;

    static inline SceneInstance<MainCameraController> s_Instance{"MainCameraController"};
    CameraNoise* m_VirtualNoise = nullptr;
    // A countdown, not a routine: criticals start a shake many times a second in fever, and a
    // routine's frame would be a heap allocation each time.
    bool m_ShakeRunning = false;
    float m_ShakeAmount = 0.f;
    float m_ShakeRemaining = 0.f;
    int m_ShakeStartFrame = -1;
};

} // namespace edgefall
