#pragma once
// The tutorial screen of the main scene. For now it opens an empty placeholder; the paged book
// comes later. The page that sets "ALREADY_WATCH_TUTORIAL" is the last one, so until pages
// exist the flag is never set here and the tutorial is offered at every start.
#include "engine/Component.h"

namespace edgefall {

class View;

class TutorialController final : public Component {
  public:
    static constexpr const char* PREF_KEY = "ALREADY_WATCH_TUTORIAL";

    View* m_TutorialView = nullptr; // set in the scene
    int m_CurrTutorialIdx = 0;

    // Shows or hides the tutorial screen, at the first page.
    void Show(bool value);
    bool isShown() const;
};

} // namespace edgefall
