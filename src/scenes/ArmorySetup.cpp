// The armory screen: one row per open weapon slot and the first closed one. An open row shows
// the weapon, its level, damage and delay with their bonuses, and either the level-up button
// (held, it levels on) or the promotion set in one of its three states; a closed row shows the
// opening price and the player level it waits for.
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ListView.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "progression/ArmoryController.h"
#include "progression/ArmoryNotiDot.h"
#include "progression/ArmoryView.h"
#include "progression/ListViewIconArmoryItemComponent.h"
#include "scenes/SceneBuild.h"
#include "scenes/ScreenSetup.h"
#include "ui/BuyButton.h"
#include "ui/ListViewIconButtons.h"

namespace edgefall::scenes {
namespace {
constexpr Color ROW{40, 37, 60, 255};
constexpr Color CLOSED_ROW{30, 28, 44, 255};
constexpr Color LEVEL{255, 216, 110, 255};
constexpr Color LEVEL_UP{70, 112, 200, 255};
constexpr Color PROMOTE{200, 120, 40, 255};
constexpr Color UNLOCK{60, 150, 90, 255};
constexpr Color BLOCK{60, 56, 80, 255};
constexpr Vec2 ROW_SIZE{ROW_WIDTH, 170.f};
constexpr Vec2 BUTTON_SIZE{200.f, 112.f};
// Positions are centres measured from the parent's centre, so this leaves 16 units between the
// button's right edge and the row's: ROW_WIDTH / 2 - 100 - 16.
constexpr float BUTTON_X = ROW_WIDTH * 0.5f - BUTTON_SIZE.x * 0.5f - 16.f;

GameObject* MakeSet(Transform* parent, const char* name, Vec2 at, Vec2 size) {
    return MakeRect(name, parent, at, size);
}

// Moves the priced display of a buy button under `set`, where they keep their places.
void MovePricedDisplay(BuyButton* button, Transform* set) {
    // The label, icon and price move; the button's own object stays. Hiding the set then hides the
    // price while the button remains for the other states. The pointers kept by the button still
    // point to the same objects.
    for (Transform* t : {&button->m_BuyText->transform(), &button->m_PriceIcon->transform(),
                         &button->m_PriceText->transform()})
        t->SetParent(set, false);
}

// Builds what an open slot shows and stores each changeable part in item, which is how the row
// component reaches it later. The left part holds icon, title and figures; the right part holds
// two button sets in the same place, of which the level-up one starts visible.
void BuildOpenCell(ListViewIconArmoryItemComponent* item, Transform* cell, ScrollView* scroll) {
    item->m_Icon = MakeImage("Icon", cell, {-ROW_WIDTH * 0.5f + 44.f, 0.f}, {38.f, 152.f}, "");
    constexpr float LEFT = -ROW_WIDTH * 0.5f + 84.f;
    // The centre is half the width right of LEFT, so left-aligned text starts at LEFT; the level
    // text begins 260 units on, where the title's box ends.
    item->m_Title = MakeText("Title", cell, {LEFT + 130.f, -56.f}, {260.f, 36.f}, "", 27.f, TEXT_COLOR,
                             gfx::HAlign::Left);
    item->m_Title->bold = true;
    item->m_LevelText =
        MakeText("Level", cell, {LEFT + 300.f, -56.f}, {80.f, 32.f}, "", 24.f, LEVEL, gfx::HAlign::Right);
    // Two columns: the figure of the weapon over its bonus, each under its label.
    const float col1 = LEFT + 78.f, col2 = LEFT + 250.f;
    // Vertical positions grow downward: the labels end at -7 and the figures' boxes run from -6 to
    // 74, inside the row's half height of 85.
    Localize(MakeText("DamageLabel", cell, {col1, -20.f}, {160.f, 26.f}, "", 19.f, LABEL_COLOR),
             "ARMORY_DAMAGE");
    Localize(MakeText("DelayLabel", cell, {col2, -20.f}, {170.f, 26.f}, "", 19.f, LABEL_COLOR),
             "ARMORY_ATTACK_DELAY");
    item->m_DamageDescriptionText =
        MakeText("Damage", cell, {col1, 34.f}, {160.f, 80.f}, "", 30.f, TEXT_COLOR);
    item->m_AttackDelayDescriptionText =
        MakeText("AttackDelay", cell, {col2, 34.f}, {170.f, 80.f}, "", 30.f, TEXT_COLOR);

    // The level-up set: the held buy button.
    GameObject* levelUpSet = MakeSet(cell, "LevelUpButtonSet", {BUTTON_X, 0.f}, BUTTON_SIZE);
    item->m_LevelUpButtonSet = levelUpSet;
    // The last argument is true only here: this button repeats while held, the promotion and
    // unlock buttons do not.
    BuyButton* levelUp = MakeBuyButton(&levelUpSet->transform(), "LevelUpButton", {0.f, 0.f}, BUTTON_SIZE,
                                       LEVEL_UP, scroll, true);
    Localize(levelUp->m_BuyText, "ARMORY_LEVEL_UP");
    item->m_Button = levelUp;
    item->m_LevelUpPriceText = levelUp->m_PriceText;
    // A flash over the button on each level bought, and the feedback that tilts the set.
    GameObject* particle = &MakeImage("LevelUpParticle", &levelUpSet->transform(), {0.f, 0.f}, {150.f, 150.f},
                                      "effect/hit_spark")
                                ->gameObject();
    particle->SetActive(false);
    item->m_LevelUpParticle = particle;
    item->m_ButtonFeedBack = MakeRect("ButtonFeedback", &levelUpSet->transform(), {0.f, 0.f}, {1.f, 1.f});

    // The promotion set: one button, three inner states.
    GameObject* upgradeSet = MakeSet(cell, "UpgradeButtonSet", {BUTTON_X, 0.f}, BUTTON_SIZE);
    item->m_UpgradeButtonSet = upgradeSet;
    BuyButton* upgrade = MakeBuyButton(&upgradeSet->transform(), "UpgradeButton", {0.f, 0.f}, BUTTON_SIZE,
                                       PROMOTE, scroll, false);
    Localize(upgrade->m_BuyText, "ARMORY_UPGRADE");
    item->m_UpgradeButton = upgrade;
    item->m_UpgradePriceText = upgrade->m_PriceText;
    // The three states are children of the button, so they share its place and are hidden with it.
    Transform* ub = &upgrade->transform();
    GameObject* under = MakeSet(ub, "UnderMaxGradeSet", {0.f, 0.f}, BUTTON_SIZE);
    // Moves what MakeBuyButton created, so it has to follow that call; m_UpgradePriceText stays
    // valid because the text is only given another parent.
    MovePricedDisplay(upgrade, &under->transform());
    item->m_UpgradeUnderMaxGradeSet = under;
    GameObject* block = MakeSet(ub, "BlockLevelSet", {0.f, 0.f}, BUTTON_SIZE);
    MakeImage("Lock", &block->transform(), {0.f, -28.f}, {34.f, 34.f}, "ui/lock");
    item->m_UpgradeBlockLevelText = MakeText("BlockLevelText", &block->transform(), {0.f, 20.f},
                                             {BUTTON_SIZE.x - 12.f, 56.f}, "", 19.f, TEXT_COLOR);
    item->m_UpgradeBlockLevelText->wrap = true;
    item->m_UpgradeBlockLevelSet = block;
    GameObject* maxGrade = MakeSet(ub, "MaxGradeSet", {0.f, 0.f}, BUTTON_SIZE);
    Text* maxText = MakeText("MaxGradeText", &maxGrade->transform(), {0.f, 0.f}, {BUTTON_SIZE.x - 12.f, 60.f},
                             "", 24.f, LEVEL);
    maxText->bold = true;
    maxText->wrap = true;
    Localize(maxText, "ARMORY_MAX_GRADE");
    item->m_UpgradeMaxGradeSet = maxGrade;
    // The three states lie on top of each other, so just the priced one starts active. The whole
    // set is off as well because it overlaps the level-up button.
    block->SetActive(false);
    maxGrade->SetActive(false);
    upgradeSet->SetActive(false);

    // The row's dot, on the buttons' corner.
    Image* dot =
        MakeNotiDot(cell, "NotiDot", {BUTTON_X + BUTTON_SIZE.x * 0.5f - 6.f, -BUTTON_SIZE.y * 0.5f + 6.f});
    // The dot hangs on the cell, not on a button set, so switching between level-up and promotion
    // leaves it alone.
    item->m_NotiDot = dot->gameObject().AddComponent<ArmoryNotiDot>();
    item->m_NotiDot->m_Image = dot;
    // Turns off the image alone; the game object and its ArmoryNotiDot stay active.
    dot->SetEnabled(false);
}

// Builds what a locked slot shows, with the opening button in the same place as the buttons of an
// open row. Its own darker back covers the full row.
void BuildClosedCell(ListViewIconArmoryItemComponent* item, Transform* cell, ScrollView* scroll) {
    Image* back = MakeImage("Back", cell, {0.f, 0.f}, ROW_SIZE, {}, CLOSED_ROW);
    back->cornerRadius = 20.f;
    MakeImage("Lock", cell, {-ROW_WIDTH * 0.5f + 60.f, 0.f}, {64.f, 64.f}, "ui/lock");
    constexpr float LEFT = -ROW_WIDTH * 0.5f + 110.f;
    MakeTitle(cell, {LEFT + 150.f, -30.f}, {300.f, 40.f}, 28.f, TEXT_COLOR, "ARMORY_SLOT_LOCKED",
              gfx::HAlign::Left);
    GameObject* blockArea = MakeRect("LevelBlockArea", cell, {LEFT + 150.f, 22.f}, {300.f, 40.f});
    item->m_LevelBlockText = MakeText("LevelBlockText", &blockArea->transform(), {0.f, 0.f}, {300.f, 40.f},
                                      "", 23.f, LEVEL, gfx::HAlign::Left);
    item->m_LevelBlockArea = blockArea;
    BuyButton* unlock =
        MakeBuyButton(cell, "UnlockButton", {BUTTON_X, 0.f}, BUTTON_SIZE, UNLOCK, scroll, false);
    Localize(unlock->m_BuyText, "ARMORY_UNLOCK");
    item->m_UnlockButton = unlock;
    item->m_UnlockPriceText = unlock->m_PriceText;
}

// Runs for a row made from the template. The component is added before the cells because their
// builders write pointers into it. Both cells have the full row size and overlap, so one of them
// is to be active at a time.
void BuildArmoryRow(GameObject& row, ScrollView* scroll, ArmoryController* armory) {
    row.AddComponent<UIRect>()->SetSize(ROW_SIZE);
    auto* item = row.AddComponent<ListViewIconArmoryItemComponent>();
    item->m_ArmoryController = armory;
    item->m_CellBackground = MakeRowBack(row, ROW);
    GameObject* open = MakeRect("ActivatedCell", &row.transform(), {0.f, 0.f}, ROW_SIZE);
    GameObject* closed = MakeRect("InactivatedCell", &row.transform(), {0.f, 0.f}, ROW_SIZE);
    item->m_ActivatedCell = open;
    item->m_InactivatedCell = closed;
    BuildOpenCell(item, &open->transform(), scroll);
    BuildClosedCell(item, &closed->transform(), scroll);
    closed->SetActive(false);
}
} // namespace

void BuildArmoryScreen(const ScreensSetup& setup, ScreensRefs& out) {
    ScreenFrame frame = MakeScreenFrame(setup.canvas, "ArmoryView", "ARMORY_TITLE");
    // Moved down by 4 and 8 shorter, the list leaves 8 units free at the top and still reaches the
    // bottom of the body.
    ListFrame list = MakeList(frame.body, "List", {0.f, 4.f}, {frame.bodySize.x, frame.bodySize.y - 8.f});
    list.list->cellSize = ROW_SIZE;
    ScrollView* scroll = list.scroll;
    ArmoryController* armory = setup.armoryController;
    // The lambda copies the two pointers, since setup and list may be gone by the time a row is
    // built.
    list.list->rowTemplate = setup.templates->Add(
        "ArmoryRow", [scroll, armory](GameObject& row) { BuildArmoryRow(row, scroll, armory); });
    auto* rows = list.viewport->AddComponent<ListViewIconButtons>();
    rows->m_ListView = list.list;

    auto* view = frame.root->AddComponent<ArmoryView>();
    view->m_View = frame.root;
    view->m_ListView = rows;
    frame.root->SetActive(false);

    // Without a controller the screen is still built, and its view and close button are still
    // handed out below.
    if (armory) {
        armory->m_View = view;
        armory->m_ListView = rows;
        armory->m_SwordController = setup.swordController;
    }
    out.armoryView = view;
    out.armoryClose = frame.close;
}

} // namespace edgefall::scenes
