// The main screen's bottom tab bar: Forge, Armory, Shop, Book, Dungeon, Settings and Statistics. Tapping a
// tab opens its screen over the bottom of the field and closes the one open; tapping the open tab closes it.
#include "battle/SwordController.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/TabBar.h"
#include "engine/Text.h"
#include "progression/ArmoryController.h"
#include "progression/BookController.h"
#include "progression/ForgeController.h"
#include "scenes/SceneBuild.h"
#include "scenes/ScreenSetup.h"
#include "shop/ShopController.h"
#include "ui/View.h"

namespace edgefall::scenes {
namespace {
constexpr Color BAR{18, 17, 28, 255};
constexpr Color TAB{34, 32, 50, 255};
constexpr Color TAB_SELECTED{86, 74, 140, 255};

// The object's name, the icon's image path and the localization key of the caption, in that order.
struct TabInfo {
    const char* name;
    const char* icon;
    const char* label;
};
// The order is shared by position with m_Views and m_Show in BuildTabBar, and the notification
// dots take entries 0 and 1 as forge and armory. Moving a tab means changing all of these
// together.
constexpr TabInfo TABS[] = {{"ForgeTab", "ui/tab_forge", "UI_TAB_FORGE"},
                            {"ArmoryTab", "ui/tab_armory", "UI_TAB_ARMORY"},
                            {"ShopTab", "ui/tab_shop", "UI_TAB_SHOP"},
                            {"BookTab", "ui/tab_book", "UI_TAB_BOOK"},
                            {"DungeonTab", "ui/tab_dungeon", "UI_TAB_DUNGEON"},
                            {"SettingsTab", "ui/settings", "UI_TAB_SETTINGS"},
                            {"StatisticsTab", "ui/tab_statistics", "UI_TAB_STATISTICS"}};

// Turns a controller's show method into a plain callback for MainScreens. It holds the controller
// by a weak handle, so a call made after the controller is gone does nothing.
template <class C> std::function<void(bool)> Shower(C* controller, void (C::*show)(bool)) {
    Handle<C> weak = controller;
    return [weak, show](bool value) {
        if (weak) (weak.get()->*show)(value);
    };
}
} // namespace

// Run this after the screens' builders: it copies their views, show functions and close buttons
// out of the shared refs, and anything filled in later would not reach the bar.
void BuildTabBar(const ScreensSetup& setup, ScreensRefs& out) {
    const float width = float(gfx::CANVAS_WIDTH);
    // The width is split by TAB_SLOTS, not by the number of tabs, so slots without a tab stay as
    // bare bar.
    const float slot = width / float(TAB_SLOTS);
    GameObject* bar =
        MakeRect("TabBar", setup.canvas, {0.f, TAB_BAR_TOP}, {width, TAB_BAR_HEIGHT}, {0.f, 0.f});
    bar->AddComponent<Image>()->color = BAR; // the empty slots take their taps too
    auto* tabs = bar->AddComponent<TabBar>();
    // Lets the bar have no tab selected, the state in which every screen is closed.
    tabs->allowNone = true;
    tabs->normalColor = TAB;
    tabs->selectedColor = TAB_SELECTED;
    Transform* t = &bar->transform();
    std::vector<Transform*> tabObjects;
    for (size_t i = 0; i < std::size(TABS); ++i) {
        // Tab i is centred half a slot past its left edge: with slots 100 wide the centres are 50,
        // 150 and 250. Each tab is 8 narrower than its slot, which leaves a gap of 8 between
        // neighbours.
        GameObject* tab = MakeRect(TABS[i].name, t, {slot * (float(i) + 0.5f), TAB_BAR_HEIGHT * 0.5f + 2.f},
                                   {slot - 8.f, TAB_BAR_HEIGHT - 12.f});
        auto* back = tab->AddComponent<Image>();
        back->color = TAB;
        back->cornerRadius = 18.f;
        auto* button = tab->AddComponent<Button>();
        button->targetGraphic = back;
        MakeImage("Icon", &tab->transform(), {0.f, -14.f}, {54.f, 54.f}, TABS[i].icon);
        Text* label =
            MakeText("Label", &tab->transform(), {0.f, 30.f}, {slot - 12.f, 30.f}, "", 19.f, TEXT_COLOR);
        Localize(label, TABS[i].label);
        tabs->tabs.push_back(button);
        tabs->labels.push_back(label);
        tabObjects.push_back(&tab->transform());
    }
    out.tabBar = tabs;

    // The forge and armory dots, on their tabs' corners.
    const Vec2 corner{slot * 0.5f - 18.f, -TAB_BAR_HEIGHT * 0.5f + 20.f};
    // Offsets run from the tab's centre, with y growing downwards. A tab is 8 narrower than its
    // slot and 12 lower than the bar, so the dot's centre lands 14 inside both its right and its
    // top edge.
    out.forgeDot = &MakeNotiDot(tabObjects[0], "NotiDot", corner)->gameObject();
    out.armoryDot = &MakeNotiDot(tabObjects[1], "NotiDot", corner)->gameObject();
    out.forgeDot->SetActive(false);
    out.armoryDot->SetActive(false);
    // The forge controller comes from the refs and the armory controller from the setup; either
    // may be absent, and its dot is then left hidden here.
    if (out.forgeController) out.forgeController->m_NotiDot = out.forgeDot;
    if (setup.armoryController) setup.armoryController->m_NotiDot = out.armoryDot;

    auto* screens = bar->AddComponent<MainScreens>();
    screens->m_TabBar = tabs;
    out.screens = screens;
    // Entry i here and in m_Show belongs to tab i. The last three show functions were made by
    // their own screens' builders and are copied as they are.
    screens->m_Views = {out.forgeView,   out.armoryView,   out.shopView,      out.bookView,
                        out.dungeonView, out.settingsView, out.statisticsView};
    screens->m_Show = {Shower(out.forgeController, &ForgeController::ShowView),
                       Shower(setup.armoryController, &ArmoryController::ShowArmoryView),
                       Shower(setup.shopController, &ShopController::ShowView),
                       Shower(setup.bookController, &BookController::ShowBookView),
                       out.dungeonShow,
                       out.settingsShow,
                       out.statisticsShow};
    // Close buttons go through MainScreens, with -1 for no tab, instead of hiding their own view,
    // so closing takes the same route whichever screen is open. Missing buttons are skipped.
    Handle<MainScreens> weak = screens;
    for (Button* close : {out.forgeClose, out.armoryClose, out.shopClose, out.bookClose, out.dungeonClose,
                          out.settingsClose, out.statisticsClose})
        if (close)
            close->onClick.AddListener([weak] {
                if (weak) weak->Open(-1);
            });
}

} // namespace edgefall::scenes
