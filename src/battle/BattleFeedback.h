#pragma once
// A short feedback on the battle field: a punch of scale on a target and/or a flash of an
// interface image (the screen flash of a critical hit). Played on hits and on collected boxes.
#include "engine/Component.h"
#include "engine/Tween.h"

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
    void OnDestroy() override;

    void PlayFeedbacks();
    void StopFeedbacks();
    int playCount() const { return m_PlayCount; }

  private:
    Sequence m_PunchSeq;
    Sequence m_Flash;
    void CaptureRest();
    float m_RestScale = 1.f;
    bool m_RestCaptured = false;
    int m_PlayCount = 0;
};

} // namespace edgefall
