#pragma once
// The tutorial: a paged picture book with a description under each picture, back and next buttons,
// and a close button from the last page on. Reaching the last page, not closing the book, marks the
// tutorial as seen ("ALREADY_WATCH_TUTORIAL"); until then the main scene opens it at every start.
#include "engine/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace edgefall {

class Button;
class Image;
class Text;
class View;

class TutorialController final : public Component {
  public:
    static constexpr const char* PREF_KEY = "ALREADY_WATCH_TUTORIAL";

    struct Content {
        std::string m_TutorialSprite;
        std::string m_DescKey;
    };

    // Set in the scene.
    View* m_TutorialView = nullptr;
    Image* m_Image = nullptr;
    Text* m_DescriptionText = nullptr;
    Text* m_PageText = nullptr;
    Button* m_PrevButton = nullptr;
    Button* m_NextButton = nullptr;
    Button* m_CloseButton = nullptr;
    std::vector<Content> m_Contents;

    int32_t m_CurrTutorialIdx = 0;

    // Shows or hides the tutorial screen, at the first page.
    void Show(bool value);
    void NextTutorial();
    void PrevTutorial();
    void ChangeToTutorial(int32_t idx);
    bool isShown() const;
};

} // namespace edgefall
