// The sign-in window over the main screen: a dimmed backdrop that takes every tap, a panel with
// the three fields, the form's message, a note on where things are kept, Cancel and Sign In.
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/SceneBuild.h"
#include "scenes/SignInWindow.h"
#include "ui/Localize.h"
#include "ui/TextField.h"
#include "ui/View.h"

namespace edgefall::scenes {
namespace {

constexpr Color FIELD{28, 26, 42, 255};
constexpr Color CANCEL{88, 84, 112, 255};
constexpr Color WARNING{255, 138, 128, 255};
constexpr Vec2 PANEL_SIZE{640.f, 760.f};
constexpr float PANEL_Y = 560.f; // the panel's centre: high enough for a touch keyboard below
constexpr float FIELD_WIDTH = 560.f;
constexpr float FIELD_HEIGHT = 72.f;

// Here y is the centre of the box and the label sits 56 above it. With y = 0 the label covers -74
// to -38 and the box -36 to 36, a gap of 2. The callers space fields 130 apart, so the next label
// starts 20 below the box. The returned field belongs to the box, and the caller still has to link
// it to its neighbours.
TextField* MakeField(Transform* panel, std::string name, float y, std::string_view labelKey,
                     std::size_t maxLength) {
    Localize(MakeText(name + "Label", panel, {0.f, y - 56.f}, {FIELD_WIDTH, 36.f}, "", 26.f, LABEL_COLOR,
                      gfx::HAlign::Left),
             labelKey);
    GameObject* box = MakeRect(name, panel, {0.f, y}, {FIELD_WIDTH, FIELD_HEIGHT});
    auto* back = box->AddComponent<Image>();
    back->color = FIELD;
    back->cornerRadius = 14.f;
    auto* field = box->AddComponent<TextField>();
    field->m_Text =
        MakeText("Value", &box->transform(), {0.f, 0.f}, {FIELD_WIDTH - 32.f, FIELD_HEIGHT - 12.f}, "", 30.f,
                 TEXT_COLOR, gfx::HAlign::Left);
    field->m_Underline =
        MakeImage("Underline", &field->m_Text->transform(), {0.f, 0.f}, {2.f, 3.f}, "", TEXT_COLOR);
    // The mark lies over the box, so it must not catch the taps meant for the field. It starts
    // disabled because no field is being edited yet.
    field->m_Underline->raycastTarget = false;
    field->m_Underline->SetEnabled(false);
    field->maxLength = maxLength;
    return field;
}

} // namespace

void BuildSignInWindow(MainSceneRefs& refs) {
    // Without a separate window canvas the window goes on the main one.
    Transform* parent = refs.windowCanvas ? refs.windowCanvas : refs.canvas;
    const ModalWindow modal = MakeModalWindow("SignInWindow", parent, PANEL_Y, PANEL_SIZE);
    GameObject* window = modal.window;
    View* view = modal.view;
    Transform* panel = modal.panel;
    const float top = modal.top;

    MakeTitle(panel, {0.f, top + 56.f}, {FIELD_WIDTH, 56.f}, 38.f, TEXT_COLOR, "SIGNIN_TITLE");

    // The controller gets an object of its own outside the window, so hiding the window does not
    // deactivate the controller's object.
    auto* c = GameObject::Create("SignInWindowController")->AddComponent<SignInWindowController>();
    c->m_Window = window;
    c->m_View = view;
    c->m_Address = MakeField(panel, "Address", top + 180.f, "SIGNIN_ADDRESS", 512);
    // The hint is looked up once, while the window is built.
    c->m_Address->placeholder = edgefall::Localize("SIGNIN_ADDRESS_HINT");
    c->m_User = MakeField(panel, "User", top + 310.f, "SIGNIN_USER", 128);
    c->m_Password = MakeField(panel, "Password", top + 440.f, "SIGNIN_PASSWORD", 256);
    c->m_Password->password = true;
    // The links form a ring, so following them from the password leads back to the address. They
    // are separate from the onSubmit listeners below, where the password ends the chain by
    // submitting the form.
    c->m_Address->m_Next = c->m_User;
    c->m_User->m_Next = c->m_Password;
    c->m_Password->m_Next = c->m_Address;

    c->m_Message = MakeText("Message", panel, {0.f, top + 520.f}, {FIELD_WIDTH, 44.f}, "", 24.f, WARNING,
                            gfx::HAlign::Left);
    Text* note = MakeText("Note", panel, {0.f, top + 582.f}, {FIELD_WIDTH, 70.f}, "", 21.f, LABEL_COLOR,
                          gfx::HAlign::Left);
    note->wrap = true;
    Localize(note, "SIGNIN_NOTE");

    // Measured from the panel's centre: 760 * 0.5 - 70 = 310. The buttons are 84 high, so they end
    // at 352, 28 above the panel's lower edge at 380.
    const float buttonsY = PANEL_SIZE.y * 0.5f - 70.f;
    Button* cancel = MakeLabelButton("Cancel", panel, {-142.f, buttonsY}, {256.f, 84.f}, CANCEL,
                                     "SIGNIN_CANCEL", 30.f, 18.f);
    // Built by hand: its label says when it is busy, so it is not a localized text of one key.
    GameObject* okGO = MakeRect("SignIn", panel, {142.f, buttonsY}, {256.f, 84.f});
    auto* okBack = okGO->AddComponent<Image>();
    okBack->color = BUTTON_COLOR;
    okBack->cornerRadius = 18.f;
    c->m_SignInButton = okGO->AddComponent<Button>();
    c->m_SignInButton->targetGraphic = okBack;
    c->m_SignInLabel = MakeText("Label", &okGO->transform(), {0.f, 0.f}, {244.f, 76.f},
                                edgefall::Localize("SIGNIN_OK"), 30.f);
    // Copied once, so refs.loginController has to be filled in before this function runs.
    c->m_Login = refs.loginController;

    // The listeners hold a handle and test it on each call, because a button could still fire
    // after the controller is gone and a raw pointer would then dangle.
    Handle<SignInWindowController> weak = c;
    cancel->onClick.AddListener([weak] {
        if (weak) weak->Close();
    });
    // The button and the password field share this one path, so both go through the checks in
    // Submit.
    auto submit = [weak] {
        if (weak) weak->Submit();
    };
    c->m_SignInButton->onClick.AddListener(submit);
    c->m_Password->onSubmit.AddListener(submit);
    c->m_User->onSubmit.AddListener([weak] {
        if (weak && weak->m_Password) weak->m_Password->Focus();
    });
    c->m_Address->onSubmit.AddListener([weak] {
        if (weak && weak->m_User) weak->m_User->Focus();
    });
    // Hidden until Open is called.
    window->SetActive(false);

    // The main screen's Sign In opens the window in place of signing in at once.
    if (refs.loginButton) {
        // The old listeners go first, or one press would both sign in and open the window. This
        // drops every listener added so far, so the button's earlier wiring must be done before
        // this runs, and one added later would fire alongside Open.
        refs.loginButton->onClick.RemoveAllListeners();
        refs.loginButton->onClick.AddListener([weak] {
            if (weak) weak->Open();
        });
    }
}

} // namespace edgefall::scenes
