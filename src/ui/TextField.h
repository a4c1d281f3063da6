#pragma once
// A one-line text box: a tap gives it the keyboard (and the IME, its candidates at the box); it
// shows the caret, the IME's composition in place while the player composes (a Hangul syllable
// assembling), dots in password mode, and submits on Enter. Lengths count code points.
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/UIEvent.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace edgefall {

class Image;
class Text;

class TextField final : public Component, public IPointerClickHandler, public ITextInputHandler {
  public:
    static constexpr const char* DOT = "\xe2\x97\x8f"; // ●
    static constexpr const char* CARET = "|";
    static constexpr float CARET_BLINK = 0.5f; // seconds shown, then as long hidden
    static constexpr const char* PLACEHOLDER_COLOR = "#8a8f98";
    static constexpr const char* COMPOSITION_COLOR = "#ffd54a";

    Text* m_Text = nullptr;       // set in the scene: shows the value
    Image* m_Underline = nullptr; // set in the scene, under m_Text: marks the IME's composition
    TextField* m_Next = nullptr;  // Tab moves there
    std::string placeholder;      // shown dimmed while empty
    bool password = false;
    std::size_t maxLength = 256; // code points
    UIEvent onSubmit;            // Enter
    UIEvent onChanged;           // the committed value changed

    const std::string& value() const { return m_Value; }
    void SetValue(std::string_view value); // cut to maxLength at a code point
    const std::string& composition() const { return m_Composition; }
    bool focused() const;
    void Focus();
    void Blur();
    // What the box shows now (rich text; the caret only while it blinks on).
    std::string DisplayText() const;

    static std::size_t CodePoints(std::string_view utf8);

    void OnPointerClick(const PointerEvent& e) override;
    void OnTextInput(std::string_view utf8) override;
    void OnTextComposition(std::string_view utf8, int cursor) override;
    void OnTextKey(Key key) override;

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Refresh();
    void PlaceUnderline();
    std::string m_Value;
    std::string m_Composition;
    float m_FocusTime = 0.f;
    bool m_WasFocused = false;
};

} // namespace edgefall
