#pragma once
// A horizontal bar drawn by resizing its fill image's width from the width it started with.
#include "engine/Component.h"

#include <cstdint>

namespace edgefall {

class Image;

class ProgressBar final : public Component {
  public:
    Image* m_Gauge = nullptr; // the fill, with a UIRect; set by the builder
    int32_t m_Max = 100;      // builder settings
    int32_t m_Value = 0;

    void Start() override;

    int32_t max() const { return m_Max; }
    // Stored only; the fill follows at the next value.
    void max(int32_t v) { m_Max = v; }
    int32_t value() const { return m_Value; }
    // Above max becomes max.
    void value(int32_t v);

    float initWidth() const { return m_InitWidth; }
    float initHeight() const { return m_InitHeight; }

  private:
    void Resize();
    float m_InitWidth = 0.f;
    float m_InitHeight = 0.f;
};

} // namespace edgefall
