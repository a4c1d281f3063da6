#pragma once
// One-line message for the player: fades in, holds, fades out (1.6 s in all). A new message
// replaces the one on screen at once; messages never queue.
#include "engine/Component.h"
#include "engine/SceneInstance.h"
#include "engine/Tween.h"

#include <string>
#include <string_view>

namespace edgefall {

class Text;
class CanvasGroup;

class Toast final : public Component {
  public:
    static constexpr float FADE_IN = 0.3f;
    static constexpr float HOLD = 1.f;
    static constexpr float FADE_OUT = 0.3f;

    Text* m_Text = nullptr;               // set by the builder
    CanvasGroup* m_CanvasGroup = nullptr; // set by the builder

    // The scene's toast (found again after it was destroyed); null when the scene has none.
    static Toast* Instance();
    static void Show(std::string_view message);
    static void ShowWithLocalizationKey(std::string_view lKey);

    void Start() override; // starts transparent
    void ShowMessage(std::string_view message);
    bool isShowing() const { return m_ShowSeq.IsActive(); }
    const std::string& message() const;

  private:
    static inline SceneInstance<Toast> m_Instance{"Toast"};
    Sequence m_ShowSeq;
};

} // namespace edgefall
