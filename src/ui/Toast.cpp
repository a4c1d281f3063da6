/*
 * Shows one message at a time by writing the text and fading a canvas group in and out. The static
 * calls find the scene's toast and hand over to ShowMessage, which restarts the sequence in
 * m_ShowSeq that isShowing reports on.
 */
#include "ui/Toast.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "ui/Localize.h"

namespace edgefall {

Toast* Toast::Instance() {
    return m_Instance.Find(); // Show reports a missing toast itself
}

void Toast::Show(std::string_view message) {
    if (Toast* t = Instance())
        t->ShowMessage(message);
    else
        Log::Warning("Toast::Show - no toast in the scene");
}

void Toast::ShowWithLocalizationKey(std::string_view lKey) {
    Show(Localize(lKey));
}

void Toast::Start() {
    if (m_CanvasGroup) m_CanvasGroup->alpha = 0.f;
}

const std::string& Toast::message() const {
    // Static, so that the returned reference stays valid when there is no text.
    static const std::string EMPTY;
    return m_Text ? m_Text->text : EMPTY;
}

void Toast::ShowMessage(std::string_view message) {
    gameObject().SetActive(true);
    if (m_Text) m_Text->text.assign(message);
    // The old run must end first, or two sequences would drive the same alpha.
    if (m_ShowSeq.IsActive()) m_ShowSeq.Kill(false);
    if (!m_CanvasGroup) return;
    // From the current opacity, so a replacing message does not flicker.
    m_ShowSeq = Sequence(this);
    m_ShowSeq.Append(FadeTo(*m_CanvasGroup, 1.f, FADE_IN).SetEase(Ease::OutExpo))
        .AppendInterval(HOLD)
        .Append(FadeTo(*m_CanvasGroup, 0.f, FADE_OUT))
        .OnComplete([this] { m_ShowSeq = Sequence(); });
}

} // namespace edgefall
