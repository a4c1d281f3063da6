// The choosing window over the main screen: a dimmed backdrop that takes every tap, a panel with
// the question, this computer's game beside the cloud copy, and one button under each.
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scenes/CloudChoiceWindow.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/SceneBuild.h"
#include "ui/Localize.h"
#include "ui/View.h"

namespace edgefall::scenes {
namespace {

constexpr Color CARD{28, 26, 42, 255};
constexpr Color CLOUD_BUTTON{88, 84, 112, 255};
// The title, cards and buttons are laid out by hand inside this size, so changing it means
// checking their offsets too.
constexpr Vec2 PANEL_SIZE{660.f, 720.f};
constexpr float PANEL_Y = 820.f;
constexpr Vec2 CARD_SIZE{304.f, 300.f};

// Returns the empty summary text, which the window's controller fills each time it shows the two
// games.
Text* MakeCard(Transform* panel, std::string name, float x, float y, std::string_view titleKey) {
    GameObject* card = MakeRect(name, panel, {x, y}, CARD_SIZE);
    auto* back = card->AddComponent<Image>();
    back->color = CARD;
    back->cornerRadius = 16.f;
    MakeTitle(&card->transform(), {0.f, -CARD_SIZE.y * 0.5f + 36.f}, {CARD_SIZE.x - 24.f, 44.f}, 28.f,
              TEXT_COLOR, titleKey);
    // From the card's centre the title covers -136 to -92 and the summary -70 to 130, which leaves
    // 20 pixels at the bottom of a 300 tall card.
    Text* body = MakeText("Summary", &card->transform(), {0.f, 30.f}, {CARD_SIZE.x - 32.f, 200.f}, "", 23.f,
                          TEXT_COLOR, gfx::HAlign::Left);
    body->wrap = true;
    return body;
}

} // namespace

void BuildCloudChoiceWindow(MainSceneRefs& refs) {
    // Falls back to the main canvas when there is no separate one for windows.
    Transform* parent = refs.windowCanvas ? refs.windowCanvas : refs.canvas;
    const ModalWindow modal = MakeModalWindow("CloudChoiceWindow", parent, PANEL_Y, PANEL_SIZE);
    GameObject* window = modal.window;
    View* view = modal.view;
    Transform* panel = modal.panel;
    const float top = modal.top;

    MakeTitle(panel, {0.f, top + 56.f}, {PANEL_SIZE.x - 60.f, 56.f}, 36.f, TEXT_COLOR, "CLOUD_CHOICE_TITLE");
    Text* note =
        MakeText("Note", panel, {0.f, top + 138.f}, {PANEL_SIZE.x - 60.f, 100.f}, "", 23.f, LABEL_COLOR);
    note->wrap = true;
    Localize(note, "CLOUD_CHOICE_NOTE");

    // The controller lives on an object of its own, so hiding the window does not switch the
    // controller off with it.
    auto* c = GameObject::Create("CloudChoiceWindowController")->AddComponent<CloudChoiceWindowController>();
    c->m_Window = window;
    c->m_View = view;
    // The cards' top edge is 214 below the panel's, 26 under the note, which ends at 188. Half a
    // card is added because positions are centres.
    const float cardsY = top + 214.f + CARD_SIZE.y * 0.5f;
    c->m_Local = MakeCard(panel, "Local", -159.f, cardsY, "CLOUD_CHOICE_LOCAL");
    c->m_Cloud = MakeCard(panel, "Cloud", 159.f, cardsY, "CLOUD_CHOICE_CLOUD");
    // At 720 tall this is 280: buttons 96 high cover 232 to 328 and stop 32 above the panel's
    // edge.
    const float buttonsY = PANEL_SIZE.y * 0.5f - 80.f;
    c->m_KeepLocal = MakeLabelButton("KeepLocal", panel, {-160.f, buttonsY}, {290.f, 96.f}, BUTTON_COLOR,
                                     "CLOUD_CHOICE_KEEP_LOCAL", 26.f, 18.f);
    c->m_KeepCloud = MakeLabelButton("KeepCloud", panel, {160.f, buttonsY}, {290.f, 96.f}, CLOUD_BUTTON,
                                     "CLOUD_CHOICE_KEEP_CLOUD", 26.f, 18.f);
    // The listeners hold a weak handle, so a click that comes after the controller is gone does
    // nothing.
    Handle<CloudChoiceWindowController> weak = c;
    c->m_KeepLocal->onClick.AddListener([weak] {
        if (weak) weak->Choose(false);
    });
    c->m_KeepCloud->onClick.AddListener([weak] {
        if (weak) weak->Choose(true);
    });
    // Hidden until the controller's Show turns it on.
    window->SetActive(false);
}

} // namespace edgefall::scenes
