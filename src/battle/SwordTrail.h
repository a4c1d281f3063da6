#pragma once
// The swing trail: a smear of light behind the blade that flashes in and fades out. Lives under
// the sword's trail anchor and is reused from swing to swing.
#include "engine/Component.h"

namespace edgefall {

class SpriteRenderer;

class SwordTrail final : public Component {
  public:
    static constexpr float LIFETIME = 0.3f; // seconds at playback speed 1

    SpriteRenderer* m_Renderer = nullptr; // set by the builder; found on this object when unset
    float m_PeakAlpha = 0.85f;

    // Restarts the effect at this playback speed (0 or less counts as 1).
    void Play(float playbackSpeed);
    bool playing() const { return m_Playing; }
    float playbackSpeed() const { return m_PlaybackSpeed; }

    // Every frame: advances the fade; hides the object at the end.
    void Update() override;

  private:
    void Apply();

    float m_Elapsed = 0.f;
    float m_PlaybackSpeed = 1.f;
    bool m_Playing = false;
};

} // namespace edgefall
