#pragma once
// A short feedback on the battle field: a punch of scale on a target and/or a flash of an
// interface image (the screen flash of a critical hit). Played on hits and on collected boxes,
// so it is animated here frame by frame rather than with a tween per play.
#include "engine/Component.h"

namespace edgefall {

class Image;

class BattleFeedback final : public Component {
  public:
    // Inspector fields.
    Transform* m_PunchTarget = nullptr; // no punch when null
    float m_Punch = 1.15f;              // scale at the top of the punch, relative to rest
    float m_PunchDuration = 0.12f;
    Image* m_FlashImage = nullptr; // no flash when null
    float m_FlashAlpha = 0.35f;
    float m_FlashDuration = 0.18f;

    void Awake() override; // remembers the target's rest scale
    void Start() override;
    // Every frame while playing: the punch rises for 40 % of its time and falls back; the flash
    // fades out.
    void Update() override;
    void OnDisable() override; // leaves the target at rest

    void PlayFeedbacks();
    void StopFeedbacks();
    int playCount() const { return m_PlayCount; }
    bool isPlaying() const { return m_PunchElapsed >= 0.f || m_FlashElapsed >= 0.f; }

  private:
    void CaptureRest();

    float m_RestScale = 1.f;
    bool m_RestCaptured = false;
    float m_PunchElapsed = -1.f; // < 0: idle
    float m_FlashElapsed = -1.f;
    int m_PlayCount = 0;
};

} // namespace edgefall
