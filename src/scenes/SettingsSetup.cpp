// The settings screen: two rows of switches, the language with its notice, the number notation,
// progress while away, the tutorial again, the terms and privacy pages, the save exported and
// imported as text, and the version, in the body of a tab screen.
#include "core/IntegerUtil.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scenes/SceneBuild.h"
#include "scenes/ScreenSetup.h"
#include "scenes/SettingController.h"
#include "scenes/TutorialController.h"
#include "ui/Localize.h"
#include "ui/MultipleToggleSwitch.h"
#include "ui/ToggleSwitch.h"
#include "ui/View.h"

namespace edgefall::scenes {
namespace {
constexpr Color ROW{40, 37, 60, 255};
constexpr Color PILL{62, 58, 92, 255};
constexpr Color LINK{58, 54, 86, 255};
constexpr float MARGIN = 15.f;
constexpr float GAP = 8.f;
// Every row must fit between the title and the tab bar: the screen does not scroll.
constexpr float TOP = 10.f;
// The fixed heights below add up: three switch rows end at 10 + 3 * 66 = 208, where the notation
// starts, the language is at 274, the buttons at 364, the save row at 424, and the version line
// ends at 501. Making a cell taller moves everything beneath it, so check the sum against the
// body's height.
constexpr float CELL_HEIGHT = 58.f;
constexpr Vec2 SWITCH_SIZE{84.f, 42.f};

// A rounded cell with a label on the left; its local origin is the cell's centre.
Transform* MakeCell(Transform* body, std::string name, Vec2 topLeft, Vec2 size, std::string_view labelKey,
                    float labelWidth) {
    // MakeRect takes a centre, so the top left corner is moved by half the size: a cell at y 10
    // and 58 high is centred at y 39. Whatever is placed in the cell afterwards counts from that
    // centre, with the left edge at minus half the width.
    GameObject* cell =
        MakeRect(std::move(name), body, {topLeft.x + size.x * 0.5f, topLeft.y + size.y * 0.5f}, size);
    auto* back = cell->AddComponent<Image>();
    back->color = ROW;
    back->cornerRadius = 18.f;
    // The cell's back takes no taps; in a switch cell the picture alone answers.
    back->raycastTarget = false;
    Transform* t = &cell->transform();
    // The label's box starts 18 in from the cell's left edge; half its own width is added because
    // the position is again a centre.
    Text* label = MakeText("Label", t, {-size.x * 0.5f + 18.f + labelWidth * 0.5f, 0.f},
                           {labelWidth, size.y - 12.f}, "", 26.f, TEXT_COLOR, gfx::HAlign::Left);
    Localize(label, labelKey);
    return t;
}

// A switch at the right end of a cell: the picture is the button.
ToggleSwitch* MakeSwitch(Transform* cell, float cellWidth) {
    // The picture ends 18 in from the right edge, matching the label's 18 on the left: its centre
    // is 18 + 42 from that edge.
    Image* image = MakeImage("Switch", cell, {cellWidth * 0.5f - 18.f - SWITCH_SIZE.x * 0.5f, 0.f},
                             SWITCH_SIZE, "ui/switch_on");
    // The button sits on the picture's own object, so the picture must take the tap.
    image->raycastTarget = true;
    auto* button = image->gameObject().AddComponent<Button>();
    button->targetGraphic = image;
    auto* toggle = image->gameObject().AddComponent<ToggleSwitch>();
    toggle->m_Image = image;
    toggle->m_OnSprite = "ui/switch_on";
    toggle->m_OffSprite = "ui/switch_off";
    // The listener keeps a handle instead of the bare pointer and tests it at each click, so a
    // click after the switch is gone does nothing.
    Handle<ToggleSwitch> weak = toggle;
    button->onClick.AddListener([weak] {
        if (weak) weak->Toggle();
    });
    return toggle;
}

// Each notation's choice shows an amount written in it, so the player sees what it gives.
BigInteger NotationSample(NumberNotation n) {
    // The amounts differ so that the notations can be told apart. 1234567 is 1.23 times ten to the
    // sixth in scientific and engineering alike, while 12345678 is 12.3 times ten to the sixth in
    // engineering, whose exponents go in threes. 12340000 is exactly 1234 times ten thousand, the
    // step the Korean units count in.
    switch (n) {
    case NumberNotation::Engineering:
        return BigInteger(12345678);
    case NumberNotation::Korean:
        return BigInteger(12340000);
    default:
        return BigInteger(1234567);
    }
}

} // namespace

// Builds from top to bottom with a running y, hands the controller the parts it works on, and
// wires each control to a controller method. The screen is hidden last, and the view and the show
// and close functions go out through the refs.
void BuildSettingsScreen(const ScreensSetup& setup, ScreensRefs& out) {
    ScreenFrame frame = MakeScreenFrame(setup.canvas, "SettingsView", "SETTINGS_TITLE");
    Transform* body = frame.body;
    const float width = frame.bodySize.x;
    // Two halves and the gap between them fill the same width as a full row: in a body 700 wide,
    // full is 670, half is 331, and 331 + 8 + 331 is 670 again.
    const float half = (width - 2.f * MARGIN - GAP) * 0.5f;
    const float full = width - 2.f * MARGIN;
    // What is left for the label after 18 at either end of the cell, the switch, and 8 between the
    // two: a half of 331 leaves 203.
    const float labelWidth = half - 36.f - SWITCH_SIZE.x - 8.f;
    const float fullLabelWidth = full - 36.f - SWITCH_SIZE.x - 8.f;

    // The controller gets an object of its own, not one under the frame, so hiding the screen's
    // root does not switch it off.
    auto* controller = GameObject::Create("SettingController")->AddComponent<SettingController>();
    Handle<SettingController> weak = controller;

    // The four switches two by two, then progress while away across the screen.
    struct SwitchInfo {
        // Pointers to members let one loop both fill the controller's field and bind its handler.
        // A new switch needs a row in the table, but its place comes from its index.
        const char* name;
        const char* key;
        ToggleSwitch* SettingController::*member;
        void (SettingController::*handler)(bool);
    };
    // The order is the layout: entries 0 to 3 fill two columns, and entry 4 is drawn across the
    // full width. Moving an entry moves its switch, and one put before the last would take over
    // the wide row.
    const SwitchInfo switches[] = {
        {"Music", "SETTINGS_BGM", &SettingController::m_BGMToggle, &SettingController::ActiveBGM},
        {"Effects", "SETTINGS_SFX", &SettingController::m_SFXToggle, &SettingController::ActiveSFX},
        {"Vibration", "SETTINGS_VIBRATION", &SettingController::m_VibrationToggle,
         &SettingController::ActiveVibration},
        {"LowQuality", "SETTINGS_LOW_QUALITY", &SettingController::m_LowQualityToggle,
         &SettingController::ActiveLowGraphic},
        {"TimeAway", "SETTINGS_TIME_AWAY", &SettingController::m_TimeAwayToggle,
         &SettingController::ActiveTimeAway},
    };
    for (size_t i = 0; i < std::size(switches); ++i) {
        const bool wide = i == 4;
        // The remainder picks the column and the quotient the row: entry 3 is in the right column
        // at y 10 + 66 = 76, entry 4 in the left one at y 142.
        const float x = MARGIN + float(i % 2) * (half + GAP);
        const float y = TOP + float(i / 2) * (CELL_HEIGHT + GAP);
        const float cellWidth = wide ? full : half;
        Transform* cell = MakeCell(body, switches[i].name, {x, y}, {cellWidth, CELL_HEIGHT}, switches[i].key,
                                   wide ? fullLabelWidth : labelWidth);
        ToggleSwitch* toggle = MakeSwitch(cell, cellWidth);
        controller->*switches[i].member = toggle;
        // The handler is copied into the listener, since the table is local and gone when this
        // function returns.
        toggle->m_OnValueChanged.AddListener([weak, handler = switches[i].handler](bool value) {
            if (weak) (weak.get()->*handler)(value);
        });
    }

    // The number notation: one choice per notation, each showing an amount written in it.
    const float notationY = TOP + 3.f * (CELL_HEIGHT + GAP);
    // The label gets 28% of the row; the choices are laid out from the right end.
    Transform* notationCell = MakeCell(body, "Notation", {MARGIN, notationY}, {full, CELL_HEIGHT},
                                       "SETTINGS_NOTATION", full * 0.28f);
    const Vec2 choiceSize{112.f, 44.f};
    const float choiceGap = 8.f;
    const size_t choices = Notation::ALL.size();
    // The left edge of the first choice, found by going back from a point 14 in from the cell's
    // right edge. Four choices would take 4 * 112 + 3 * 8 = 472. One more notation pushes this
    // edge 120 further left, towards the label.
    const float choicesLeft =
        full * 0.5f - 14.f - float(choices) * choiceSize.x - float(choices - 1) * choiceGap;
    for (size_t i = 0; i < choices; ++i) {
        const NumberNotation n = Notation::ALL[i];
        const float x = choicesLeft + choiceSize.x * 0.5f + float(i) * (choiceSize.x + choiceGap);
        GameObject* choice =
            MakeRect("Notation_" + std::string(Notation::Name(n)), notationCell, {x, 0.f}, choiceSize);
        auto* back = choice->AddComponent<Image>();
        // All the backs start in the same colour; nothing here marks the chosen one.
        back->color = LINK;
        back->cornerRadius = 14.f;
        auto* button = choice->AddComponent<Button>();
        button->targetGraphic = back;
        // The sample is written in the choice's own notation, not the one in force, so it need not
        // be redone when the player picks another.
        MakeText("Sample", &choice->transform(), {0.f, 0.f}, {choiceSize.x - 10.f, choiceSize.y - 6.f},
                 IntegerUtil::ConvertToAbbreviation(NotationSample(n), n), 22.f, TEXT_COLOR);
        button->onClick.AddListener([weak, n] {
            if (weak) weak->ActiveNotation(n);
        });
        // Stored under the notation's index in Notation::ALL. The controller's array has the same
        // length as ALL, so the index stays in range.
        controller->m_NotationChoices[i] = back;
    }

    // The language, stepped through by a tap on its pill, and when the choice takes effect.
    const float languageY = notationY + CELL_HEIGHT + GAP;
    Transform* languageCell = MakeCell(body, "Language", {MARGIN, languageY}, {full, CELL_HEIGHT},
                                       "SETTINGS_LANGUAGE", full * 0.4f);
    const Vec2 pillSize{220.f, 46.f};
    GameObject* pill =
        MakeRect("Switch", languageCell, {full * 0.5f - 14.f - pillSize.x * 0.5f, 0.f}, pillSize);
    auto* pillBack = pill->AddComponent<Image>();
    pillBack->color = PILL;
    // Half the height as radius makes the ends full half circles.
    pillBack->cornerRadius = pillSize.y * 0.5f;
    auto* pillButton = pill->AddComponent<Button>();
    pillButton->targetGraphic = pillBack;
    auto* language = pill->AddComponent<MultipleToggleSwitch>();
    language->m_Text = MakeText("Title", &pill->transform(), {0.f, 0.f},
                                {pillSize.x - 24.f, pillSize.y - 8.f}, "", 26.f, TEXT_COLOR);
    language->m_Text->bold = true;
    // Each language is named in its own tongue, whatever the game's language is now.
    auto title = [](const char* key, const char* fallback) {
        std::string text = edgefall::Localize(key);
        // A key without a text falls back to the name given here, so the pill does not show a
        // blank.
        return text.empty() ? std::string(fallback) : text;
    };
    language->m_Contents = {{"", title("SETTINGS_LANGUAGE_ENGLISH", "English")},
                            {"", title("SETTINGS_LANGUAGE_KOREAN", "한국어")}};
    Handle<MultipleToggleSwitch> weakLanguage = language;
    // The tap only steps the switch; the controller hears of it through the switch's own change
    // event, bound below.
    pillButton->onClick.AddListener([weakLanguage] {
        if (weakLanguage) weakLanguage->ToggleValue();
    });
    language->m_OnValueChanged.AddListener([weak](int32_t value) {
        if (weak) weak->ActiveLanguage(value);
    });
    controller->m_LanguageToggle = language;
    const float noticeHeight = 26.f;
    // The notice lies in the body, 2 below the language cell and not inside it. The buttons start
    // 6 after cell and notice height together, which leaves 4 under the notice.
    Text* notice =
        MakeText("LanguageNotice", body, {width * 0.5f, languageY + CELL_HEIGHT + 2.f + noticeHeight * 0.5f},
                 {full, noticeHeight}, "", 20.f, LABEL_COLOR);
    Localize(notice, "SETTINGS_LANGUAGE_NOTICE");

    // How to play and the two pages in one row.
    const float buttonsY = languageY + CELL_HEIGHT + noticeHeight + 6.f;
    const float buttonHeight = 52.f;
    // Two gaps are taken off before dividing: a full width of 670 gives thirds of 218, centred at
    // 124, 350 and 576, and the last one ends at 685, level with the rows above.
    const float third = (full - 2.f * GAP) / 3.f;
    auto thirdX = [&](int i) { return MARGIN + third * 0.5f + float(i) * (third + GAP); };
    Button* tutorial =
        MakeLabelButton("HowToPlay", body, {thirdX(0), buttonsY + buttonHeight * 0.5f}, {third, buttonHeight},
                        BUTTON_COLOR, "SETTINGS_TUTORIAL", 22.f, 16.f, TEXT_COLOR);
    // The button is laid out either way, so the row keeps its shape; without a tutorial controller
    // it gets no listener.
    if (setup.tutorialController) {
        Handle<TutorialController> t = setup.tutorialController;
        tutorial->onClick.AddListener([t] {
            if (t) t->Show(true);
        });
    }
    Button* terms = MakeLabelButton("TermsOfService", body, {thirdX(1), buttonsY + buttonHeight * 0.5f},
                                    {third, buttonHeight}, LINK, "SETTINGS_TERMS", 22.f, 16.f, TEXT_COLOR);
    Button* privacy =
        MakeLabelButton("PrivacyPolicy", body, {thirdX(2), buttonsY + buttonHeight * 0.5f},
                        {third, buttonHeight}, LINK, "SETTINGS_PRIVACY", 22.f, 16.f, TEXT_COLOR);
    terms->onClick.AddListener([weak] {
        if (weak) weak->ShowTermOfService();
    });
    privacy->onClick.AddListener([weak] {
        if (weak) weak->ShowPrivacyPolicy();
    });
    // Both addresses are looked up once, while the screen is built, and kept on the controller for
    // the two buttons above.
    controller->termOfServiceURL = SettingController::DocumentURL("terms");
    controller->privacyPolicyURL = SettingController::DocumentURL("privacy");

    // The save carried by hand: a line of text through the clipboard.
    const float saveY = buttonsY + buttonHeight + GAP;
    const float saveHeight = 48.f;
    // The two save buttons use the halves of the switch rows, so their edges line up with those
    // columns.
    Button* exportSave =
        MakeLabelButton("ExportSave", body, {MARGIN + half * 0.5f, saveY + saveHeight * 0.5f},
                        {half, saveHeight}, LINK, "SETTINGS_EXPORT_SAVE", 22.f, 16.f, TEXT_COLOR);
    Button* importSave =
        MakeLabelButton("ImportSave", body, {MARGIN + half + GAP + half * 0.5f, saveY + saveHeight * 0.5f},
                        {half, saveHeight}, LINK, "SETTINGS_IMPORT_SAVE", 22.f, 16.f, TEXT_COLOR);
    exportSave->onClick.AddListener([weak] {
        if (weak) weak->ExportSave();
    });
    importSave->onClick.AddListener([weak] {
        if (weak) weak->ImportSave();
    });

    // The line is 26 high and centred 16 below the save row, so 3 is left between them.
    controller->m_Version = MakeText("Version", body, {width * 0.5f, saveY + saveHeight + 16.f}, {full, 26.f},
                                     "", 20.f, LABEL_COLOR);

    // Asks before an imported save replaces the game: a backdrop over the screen takes every tap.
    GameObject* ask = MakeRect("ImportWindow", body, {width * 0.5f, frame.bodySize.y * 0.5f}, frame.bodySize);
    // Unlike the cells' backs, this one does not turn its raycast target off. It has the body's
    // size and centre, so it dims the whole body.
    ask->AddComponent<Image>()->color = Color{0, 0, 0, 170};
    // Positions in the panel count from its centre, with y growing downwards: the title spans -120
    // to -70, the summary -60 to 0 and the answers 48 to 112, inside edges at -150 and 150.
    const Vec2 panelSize{full - 60.f, 300.f};
    GameObject* panel = MakeRect("Panel", &ask->transform(), {0.f, 0.f}, panelSize);
    auto* panelBack = panel->AddComponent<Image>();
    panelBack->color = PILL;
    panelBack->cornerRadius = 24.f;
    Transform* p = &panel->transform();
    Text* askTitle = MakeText("Title", p, {0.f, -95.f}, {panelSize.x - 40.f, 50.f}, "", 32.f, TEXT_COLOR);
    askTitle->bold = true;
    Localize(askTitle, "SETTINGS_IMPORT_TITLE");
    // Left empty here; the controller gets the pointer because the text depends on the save being
    // imported.
    controller->m_ImportSummary =
        MakeText("Summary", p, {0.f, -30.f}, {panelSize.x - 40.f, 60.f}, "", 26.f, LABEL_COLOR);
    // 60 covers 20 at either side and 20 between the answers: a panel 610 wide gives 275 each,
    // cancel from -285 to -10 and confirm from 10 to 285.
    const float answerWidth = (panelSize.x - 60.f) * 0.5f;
    Button* cancel = MakeLabelButton("Cancel", p, {-answerWidth * 0.5f - 10.f, 80.f}, {answerWidth, 64.f},
                                     LINK, "SETTINGS_IMPORT_CANCEL", 26.f, 18.f, TEXT_COLOR);
    Button* confirm = MakeLabelButton("Confirm", p, {answerWidth * 0.5f + 10.f, 80.f}, {answerWidth, 64.f},
                                      BUTTON_COLOR, "SETTINGS_IMPORT_CONFIRM", 26.f, 18.f, TEXT_COLOR);
    cancel->onClick.AddListener([weak] {
        if (weak) weak->CancelImport();
    });
    confirm->onClick.AddListener([weak] {
        if (weak) weak->ConfirmImport();
    });
    // Hidden on its own account, not just with the screen, so that opening the settings does not
    // bring the question up.
    ask->SetActive(false);
    controller->m_ImportWindow = ask;

    auto* view = frame.root->AddComponent<View>();
    view->m_View = frame.root;
    frame.root->SetActive(false);
    controller->m_View = view;

    out.settingsView = view;
    // The caller gets a function and need not know the controller; it goes through ShowView, and
    // does nothing once the controller is gone.
    out.settingsShow = [weak](bool value) {
        if (weak) weak->ShowView(value);
    };
    out.settingsClose = frame.close;
    out.settingController = controller;
}

} // namespace edgefall::scenes
