// The tutorial window of "1.Main": a dimmed backdrop over the whole screen that takes every tap
// (the field under it must not be struck or repaired while the player reads), and a panel with the
// page's picture, its description, the page number and the back, start and next buttons.
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/SceneBuild.h"
#include "scenes/TutorialController.h"
#include "ui/View.h"

namespace edgefall::scenes {
namespace {
constexpr Color BACKDROP{6, 6, 12, 200};
constexpr Color PANEL{30, 28, 46, 255};
constexpr Color RIM{90, 84, 130, 255};
constexpr Color PICTURE_BACK{18, 17, 28, 255};
constexpr Color NAV{58, 54, 86, 255};
constexpr Color START{64, 160, 96, 255};
constexpr Vec2 PANEL_SIZE{660.f, 1000.f};
constexpr Vec2 PICTURE_SIZE{600.f, 450.f}; // the pictures are drawn 4:3
constexpr Vec2 NAV_SIZE{190.f, 80.f};

struct Page {
    const char* sprite;
    const char* key;
};
constexpr Page PAGES[] = {
    {"tutorial/page_1", "TUTORIAL_PAGE_1"}, {"tutorial/page_2", "TUTORIAL_PAGE_2"},
    {"tutorial/page_3", "TUTORIAL_PAGE_3"}, {"tutorial/page_4", "TUTORIAL_PAGE_4"},
    {"tutorial/page_5", "TUTORIAL_PAGE_5"},
};
} // namespace

void BuildTutorial(MainSceneRefs& refs) {
    Transform* canvas = refs.windowCanvas ? refs.windowCanvas : refs.canvas;
    GameObject* view = MakeStretched("TutorialView", canvas);
    auto* backdrop = view->AddComponent<Image>();
    backdrop->color = BACKDROP; // takes the taps: nothing reaches the battle while the book is open
    Transform* root = &view->transform();

    // Under the full-screen view, positions are from its centre.
    GameObject* rim = MakeRect("Rim", root, {0.f, 0.f}, {PANEL_SIZE.x + 8.f, PANEL_SIZE.y + 8.f});
    auto* rimImage = rim->AddComponent<Image>();
    rimImage->color = RIM;
    rimImage->cornerRadius = 32.f;
    rimImage->raycastTarget = false;
    GameObject* panel = MakeRect("Panel", root, {0.f, 0.f}, PANEL_SIZE);
    auto* panelBack = panel->AddComponent<Image>();
    panelBack->color = PANEL;
    panelBack->cornerRadius = 28.f;
    Transform* p = &panel->transform();

    const float top = -PANEL_SIZE.y * 0.5f;
    MakeTitle(p, {0.f, top + 52.f}, {PANEL_SIZE.x - 60.f, 60.f}, 40.f, TEXT_COLOR, "TUTORIAL_TITLE");

    const float pictureY = top + 100.f + PICTURE_SIZE.y * 0.5f;
    Image* frame = MakeImage("PictureFrame", p, {0.f, pictureY},
                             {PICTURE_SIZE.x + 12.f, PICTURE_SIZE.y + 12.f}, "", PICTURE_BACK);
    frame->cornerRadius = 16.f;

    auto* controller = GameObject::Create("TutorialController")->AddComponent<TutorialController>();
    controller->m_Image = MakeImage("Picture", p, {0.f, pictureY}, PICTURE_SIZE, "");
    const float descTop = pictureY + PICTURE_SIZE.y * 0.5f + 24.f;
    controller->m_DescriptionText =
        MakeText("Description", p, {0.f, descTop + 80.f}, {PICTURE_SIZE.x, 160.f}, "", 28.f, TEXT_COLOR);
    controller->m_DescriptionText->wrap = true;
    controller->m_PageText =
        MakeText("Page", p, {0.f, descTop + 190.f}, {200.f, 36.f}, "", 24.f, LABEL_COLOR);

    const float navY = PANEL_SIZE.y * 0.5f - 30.f - NAV_SIZE.y * 0.5f;
    const float navX = PANEL_SIZE.x * 0.5f - 30.f - NAV_SIZE.x * 0.5f;
    // Next, then close, then back: a player who takes a window's first button (the autoplay does)
    // reads on to the last page and then starts.
    controller->m_NextButton = MakeLabelButton("Next", p, {navX, navY}, NAV_SIZE, BUTTON_COLOR,
                                               "TUTORIAL_NEXT", 30.f, 20.f, TEXT_COLOR);
    controller->m_CloseButton =
        MakeLabelButton("Close", p, {0.f, navY}, NAV_SIZE, START, "TUTORIAL_CLOSE", 30.f, 20.f, TEXT_COLOR);
    controller->m_PrevButton =
        MakeLabelButton("Prev", p, {-navX, navY}, NAV_SIZE, NAV, "TUTORIAL_PREV", 30.f, 20.f, TEXT_COLOR);
    // Closing is offered once the last page has been reached.
    controller->m_CloseButton->gameObject().SetActive(false);
    for (const Page& page : PAGES)
        controller->m_Contents.push_back({page.sprite, page.key});

    Handle<TutorialController> weak = controller;
    controller->m_PrevButton->onClick.AddListener([weak] {
        if (weak) weak->PrevTutorial();
    });
    controller->m_NextButton->onClick.AddListener([weak] {
        if (weak) weak->NextTutorial();
    });
    controller->m_CloseButton->onClick.AddListener([weak] {
        if (weak) weak->Show(false);
    });

    refs.tutorialView = view->AddComponent<View>();
    controller->m_TutorialView = refs.tutorialView;
    view->SetActive(false);
    refs.tutorialController = controller;
}

} // namespace edgefall::scenes
