#include "scenes/TutorialController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "ui/View.h"

namespace edgefall {

void TutorialController::Show(bool value) {
    Log::Info(value ? "TutorialController::Show(true)" : "TutorialController::Show(false)");
    if (m_TutorialView) m_TutorialView->Show(value);
    m_CurrTutorialIdx = 0;
}

bool TutorialController::isShown() const {
    return m_TutorialView && m_TutorialView->isShown();
}

} // namespace edgefall
