/*
 * Edits and draws one line of UTF-8 text. While the field has the focus, committed text,
 * compositions and keys arrive through the OnText methods, which update m_Value or m_Composition
 * and end in Refresh; that rebuilds the rich text with DisplayText and then places the underline.
 * The composition is drawn after the value but is not part of value() until it is committed.
 * Update redraws every frame during focus, because the caret depends on the time.
 */
#include "ui/TextField.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/UIRect.h"

#include <algorithm>
#include <cmath>

namespace edgefall {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; the other bytes each begin a code point.
bool Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The bytes of at most n code points from the front; a broken sequence counts byte by byte.
std::size_t PrefixBytes(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    // Each round takes one byte and the continuation bytes behind it: for "a●b" and n = 2 that is
    // 1 + 3 = 4 bytes.
    for (std::size_t cps = 0; i < s.size() && cps < n; ++cps) {
        ++i;
        while (i < s.size() && Continuation(static_cast<unsigned char>(s[i])))
            ++i;
    }
    return i;
}

// Typed text is shown, never read as the text's own tags.
void AppendPlain(std::string& out, std::string_view s) {
    for (char c : s) {
        if (c == '<')
            out += "<<b></b>"; // a tag the parser drops, so the bracket stays a bracket
        else if (c != '\n' && c != '\r')
            out += c;
    }
}

} // namespace

std::size_t TextField::CodePoints(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        if (!Continuation(static_cast<unsigned char>(c))) ++n;
    return n;
}

void TextField::SetValue(std::string_view value) {
    // Does not raise onChanged; only typing and Backspace do.
    m_Value.assign(value.substr(0, PrefixBytes(value, maxLength)));
    Refresh();
}

bool TextField::focused() const {
    return Input::textFocus() == static_cast<const ITextInputHandler*>(this);
}

void TextField::Focus() {
    if (!isActiveAndEnabled()) return;
    gfx::RectF at;
    if (UIRect* rect = transform().uiRect()) at = rect->canvasBounds();
    Input::SetTextFocus(this, at);
    m_FocusTime = Time::unscaledTime();
    Refresh();
}

void TextField::Blur() {
    Input::ClearTextFocus(this);
    m_Composition.clear();
    Refresh();
}

std::string TextField::DisplayText() const {
    std::string out;
    // One blink period is twice CARET_BLINK: 0.3 s after Focus the caret shows, at 0.7 s it is
    // hidden, and at 1.2 s (1.2 mod 1.0 = 0.2) it shows again.
    const bool caret =
        focused() && std::fmod(Time::unscaledTime() - m_FocusTime, 2.f * CARET_BLINK) < CARET_BLINK;
    if (m_Value.empty() && m_Composition.empty() && !focused()) {
        if (placeholder.empty()) return out;
        out = std::string("<color=") + PLACEHOLDER_COLOR + ">";
        AppendPlain(out, placeholder);
        return out + "</color>";
    }
    if (password) {
        for (std::size_t i = CodePoints(m_Value); i > 0; --i)
            out += DOT;
    } else {
        AppendPlain(out, m_Value);
    }
    if (!m_Composition.empty()) {
        // A password's composition is shown too: the player sees what the IME is building.
        out += std::string("<color=") + COMPOSITION_COLOR + ">";
        if (password)
            for (std::size_t i = CodePoints(m_Composition); i > 0; --i)
                out += DOT;
        else
            AppendPlain(out, m_Composition);
        out += "</color>";
    }
    if (caret) out += CARET;
    return out;
}

void TextField::OnPointerClick(const PointerEvent&) {
    Focus();
}

void TextField::OnTextInput(std::string_view utf8) {
    m_Composition.clear();
    // The test keeps the unsigned subtraction from wrapping when maxLength was lowered below the
    // present length. With maxLength 10 and 8 code points held, room is 2.
    const std::size_t room = maxLength > CodePoints(m_Value) ? maxLength - CodePoints(m_Value) : 0;
    std::string_view add = utf8.substr(0, PrefixBytes(utf8, room));
    std::string kept;
    // Compared as unsigned because the bytes of multi-byte characters are 0x80 and up; as negative
    // chars they would fail the test and be lost.
    for (char c : add)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) kept += c; // no control characters
    if (!kept.empty()) {
        m_Value += kept;
        onChanged.Invoke();
    }
    Refresh();
}

void TextField::OnTextComposition(std::string_view utf8, int) {
    m_Composition.assign(utf8);
    Refresh();
}

void TextField::OnTextKey(Key key) {
    switch (key) {
    case Key::Backspace:
        if (!m_Composition.empty() || m_Value.empty()) break; // the IME's own backspace, or nothing
        // Continuation bytes go first, then the lead byte, so one whole code point is removed: the
        // four bytes of "a●" become one.
        while (!m_Value.empty() && Continuation(static_cast<unsigned char>(m_Value.back())))
            m_Value.pop_back();
        if (!m_Value.empty()) m_Value.pop_back();
        onChanged.Invoke();
        break;
    case Key::Enter:
        if (m_Composition.empty()) onSubmit.Invoke();
        break;
    case Key::Tab:
        if (m_Next) m_Next->Focus();
        break;
    default:
        break;
    }
    Refresh();
}

void TextField::Update() {
    // The caret blinks; and another field taking the keyboard leaves none behind here.
    const bool now = focused();
    if (!now) m_Composition.clear();
    // m_WasFocused allows one more redraw after the focus is lost, which takes the caret away;
    // after that an idle field costs nothing.
    if (now || m_WasFocused) Refresh();
    m_WasFocused = now;
}

void TextField::OnDisable() {
    Blur();
}

void TextField::OnDestroy() {
    // Input must not keep a pointer to a destroyed field. Unlike Blur, this redraws nothing.
    Input::ClearTextFocus(this);
}

void TextField::Refresh() {
    if (m_Text) m_Text->text = DisplayText();
    PlaceUnderline();
}

// Under the composition, measured as drawn (a left-aligned text); without a renderer the colour
// alone marks it.
void TextField::PlaceUnderline() {
    if (!m_Underline) return;
    gfx::Renderer* renderer = Engine::instance() ? Engine::instance()->renderer() : nullptr;
    UIRect* box = m_Text ? m_Text->transform().uiRect() : nullptr;
    UIRect* line = m_Underline->transform().uiRect();
    const bool show = renderer && box && line && !m_Composition.empty();
    if (m_Underline->enabled() != show) m_Underline->SetEnabled(show);
    if (!show) return;
    std::string before, composing;
    if (password) {
        for (std::size_t i = CodePoints(m_Value); i > 0; --i)
            before += DOT;
        for (std::size_t i = CodePoints(m_Composition); i > 0; --i)
            composing += DOT;
    } else {
        AppendPlain(before, m_Value);
        AppendPlain(composing, m_Composition);
    }
    const gfx::TextStyle style = m_Text->style();
    const float x0 = renderer->MeasureText(before, style).x;
    const float width = renderer->MeasureText(before + composing, style).x - x0;
    const Vec2 size = box->size();
    // The pivot on the left edge makes the position below the line's left end: a box 200 wide with
    // x0 = 40 gives -100 + 40 = -60.
    line->pivot = {0.f, 0.5f};
    line->SetSize({std::max(width, 2.f), 3.f});
    m_Underline->transform().SetLocalPosition({-size.x * 0.5f + x0, m_Text->fontSize * 0.6f, 0.f});
}

} // namespace edgefall
