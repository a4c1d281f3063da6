#pragma once
// The "+gold" text of a collected gold box: rises a little, fades, and is gone after 2 s, back
// to the scene's object pool when that keeps its template (else destroyed).
#include "engine/Component.h"
#include "engine/Tween.h"

#include <cstdint>
#include <string_view>

namespace edgefall {

class Text;
class CanvasGroup;

class ItemText : public Component {
  public:
    static constexpr float RISE = 50.f; // canvas pixels
    static constexpr float LIFETIME = 2.f;

    // Inspector field: the text element of the template.
    Text* m_Text = nullptr;
    // Taken from the object at creation, added when it has none.
    CanvasGroup* m_CanvasGroup = nullptr;

    void Awake() override;
    // Every frame: the holder faces the camera.
    void LateUpdate() override;
    void OnDestroy() override;

    // Grouped digits, no decimals ("N0").
    void SetNumber(int32_t num);
    void SetText(std::string_view str);
    // Rises and fades, gone at the end; startY is not used.
    virtual void Play(float startY);

    bool isPlaying() const { return m_PlaySequence.IsActive(); }

  protected:
    Sequence m_PlaySequence;
};

} // namespace edgefall
