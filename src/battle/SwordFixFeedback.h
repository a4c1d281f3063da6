#pragma once
// The feedback of a repair touch: the durability gauge punches up in size and settles back.
#include "engine/Component.h"
#include "engine/Math.h"

namespace edgefall {

class SwordFixFeedback final : public Component {
  public:
    static constexpr float DURATION = 0.18f;
    static constexpr float STRENGTH = 0.25f;

    Transform* m_Target = nullptr; // this object when unset

    void PlayFeedbacks();
    void StopFeedbacks();
    bool playing() const { return m_Playing; }
    int playCount() const { return m_PlayCount; }

    // Every frame while a punch runs.
    void Update() override;

  private:
    Transform& target() const;

    Vec3 m_BaseScale{1.f, 1.f, 1.f};
    float m_Elapsed = 0.f;
    bool m_Playing = false;
    int m_PlayCount = 0;
};

} // namespace edgefall
