#pragma once
// A small punch of scale on a counter, played when an amount arrives.
#include "engine/Component.h"
#include "engine/Tween.h"

namespace edgefall {

class CounterFeedback final : public Component {
  public:
    Transform* m_Target = nullptr; // defaults to this object
    float m_Punch = 1.25f;
    float m_Duration = 0.15f;

    void PlayFeedbacks();
    int playCount() const { return m_PlayCount; }

  private:
    Sequence m_Seq;
    int m_PlayCount = 0;
};

} // namespace edgefall
