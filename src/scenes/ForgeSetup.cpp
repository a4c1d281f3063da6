// The forge screen: the authored upgrade rows, each with its icon, title, level, effect, buy
// button (held, the gold rows buy level after level) and affordability dot.
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ListView.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "progression/ForgeController.h"
#include "progression/ForgeView.h"
#include "progression/ListViewIconForgeItemComponent.h"
#include "scenes/SceneBuild.h"
#include "scenes/ScreenSetup.h"
#include "ui/BuyButton.h"
#include "ui/ListViewIconButtons.h"
#include "ui/ListViewIconButtonsItemDescription.h"

namespace edgefall::scenes {
namespace {
constexpr Color ROW{40, 37, 60, 255};
constexpr Color LEVEL{255, 216, 110, 255};
constexpr Color GOLD_BUTTON{70, 112, 200, 255};
constexpr Vec2 ROW_SIZE{ROW_WIDTH, 140.f};
constexpr Vec2 BUY_SIZE{170.f, 100.f};
// Offsets from the row's centre, worked inwards from its edges. With W for ROW_WIDTH, the button's
// centre is W/2 - 101, which leaves 16 units to the right edge, and the text column runs from -W/2
// + 130 to W/2 - 200, 14 units short of the button.
constexpr float BUY_X = ROW_WIDTH * 0.5f - BUY_SIZE.x * 0.5f - 16.f;
constexpr float TEXT_LEFT = -ROW_WIDTH * 0.5f + 130.f;
constexpr float TEXT_RIGHT = BUY_X - BUY_SIZE.x * 0.5f - 14.f;

// Fills one empty row object and hands its parts to the item component. The icon and texts start
// blank, since a template belongs to no particular upgrade.
void BuildForgeRow(GameObject& row, ScrollView* scroll, SwordController* swords) {
    row.AddComponent<UIRect>()->SetSize(ROW_SIZE);
    MakeRowBack(row, ROW);
    Transform* t = &row.transform();
    auto* item = row.AddComponent<ListViewIconForgeItemComponent>();
    item->m_SwordController = swords;
    item->m_Icon = MakeImage("Icon", t, {-ROW_WIDTH * 0.5f + 66.f, 0.f}, {100.f, 100.f}, "");
    const float textWidth = TEXT_RIGHT - TEXT_LEFT;
    // The title gives up the last 90 units of the text column to the level, whose box is 90 wide
    // and ends at TEXT_RIGHT, so the two meet on one line without overlapping.
    item->m_Title = MakeText("Title", t, {TEXT_LEFT + (textWidth - 90.f) * 0.5f, -38.f},
                             {textWidth - 90.f, 36.f}, "", 28.f, TEXT_COLOR, gfx::HAlign::Left);
    item->m_Title->bold = true;
    item->m_Level =
        MakeText("Level", t, {TEXT_RIGHT - 45.f, -38.f}, {90.f, 32.f}, "", 24.f, LEVEL, gfx::HAlign::Right);
    item->m_Description = MakeText("Description", t, {TEXT_LEFT + textWidth * 0.5f, 22.f}, {textWidth, 72.f},
                                   "", 22.f, LABEL_COLOR, gfx::HAlign::Left);
    item->m_Description->wrap = true;
    // Held, it buys level after level; the binding keeps that to the gold rows.
    item->m_Button = MakeBuyButton(t, "BuyButton", {BUY_X, 0.f}, BUY_SIZE, GOLD_BUTTON, scroll, true);
    item->m_WeaponNotiDot =
        &MakeNotiDot(t, "NotiDot", {BUY_X + BUY_SIZE.x * 0.5f - 6.f, -BUY_SIZE.y * 0.5f + 6.f})->gameObject();
    item->m_WeaponNotiDot->SetActive(false);
}
} // namespace

void BuildForgeScreen(const ScreensSetup& setup, ScreensRefs& out) {
    ScreenFrame frame = MakeScreenFrame(setup.canvas, "ForgeView", "FORGE_TITLE");
    ListFrame list = MakeList(frame.body, "List", {0.f, 4.f}, {frame.bodySize.x, frame.bodySize.y - 8.f});
    list.list->cellSize = ROW_SIZE;
    ScrollView* scroll = list.scroll;
    SwordController* swords = setup.swordController;
    // The lambda copies the two pointers instead of referring to this function's locals, so it can
    // still be run after the function has returned.
    list.list->rowTemplate = setup.templates->Add(
        "ForgeRow", [scroll, swords](GameObject& row) { BuildForgeRow(row, scroll, swords); });
    auto* rows = list.viewport->AddComponent<ListViewIconButtons>();
    rows->m_ListView = list.list;
    // Only the gold upgrades repeat while held: a held ruby row would pour the rubies into levels
    // that change nothing in battle.
    rows->Init();
    // The handler already on the list is copied into bind before being replaced, and runs after
    // the button's mode is set. The flag is written as true or false on each bind, so a row object
    // moved from a gold item to a ruby one stops repeating. A null item counts as not gold.
    list.list->onBind = [bind = list.list->onBind, rows](GameObject& row, size_t index) {
        const auto& items = rows->items();
        if (auto* c = row.GetComponent<ListViewIconForgeItemComponent>();
            c && c->m_Button && index < items.size())
            c->m_Button->m_UsePressAction = items[index] && items[index]->priceType() == PriceType::GOLD;
        if (bind) bind(row, index);
    };

    auto* view = frame.root->AddComponent<ForgeView>();
    view->m_View = frame.root;
    view->m_ListView = rows;
    frame.root->SetActive(false);

    // The controller gets an object of its own, outside frame.root, so hiding the screen does not
    // deactivate it.
    auto* forge = GameObject::Create("ForgeController")->AddComponent<ForgeController>();
    forge->m_ForgeView = view;
    forge->m_SwordController = setup.swordController;
    forge->m_Rows = ListViewIconButtonsItemDescription::LoadList("lists/forge");

    out.forgeController = forge;
    out.forgeView = view;
    out.forgeClose = frame.close;
}

} // namespace edgefall::scenes
