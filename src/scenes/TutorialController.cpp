#include "scenes/TutorialController.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "ui/Localize.h"
#include "ui/View.h"

#include <spdlog/fmt/fmt.h>

namespace edgefall {
namespace {
void SetShown(Button* button, bool value) {
    if (button) button->gameObject().SetActive(value);
}
} // namespace

void TutorialController::Show(bool value) {
    if (m_TutorialView) m_TutorialView->Show(value);
    m_CurrTutorialIdx = 0;
    ChangeToTutorial(0);
}

void TutorialController::NextTutorial() {
    ++m_CurrTutorialIdx;
    ChangeToTutorial(m_CurrTutorialIdx);
}

void TutorialController::PrevTutorial() {
    --m_CurrTutorialIdx;
    ChangeToTutorial(m_CurrTutorialIdx);
}

void TutorialController::ChangeToTutorial(int32_t idx) {
    // A book without pages has nothing to show and nothing to have been seen.
    if (m_Contents.empty()) return;
    const int32_t count = int32_t(m_Contents.size());
    SetShown(m_PrevButton, true);
    SetShown(m_NextButton, true);
    if (idx <= 0) {
        idx = 0;
        SetShown(m_PrevButton, false);
    }
    // A press faster than the buttons can hide (two in one frame) stays on the last page.
    if (idx >= count - 1) {
        idx = count - 1;
        SetShown(m_NextButton, false);
        SetShown(m_CloseButton, true);
        PlayerPrefs::SetInt(PREF_KEY, 1);
    }
    m_CurrTutorialIdx = idx;
    const Content& page = m_Contents[size_t(idx)];
    if (m_Image) m_Image->sprite = page.m_TutorialSprite;
    if (m_DescriptionText) m_DescriptionText->text = Localize(page.m_DescKey);
    if (m_PageText) m_PageText->text = fmt::format("{0} / {1}", idx + 1, count);
}

bool TutorialController::isShown() const {
    return m_TutorialView && m_TutorialView->isShown();
}

} // namespace edgefall
