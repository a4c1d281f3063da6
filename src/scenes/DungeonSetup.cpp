// The dungeon tab of "1.Main" and the max-damage dungeon's views: the tab's three entries (the
// max-damage one with its ticket button and level block), the running total over the field
// during a run, and the result window over everything.
#include "dungeon/DungeonController.h"
#include "dungeon/DungeonTabCell.h"
#include "dungeon/DungeonTabCellBossRaid.h"
#include "dungeon/DungeonTabView.h"
#include "dungeon/DungeonTicketButton.h"
#include "dungeon/MaxDamageDungeonController.h"
#include "dungeon/MaxDamageDungeonResultView.h"
#include "dungeon/MaxDamageDungeonView.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/SceneBuild.h"
#include "scenes/ScreenSetup.h"
#include "stage/StageController.h"
#include "ui/Localize.h"
#include "ui/TimeText.h"

#include <string>

namespace edgefall::scenes {
namespace {
// These colours belong to the dungeon tab and its views alone. BLOCK and DIM are see-through on
// purpose: at alpha 215 of 255 a locked entry still shows faintly, about 16 percent, and at 150
// the dimmed scene behind the result window keeps about 41 percent.
constexpr Color CELL{40, 37, 60, 255};
constexpr Color ENTER{70, 112, 200, 255};
constexpr Color BLOCK{12, 11, 20, 215};
constexpr Color PANEL{34, 31, 50, 245};
constexpr Color DIM{0, 0, 0, 150};
constexpr Color ADS{200, 150, 50, 255};
constexpr Color GOLD_TEXT{255, 216, 110, 255};
constexpr Color RECORD{255, 120, 90, 255};
constexpr Vec2 CELL_SIZE{ROW_WIDTH, 162.f};
constexpr float CELL_GAP = 10.f;
constexpr Vec2 ENTER_SIZE{190.f, 130.f};

// What MakeCell hands back for further wiring: extra children go under the object, the cell goes
// into the tab's list, and the description goes to the controller. The pointers own nothing and
// serve only while the screen is being built.
struct Cell {
    GameObject* go = nullptr;
    DungeonTabCell* cell = nullptr;
    Text* desc = nullptr;
};

// Builds one entry of the list. C must be DungeonTabCell or derive from it, since the new
// component is kept and filled through a DungeonTabCell pointer. Title and description start
// empty; the cell receives both the keys and the Text objects they belong to.
template <class C>
Cell MakeCell(Transform* body, const char* name, int row, const char* icon, const char* titleKey,
              const char* descKey, float textWidth) {
    Cell out;
    // Centre of the row, with y growing downwards and one gap above each entry. A row takes 162 +
    // 10 = 172, so rows 0, 1 and 2 are centred at 91, 263 and 435.
    const float y = CELL_GAP + (CELL_SIZE.y + CELL_GAP) * float(row) + CELL_SIZE.y * 0.5f;
    out.go = MakeRect(name, body, {float(gfx::CANVAS_WIDTH) * 0.5f, y}, CELL_SIZE);
    auto* back = out.go->AddComponent<Image>();
    back->color = CELL;
    back->cornerRadius = 20.f;
    Transform* t = &out.go->transform();
    MakeImage("Icon", t, {-ROW_WIDTH * 0.5f + 70.f, 0.f}, {104.f, 104.f}, icon);
    // Left edge of both texts. The icon covers 18 to 122 from the cell's left edge, so text
    // starting at 140 stays clear of it. Positions are centres, which is why half the text width
    // is added below.
    const float left = -ROW_WIDTH * 0.5f + 140.f;
    Text* title = MakeText("Title", t, {left + textWidth * 0.5f, -44.f}, {textWidth, 40.f}, "", 30.f,
                           TEXT_COLOR, gfx::HAlign::Left);
    title->bold = true;
    out.desc = MakeText("Description", t, {left + textWidth * 0.5f, 22.f}, {textWidth, 84.f}, "", 21.f,
                        LABEL_COLOR, gfx::HAlign::Left);
    // The box is 84 high, from -20 to 64, right under the title, which ends at -24. Wrapping from
    // the top keeps a one-line description close to the title instead of floating in the middle of
    // the box.
    out.desc->wrap = true;
    out.desc->vAlign = gfx::VAlign::Top;
    out.cell = out.go->AddComponent<C>();
    out.cell->m_TitleKey = titleKey;
    out.cell->m_DescKey = descKey;
    out.cell->m_TitleText = title;
    out.cell->m_DescText = out.desc;
    return out;
}

// The entry's button: tickets held over the countdown, "Enter" under them.
DungeonTicketButton* MakeTicketButton(Transform* cell) {
    // Half the button's width plus 16 is taken off the cell's right edge, so the button ends 16
    // short of it whatever ROW_WIDTH is.
    GameObject* go =
        MakeRect("TicketButton", cell, {ROW_WIDTH * 0.5f - ENTER_SIZE.x * 0.5f - 16.f, 0.f}, ENTER_SIZE);
    auto* back = go->AddComponent<Image>();
    back->cornerRadius = 18.f;
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = back;
    // The colour is set as the button's normal state, not on the image, because the disabled grey
    // has to replace it on the same graphic.
    button->colors.normal = ENTER;
    button->colors.disabled = {66, 63, 86, 255};
    Transform* t = &go->transform();
    auto* ticket = go->AddComponent<DungeonTicketButton>();
    ticket->m_TimerId = "MAX_DAMAGE_TICKET";
    ticket->m_TicketRegenInterval = DungeonTicketButton::DEFAULT_REGEN_INTERVAL;
    ticket->m_Button = button;
    ticket->m_Icon = MakeImage("Icon", t, {-50.f, -36.f}, {46.f, 46.f}, "ui/ticket");
    // "5 / 5" is only the text the label starts with; the real count has to be written through
    // m_TicketText.
    ticket->m_TicketText = MakeText("Tickets", t, {22.f, -36.f}, {110.f, 40.f}, "5 / 5", 28.f, TEXT_COLOR);
    ticket->m_TicketText->bold = true;
    ticket->m_Title = MakeText("Title", t, {0.f, 12.f}, {ENTER_SIZE.x - 12.f, 38.f}, "", 30.f, TEXT_COLOR);
    ticket->m_Title->bold = true;
    Localize(ticket->m_Title, "DUNGEON_ENTER");
    Text* time = MakeText("TimeText", t, {0.f, 48.f}, {ENTER_SIZE.x - 12.f, 28.f}, "", 20.f, GOLD_TEXT);
    // The countdown component sits on the same object as the Text it writes to, so switching that
    // one object hides both. It starts hidden, and m_TimeText still refers to it.
    ticket->m_TimeText = time->gameObject().AddComponent<TimeText>();
    ticket->m_TimeText->m_Text = time;
    time->gameObject().SetActive(false);
    return ticket;
}

// A caption that is tied to a localisation key and has no value of its own. The Text is returned
// for styling, such as bold or an outline.
Text* Label(Transform* parent, const char* name, Vec2 at, Vec2 size, float fontSize, const char* key,
            Color color = TEXT_COLOR) {
    Text* t = MakeText(name, parent, at, size, "", fontSize, color);
    Localize(t, key);
    return t;
}

// The running total during a run, low on the field: the dummy and its numbers fill the top.
MaxDamageDungeonView* BuildDungeonView(Transform* canvas) {
    GameObject* root = MakeRect("MaxDamageDungeonView", canvas,
                                {float(gfx::CANVAS_WIDTH) * 0.5f, FIELD_BOTTOM - 150.f}, {600.f, 110.f});
    Transform* t = &root->transform();
    auto* view = root->AddComponent<MaxDamageDungeonView>();
    // The view's own object is also the root it shows and hides, so everything below, captions
    // included, appears and disappears together. It is switched off only after all parts are
    // wired.
    view->m_Root = root;
    Text* caption =
        Label(t, "AccumTitle", {0.f, -40.f}, {400.f, 28.f}, 22.f, "DUNGEON_ACCUM_DAMAGE", GOLD_TEXT);
    caption->outlineWidth = 2.f;
    view->m_AccumText = MakeText("Accum", t, {0.f, 2.f}, {600.f, 56.f}, "0", 48.f, TEXT_COLOR);
    view->m_AccumText->bold = true;
    view->m_AccumText->outlineWidth = 3.f;
    // Caption and value meet near the middle: the right-aligned caption ends at -84 + 80 = -4 and
    // the left-aligned number starts at 156 - 150 = 6. The gap stays 10 however long either text
    // is.
    view->m_PrevRecordTitleText = MakeText("PrevRecordTitle", t, {-84.f, 48.f}, {160.f, 26.f}, "", 22.f,
                                           LABEL_COLOR, gfx::HAlign::Right);
    Localize(view->m_PrevRecordTitleText, "DUNGEON_PREV_RECORD");
    view->m_PrevRecordTitleText->outlineWidth = 2.f;
    view->m_PrevRecordText =
        MakeText("PrevRecord", t, {156.f, 48.f}, {300.f, 26.f}, "0", 24.f, TEXT_COLOR, gfx::HAlign::Left);
    view->m_PrevRecordText->outlineWidth = 2.f;
    root->SetActive(false);
    return view;
}

// A value under its caption, popped in as one part.
Transform* MakeArea(Transform* panel, const char* name, float y, const char* key, Text*& value, Color color) {
    // Two results: the returned transform is the whole area, caption and number together, while
    // the number's Text comes back through the reference so the view can write to it.
    GameObject* area = MakeRect(name, panel, {0.f, y}, {480.f, 70.f});
    Label(&area->transform(), "Caption", {0.f, -18.f}, {480.f, 28.f}, 22.f, key, LABEL_COLOR);
    value = MakeText("Value", &area->transform(), {0.f, 16.f}, {480.f, 40.f}, "0", 34.f, color);
    value->bold = true;
    return &area->transform();
}

// Like MakeArea, but with an icon in place of the caption. The icon ends at -110, exactly where
// the left-aligned amount begins, so the amount grows away from it.
Transform* MakeReward(Transform* panel, const char* name, float y, const char* icon, Text*& value) {
    GameObject* area = MakeRect(name, panel, {0.f, y}, {360.f, 44.f});
    MakeImage("Icon", &area->transform(), {-130.f, 0.f}, {40.f, 40.f}, icon);
    value = MakeText("Value", &area->transform(), {30.f, 0.f}, {280.f, 40.f}, "", 28.f, TEXT_COLOR,
                     gfx::HAlign::Left);
    return &area->transform();
}

MaxDamageDungeonResultView* BuildResultView(Transform* windows) {
    GameObject* root = MakeStretched("MaxDamageDungeonResultView", windows);
    root->AddComponent<Image>()->color = DIM; // swallows taps on what lies beneath
    GameObject* panel = MakeRect("Panel", &root->transform(), {0.f, 0.f}, {580.f, 720.f});
    auto* back = panel->AddComponent<Image>();
    back->color = PANEL;
    back->cornerRadius = 28.f;
    Transform* p = &panel->transform();
    auto* view = root->AddComponent<MaxDamageDungeonResultView>();
    // The view's root includes the dim layer, not just the panel, so hiding the window also stops
    // it from catching taps.
    view->m_View = root;
    view->m_Icon = &MakeImage("Icon", p, {0.f, -278.f}, {120.f, 120.f}, "ui/trophy")->transform();
    Text* title = Label(p, "Title", {0.f, -190.f}, {500.f, 50.f}, 38.f, "DUNGEON_RESULT_TITLE");
    title->bold = true;
    view->m_Title = &title->transform();
    view->m_CurrMaxDamageArea =
        MakeArea(p, "CurrMaxDamage", -112.f, "DUNGEON_RESULT_CURRENT", view->m_MaxDamageText, TEXT_COLOR);
    view->m_PrevMaxDamageArea =
        MakeArea(p, "PrevMaxDamage", -32.f, "DUNGEON_RESULT_PREV", view->m_PrevMaxDamageText, LABEL_COLOR);
    // The badge sits on the panel itself and not inside the current-damage area, so the view can
    // handle it apart from that area. Its label is a child of the badge and therefore turns with
    // it by the 12 degrees set below.
    Image* badge = MakeImage("NewRecord", p, {170.f, -150.f}, {170.f, 48.f}, "", RECORD);
    badge->cornerRadius = 24.f;
    Text* badgeText =
        Label(&badge->transform(), "Label", {0.f, 0.f}, {164.f, 40.f}, 22.f, "DUNGEON_NEW_RECORD");
    badgeText->bold = true;
    badge->transform().SetLocalRotationZ(12.f);
    view->m_NewRecord = &badge->transform();
    view->m_RewardGold = MakeReward(p, "RewardGold", 60.f, "ui/coin", view->m_RewardGoldText);
    view->m_RewardRuby = MakeReward(p, "RewardRuby", 112.f, "ui/ruby", view->m_RewardRubyText);
    // The two buttons are 240 wide at -135 and 135, so they cover -255 to -15 and 15 to 255: a gap
    // of 30 between them and 35 left to each side of the 580 wide panel.
    view->m_ConfirmButton = MakeLabelButton("Confirm", p, {-135.f, 260.f}, {240.f, 80.f}, BUTTON_COLOR,
                                            "DUNGEON_CONFIRM", 28.f, 18.f);
    view->m_ConfirmAdsButton = MakeLabelButton("ConfirmAds", p, {135.f, 260.f}, {240.f, 80.f}, ADS,
                                               "DUNGEON_CONFIRM_ADS", 28.f, 18.f);
    root->SetActive(false);
    return view;
}
} // namespace

// Builds the tab first, then the run's views, then the controllers that tie them together, and
// last the button listeners and the hooks in out. setup.canvas is needed; the main and window
// canvases fall back to it when null, and the stage controller may be null for the leave button.
void BuildDungeonScreen(const ScreensSetup& setup, ScreensRefs& out) {
    ScreenFrame frame = MakeScreenFrame(setup.canvas, "DungeonView", "DUNGEON_TITLE");
    // Leaves room for the ticket button. The text ends 226 before the cell's right edge and the
    // button begins 206 before it, so 20 stay free. A change to ENTER_SIZE moves both.
    const float textWidth = ROW_WIDTH - 140.f - ENTER_SIZE.x - 36.f;
    Cell maxDamage =
        MakeCell<DungeonTabCell>(frame.body, "MaxDamageCell", 0, "ui/trophy", "DUNGEON_MAX_DAMAGE_TITLE",
                                 "DUHGEON_MAX_DAMAGE_DESC", textWidth);
    DungeonTicketButton* ticket = MakeTicketButton(&maxDamage.go->transform());
    // Covers the whole entry below the level that opens it; it takes the taps as well.
    GameObject* block = MakeRect("LevelBlock", &maxDamage.go->transform(), {0.f, 0.f}, CELL_SIZE);
    // The block is added after the ticket button, as the entry's last child, and repeats the
    // cell's size and corner radius so that no edge shows around it.
    auto* blockBack = block->AddComponent<Image>();
    blockBack->color = BLOCK;
    blockBack->cornerRadius = 20.f;
    MakeImage("Lock", &block->transform(), {-200.f, 0.f}, {56.f, 56.f}, "ui/lock");
    // The text is fetched as a string here, because the level must be filled in before the label
    // is made. The number comes from the controller's own constant, so text and rule cannot drift
    // apart.
    std::string blockText = edgefall::Localize("DUNGEON_LEVEL_BLOCK");
    FillFormat(blockText, std::to_string(DungeonController::MIN_PLAYER_LEVEL));
    Text* blockLabel =
        MakeText("Label", &block->transform(), {30.f, 0.f}, {380.f, 44.f}, blockText, 30.f, TEXT_COLOR);
    blockLabel->bold = true;
    block->SetActive(false);

    // Entries without a button let their text run to 20 before the right edge.
    const float plainWidth = ROW_WIDTH - 160.f;
    Cell bossRaid =
        MakeCell<DungeonTabCellBossRaid>(frame.body, "BossRaidCell", 1, "ui/tab_dungeon",
                                         "DUNGEON_BOSS_RAID_TITLE", "DUNGEON_BOSS_RAID_DESC", plainWidth);
    // The boss raid keeps what the scene wrote; its description hook fills the rest on opening.
    bossRaid.cell->m_TitleText->text = edgefall::Localize("DUNGEON_BOSS_RAID_TITLE");
    Cell axeBattle =
        MakeCell<DungeonTabCell>(frame.body, "AxeBattleCell", 2, "ui/forge_spawn_axe",
                                 "DUNGEON_AXE_BATTLE_TITLE", "DUNGEON_AXE_BATTLE_DESC", plainWidth);
    Localize(axeBattle.desc, "DUNGEON_AXE_BATTLE_DESC");

    auto* view = frame.root->AddComponent<DungeonTabView>();
    view->m_View = frame.root;
    // The list has the same order as the rows on screen, 0 to 2.
    view->m_ListView = {maxDamage.cell, bossRaid.cell, axeBattle.cell};
    frame.root->SetActive(false);

    // The run's own views: the total over the field, the result over everything.
    MaxDamageDungeonView* dungeonView = BuildDungeonView(setup.mainCanvas ? setup.mainCanvas : setup.canvas);
    MaxDamageDungeonResultView* result =
        BuildResultView(setup.windowCanvas ? setup.windowCanvas : setup.canvas);

    // Both controllers get objects of their own instead of living under the tab's root, which has
    // just been switched off and is hidden whenever the tab is closed.
    auto* maxDamageController =
        GameObject::Create("MaxDamageDungeonController")->AddComponent<MaxDamageDungeonController>();
    maxDamageController->m_DungeonView = dungeonView;
    maxDamageController->m_ResultView = result;
    maxDamageController->m_StageController = setup.stageController;
    maxDamageController->m_EnemyController = setup.enemyController;

    auto* controller = GameObject::Create("DungeonController")->AddComponent<DungeonController>();
    controller->m_StageController = setup.stageController;
    controller->m_MaxDamageDungeonController = maxDamageController;
    controller->m_View = view;
    controller->m_MaxDamageDungeonBlock = block;
    controller->m_MaxDamageDescription = maxDamage.desc;
    controller->m_ButtonMaxDamage = ticket;
    // Button and controller refer to each other. The button sits inside the tab and is hidden with
    // it, so its timer is hosted by the controller, which is not.
    ticket->m_TimerHost = controller;
    controller->m_BossRaidDescription = bossRaid.desc;
    controller->m_AxeBattleDescription = axeBattle.desc;
    // During a run the tab screens stay shut and the bar is put away: nothing of the field's
    // economy opens over the dungeon, and the way back is the leave button or the result.
    controller->m_OnInDungeon = [handle = Handle<MainScreens>()](bool inDungeon) mutable {
        // The screens are looked up on the first call, not while the scene is being built, and the
        // handle is kept between calls. Inactive objects must be included, since this very
        // callback switches the screens off on entering and has to reach them again on leaving.
        if (!handle) handle = FindObjectOfType<MainScreens>(true);
        MainScreens* screens = handle.get();
        if (!screens) return;
        // Entering closes the open tab before the bar is put away; leaving only brings the bar
        // back and opens no tab.
        if (inDungeon) screens->Open(-1);
        screens->gameObject().SetActive(!inDungeon);
    };

    // The listeners capture handles, not raw pointers, and test them on each click, so a click
    // after a controller is gone does nothing.
    Handle<DungeonController> dc = controller;
    Handle<MaxDamageDungeonController> mdc = maxDamageController;
    ticket->m_Button->onClick.AddListener([dc] {
        if (dc) dc->EnterMaxDamageDungeon();
    });
    // Wired only when the stage controller, its leave button object and a Button on that object
    // all exist; otherwise the result window is the only way out wired here.
    if (setup.stageController && setup.stageController->m_GiveUpDungeonButton)
        if (auto* leave = setup.stageController->m_GiveUpDungeonButton->GetComponent<Button>())
            leave->onClick.AddListener([dc, mdc] {
                if (mdc) mdc->GiveUp();
                if (dc) dc->ExitDungeon();
            });
    // Rewards are received before the dungeon is left. The two confirm buttons differ only in the
    // flag: false here, true for the one with the ad.
    result->m_ConfirmButton->onClick.AddListener([dc, mdc] {
        if (mdc) mdc->ReceiveRewards(false);
        if (dc) dc->ExitDungeon();
    });
    result->m_ConfirmAdsButton->onClick.AddListener([dc, mdc] {
        if (mdc) mdc->ReceiveRewards(true);
        if (dc) dc->ExitDungeon();
    });

    out.dungeonView = view;
    // Showing the tab goes through the controller, not straight to the view, and like the
    // listeners does nothing once the controller is gone.
    out.dungeonShow = [dc](bool value) {
        if (dc) dc->ShowView(value);
    };
    out.dungeonClose = frame.close;
    out.dungeonController = controller;
    out.maxDamageDungeonController = maxDamageController;
}

} // namespace edgefall::scenes
