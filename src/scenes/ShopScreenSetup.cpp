// The shop screen: the authored offers, each with its icon, title, description and buy button
// (a tap buys once: the offers are not for buying by the dozen).
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ListView.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "scenes/SceneBuild.h"
#include "scenes/ScreenSetup.h"
#include "shop/ListViewIconShopItemComponent.h"
#include "shop/ShopController.h"
#include "shop/ShopView.h"
#include "ui/BuyButton.h"
#include "ui/ListViewIconButtons.h"
#include "ui/ListViewIconButtonsItemDescription.h"

namespace edgefall::scenes {
namespace {
constexpr Color ROW{40, 37, 60, 255};
constexpr Color BUY{60, 150, 90, 255};
constexpr Vec2 ROW_SIZE{ROW_WIDTH, 140.f};
constexpr Vec2 BUY_SIZE{170.f, 100.f};
// The button's right edge stays 16 in from the row's right edge.
constexpr float BUY_X = ROW_WIDTH * 0.5f - BUY_SIZE.x * 0.5f - 16.f;
// The icon is 100 wide and centred 66 from the left edge, so it ends at 116; the text starts 14
// after it.
constexpr float TEXT_LEFT = -ROW_WIDTH * 0.5f + 130.f;
// The text ends 14 before the buy button, which leaves it ROW_WIDTH - 330 in all.
constexpr float TEXT_RIGHT = BUY_X - BUY_SIZE.x * 0.5f - 14.f;

// Runs as the body of the row template: it lays out an empty row and links its parts to the item
// component. Picture and texts stay blank here, as they differ from offer to offer.
void BuildShopRow(GameObject& row, ScrollView* scroll) {
    row.AddComponent<UIRect>()->SetSize(ROW_SIZE);
    MakeRowBack(row, ROW);
    Transform* t = &row.transform();
    auto* item = row.AddComponent<ListViewIconShopItemComponent>();
    item->m_Icon = MakeImage("Icon", t, {-ROW_WIDTH * 0.5f + 66.f, 0.f}, {100.f, 100.f}, "");
    const float textWidth = TEXT_RIGHT - TEXT_LEFT;
    item->m_Title = MakeText("Title", t, {TEXT_LEFT + textWidth * 0.5f, -38.f}, {textWidth, 36.f}, "", 28.f,
                             TEXT_COLOR, gfx::HAlign::Left);
    item->m_Title->bold = true;
    item->m_Description = MakeText("Description", t, {TEXT_LEFT + textWidth * 0.5f, 22.f}, {textWidth, 72.f},
                                   "", 21.f, LABEL_COLOR, gfx::HAlign::Left);
    item->m_Description->wrap = true;
    item->m_Button = MakeBuyButton(t, "BuyButton", {BUY_X, 0.f}, BUY_SIZE, BUY, scroll, false);
}
} // namespace

void BuildShopScreen(const ScreensSetup& setup, ScreensRefs& out) {
    ScreenFrame frame = MakeScreenFrame(setup.canvas, "ShopView", "SHOP_TITLE");
    ListFrame list = MakeList(frame.body, "List", {0.f, 4.f}, {frame.bodySize.x, frame.bodySize.y - 8.f});
    // Must equal the size BuildShopRow gives the row, or the list's spacing and the rows would not
    // match.
    list.list->cellSize = ROW_SIZE;
    ScrollView* scroll = list.scroll;
    // The scroll view is captured because the rows' buy buttons need it and the template is handed
    // nothing but the row.
    list.list->rowTemplate =
        setup.templates->Add("ShopRow", [scroll](GameObject& row) { BuildShopRow(row, scroll); });
    auto* rows = list.viewport->AddComponent<ListViewIconButtons>();
    rows->m_ListView = list.list;

    auto* view = frame.root->AddComponent<ShopView>();
    view->m_View = frame.root;
    view->m_ListView = rows;
    frame.root->SetActive(false);

    // The offers are loaded only when there is a controller to hold them; the view is built and
    // returned regardless.
    if (ShopController* shop = setup.shopController) {
        shop->m_View = view;
        shop->m_Rows = ListViewIconButtonsItemDescription::LoadList("lists/shop");
    }
    out.shopView = view;
    out.shopClose = frame.close;
}

} // namespace edgefall::scenes
