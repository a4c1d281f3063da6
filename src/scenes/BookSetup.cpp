// The collection book: two tabs (swords, monsters), each a grid of icons, locked until met, beside
// the details of the one selected.
#include "battle/EnemyController.h"
#include "battle/SwordController.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ListView.h"
#include "engine/TabBar.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "progression/BookController.h"
#include "progression/BookEnemyView.h"
#include "progression/BookWeaponView.h"
#include "scenes/SceneBuild.h"
#include "scenes/ScreenSetup.h"
#include "ui/ListViewItemSelected.h"
#include "ui/ListViewItemSelectedComponent.h"
#include "ui/ListViewItemSelector.h"
#include "ui/View.h"

namespace edgefall::scenes {
namespace {
constexpr Color INFO_BACK{34, 31, 50, 255};
constexpr Color TAB{60, 56, 88, 255};
constexpr Color TAB_SELECTED{200, 150, 60, 255};
constexpr float TABS_HEIGHT = 60.f;
constexpr float GRID_WIDTH = 424.f;
// The panel starts at x = 432, 8 pixels right of the grid.
constexpr float INFO_LEFT = GRID_WIDTH + 8.f;

// A grid cell: the background is the cell's button (the grid selects through it), the icon
// over it, then the selection and lock marks.
void BuildCell(GameObject& cell, Vec2 size, Vec2 iconSize) {
    cell.AddComponent<UIRect>()->SetSize(size);
    auto* back = cell.AddComponent<Image>();
    back->sprite = "ui/cell_normal";
    auto* button = cell.AddComponent<Button>();
    button->targetGraphic = back;
    Transform* t = &cell.transform();
    auto* c = cell.AddComponent<ListViewItemSelectedComponent>();
    c->m_Background = back;
    c->m_NormalStateSprite = "ui/cell_normal";
    c->m_SelectedStateSprite = "ui/cell_selected";
    // The three marks are children made in drawing order: icon, selection frame, lock.
    c->m_Icon = MakeImage("Icon", t, {0.f, 0.f}, iconSize, "");
    c->m_Selected = MakeImage("Selected", t, {0.f, 0.f}, size, "ui/selected");
    // Positions count from the cell's centre. In a 96 by 132 cell the lock sits at (28, 46), so
    // its 32 pixels end 4 short of the right and bottom edges.
    c->m_Locked =
        MakeImage("Locked", t, {size.x * 0.5f - 20.f, size.y * 0.5f - 20.f}, {32.f, 32.f}, "ui/lock");
    // Both marks start off, so a fresh cell shows neither until its state is applied.
    c->m_Selected->SetEnabled(false);
    c->m_Locked->SetEnabled(false);
}

ListViewItemSelected* MakeGrid(const ScreensSetup& setup, Transform* body, const char* name, Vec2 bodySize,
                               Vec2 cellSize, Vec2 iconSize) {
    ListFrame list = MakeList(body, name, {0.f, TABS_HEIGHT}, {GRID_WIDTH, bodySize.y - TABS_HEIGHT - 4.f});
    // Four columns of 96 with three gaps of 8 take 408 of the 424 pixels; wider cells would need
    // fewer columns or a wider grid.
    list.list->columns = 4;
    list.list->cellSize = cellSize;
    list.list->spacing = {8.f, 8.f};
    // The sizes are captured by value, so the cell builder stays valid after this function
    // returns. The grid's name is also the template's name, so each grid needs its own.
    list.list->rowTemplate = setup.templates->Add(
        name, [cellSize, iconSize](GameObject& cell) { BuildCell(cell, cellSize, iconSize); });
    auto* grid = list.viewport->AddComponent<ListViewItemSelected>();
    grid->m_ListView = list.list;
    // The selector must sit on the same object as the grid: BuildBookScreen gets it back from the
    // returned grid's object.
    auto* selector = list.viewport->AddComponent<ListViewItemSelector>();
    selector->m_ItemListView = grid;
    return grid;
}

// The details panel beside the grids; returns its object (the view goes on it).
GameObject* MakeInfo(Transform* body, const char* name, Vec2 bodySize) {
    // The panel takes what the grid leaves, less 8 pixels at the right. A body 900 wide gives a
    // width of 460, centred at x = 432 + 230 = 662.
    const Vec2 size{bodySize.x - INFO_LEFT - 8.f, bodySize.y - TABS_HEIGHT - 4.f};
    GameObject* info = MakeRect(name, body, {INFO_LEFT + size.x * 0.5f, TABS_HEIGHT + size.y * 0.5f}, size);
    auto* back = info->AddComponent<Image>();
    back->color = INFO_BACK;
    back->cornerRadius = 20.f;
    // The background is decoration and takes no part in pointer hits.
    back->raycastTarget = false;
    return info;
}

Text* InfoText(Transform* info, const char* name, float y, float height, float fontSize, Color color,
               float width) {
    // The box is 20 narrower than the panel, which leaves 10 pixels on either side; longer text
    // wraps inside it.
    Text* t = MakeText(name, info, {0.f, y}, {width - 20.f, height}, "", fontSize, color);
    t->wrap = true;
    return t;
}
} // namespace

void BuildBookScreen(const ScreensSetup& setup, ScreensRefs& out) {
    ScreenFrame frame = MakeScreenFrame(setup.canvas, "BookView", "BOOK_TITLE");
    Transform* body = frame.body;
    const Vec2 bodySize = frame.bodySize;

    // The two tabs above the grids.
    GameObject* tabsGO =
        MakeRect("Tabs", body, {GRID_WIDTH * 0.5f, TABS_HEIGHT * 0.5f + 2.f}, {GRID_WIDTH, 52.f});
    auto* tabs = tabsGO->AddComponent<TabBar>();
    tabs->normalColor = TAB;
    tabs->selectedColor = TAB_SELECTED;
    // The tabs are centred at -104 and +104 from the strip's middle. At 200 wide they span -204 to
    // -4 and 4 to 204, so 8 pixels part them and 8 remain at each end of the 424.
    for (int i = 0; i < 2; ++i) {
        Button* tab =
            MakeLabelButton(i == 0 ? "WeaponTab" : "MonsterTab", &tabsGO->transform(),
                            {(float(i) - 0.5f) * 208.f, 0.f}, {200.f, 50.f}, TAB, "", 24.f, 16.f, TEXT_COLOR);
        tabs->tabs.push_back(tab);
        // The tab bar's two lists are filled together, so the same index means the same tab in
        // both. This relies on the button having a child named "Label" that carries the text.
        tabs->labels.push_back(tab->transform().Find("Label")->gameObject().GetComponent<Text>());
    }

    ListViewItemSelected* weapons =
        MakeGrid(setup, body, "WeaponGrid", bodySize, {96.f, 132.f}, {34.f, 124.f});
    ListViewItemSelected* monsters =
        MakeGrid(setup, body, "MonsterGrid", bodySize, {96.f, 96.f}, {84.f, 84.f});
    // The book starts on the swords: the monster grid lies over the same place and stays hidden,
    // as does its details panel further down.
    monsters->gameObject().SetActive(false);

    // The same width MakeInfo gives the panels; the two formulas must change together or the texts
    // no longer fit their panel.
    const float infoWidth = bodySize.x - INFO_LEFT - 8.f;
    // Children are placed from the panel's centre with y growing downwards, so the top edge is
    // minus half the height. Adding to infoTop then reads as a distance from the top: the
    // thumbnail at +90, 160 tall, covers 10 to 170.
    const float infoTop = -(bodySize.y - TABS_HEIGHT - 4.f) * 0.5f;
    GameObject* weaponInfo = MakeInfo(body, "WeaponInfo", bodySize);
    Transform* wi = &weaponInfo->transform();
    auto* weaponView = weaponInfo->AddComponent<BookWeaponView>();
    weaponView->m_View = weaponInfo;
    weaponView->m_ThumbnailImage = MakeImage("Thumbnail", wi, {0.f, infoTop + 90.f}, {40.f, 160.f}, "");
    // The name covers 176 to 216 below the top and the description 220 to 304, so a taller box for
    // either means moving what follows.
    weaponView->m_NameText = InfoText(wi, "Name", infoTop + 196.f, 40.f, 25.f, TEXT_COLOR, infoWidth);
    weaponView->m_NameText->bold = true;
    weaponView->m_DescriptionText =
        InfoText(wi, "Description", infoTop + 262.f, 84.f, 19.f, LABEL_COLOR, infoWidth);
    // The two figures per second, each under its name.
    const float figures = infoTop + 340.f;
    // Each figure gets half the panel, less 6 pixels, centred a quarter of the width from the
    // middle. At a width of 460 the boxes are 224 wide around -115 and +115, with 6 pixels between
    // them.
    Localize(MakeText("DamageLabel", wi, {-infoWidth * 0.25f, figures}, {infoWidth * 0.5f - 6.f, 26.f}, "",
                      18.f, LABEL_COLOR),
             "BOOK_DAMAGE_PER_SEC");
    Localize(MakeText("GoldLabel", wi, {infoWidth * 0.25f, figures}, {infoWidth * 0.5f - 6.f, 26.f}, "", 18.f,
                      LABEL_COLOR),
             "BOOK_GOLD_PER_SEC");
    // The value boxes start empty and share their label's column, 34 pixels lower; the view gets
    // pointers to them to fill in.
    weaponView->m_SwordDamageRange = MakeText("Damage", wi, {-infoWidth * 0.25f, figures + 34.f},
                                              {infoWidth * 0.5f - 6.f, 36.f}, "", 27.f, TEXT_COLOR);
    weaponView->m_SwordGoldRange = MakeText("Gold", wi, {infoWidth * 0.25f, figures + 34.f},
                                            {infoWidth * 0.5f - 6.f, 36.f}, "", 27.f, TEXT_COLOR);
    weaponView->m_SwordDamageRange->bold = true;
    weaponView->m_SwordGoldRange->bold = true;

    GameObject* enemyInfo = MakeInfo(body, "MonsterInfo", bodySize);
    Transform* ei = &enemyInfo->transform();
    auto* enemyView = enemyInfo->AddComponent<BookEnemyView>();
    enemyView->m_View = enemyInfo;
    // The monster picture is square, and 20 pixels lower at its bottom edge than the sword's, so
    // the texts under it are shifted down as well.
    enemyView->m_ThumbnailImage = MakeImage("Thumbnail", ei, {0.f, infoTop + 100.f}, {160.f, 160.f}, "");
    enemyView->m_NameText = InfoText(ei, "Name", infoTop + 206.f, 40.f, 26.f, TEXT_COLOR, infoWidth);
    enemyView->m_NameText->bold = true;
    enemyView->m_DescriptionText =
        InfoText(ei, "Description", infoTop + 290.f, 120.f, 20.f, LABEL_COLOR, infoWidth);
    // Hidden to match the monster grid, so that one grid and its own panel show together at the
    // start.
    enemyInfo->SetActive(false);

    auto* view = frame.root->AddComponent<View>();
    view->m_View = frame.root;
    // The whole screen is hidden once it is built; the view holds this root as the object it
    // shows.
    frame.root->SetActive(false);

    // The controller is optional. Without it the screen is still built and handed out through the
    // refs, but nothing is wired to it.
    if (BookController* book = setup.bookController) {
        book->m_View = view;
        book->m_WeaponView = weaponView;
        book->m_EnemyView = enemyView;
        book->m_TabBar = tabs;
        book->m_WeaponListView = weapons;
        book->m_MosterListView = monsters;
        book->m_WeaponSelector = weapons->gameObject().GetComponent<ListViewItemSelector>();
        book->m_MonsterSelector = monsters->gameObject().GetComponent<ListViewItemSelector>();
        book->m_SwordController = setup.swordController;
        book->m_EnemyController = setup.enemyController;
    }
    // Set outside the check above, so the view and its close button are there for the caller
    // either way.
    out.bookView = view;
    out.bookClose = frame.close;
}

} // namespace edgefall::scenes
