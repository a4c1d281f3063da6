#pragma once
// The screens of "1.Main" that the bottom tab bar opens (forge, armory, shop, book), the pieces
// they share (the frame with its title and close button, a clipped list, the buy button) and the
// tab bar itself. A screen covers the field's lower part and the bottom panel down to the tab
// bar; the battle goes on above it.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Prefab.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace edgefall {

class ArmoryController;
class BookController;
class DungeonController;
class MaxDamageDungeonController;
class SettingController;
class StageController;
class TutorialController;
class BuyButton;
class Button;
class CanvasGroup;
class EnemyController;
class ForgeController;
class GameObject;
class Image;
class ListView;
class ScrollView;
class ShopController;
class SwordController;
class TabBar;
class Text;
class Transform;
class View;

namespace scenes {

// Canvas pixels (720 x 1280, y down).
inline constexpr float TAB_BAR_HEIGHT = 110.f;
inline constexpr float TAB_BAR_TOP = 1280.f - TAB_BAR_HEIGHT;
// Seven slots: forge, armory, shop, book, dungeon, settings, statistics.
inline constexpr int TAB_SLOTS = 7;
inline constexpr float SCREEN_TOP = 560.f;
inline constexpr float SCREEN_HEIGHT = TAB_BAR_TOP - SCREEN_TOP;
inline constexpr float SCREEN_HEADER = 76.f;
inline constexpr float ROW_WIDTH = 690.f;

// Keeps a scene's row templates alive as long as the scene: the lists copy them by address.
class ScreenTemplates final : public Component {
  public:
    const Prefab* Add(std::string name, std::function<void(GameObject&)> build);

  private:
    std::vector<std::unique_ptr<Prefab>> m_Prefabs;
};

// One screen open at a time: the tab bar's choice shows that screen (through its controller) and
// hides the others; a close button closes through the tab bar. A screen hidden by its own
// controller (the rebirth closes the shop) clears the tab's mark.
class MainScreens final : public Component {
  public:
    TabBar* m_TabBar = nullptr;
    // Per tab: the view and how its controller shows or hides it.
    std::vector<View*> m_Views;
    std::vector<std::function<void(bool)>> m_Show;

    void Awake() override;      // listens to the tab bar
    void LateUpdate() override; // follows a screen its controller closed
    void Open(int index);       // -1 closes
    int open() const;

  private:
    void OnTab(int index);
};

// Dims a buy button's captions while it cannot be pressed; its back takes the button's own tint.
class PressableLook final : public Component {
  public:
    Button* m_Button = nullptr;
    CanvasGroup* m_Group = nullptr; // over the captions
    void LateUpdate() override;
};

// A screen's frame: a panel with the localized title and a close button; body is the area
// under the header (its local origin at the area's top-left).
struct ScreenFrame {
    GameObject* root = nullptr;
    Transform* body = nullptr;
    Button* close = nullptr;
    Vec2 bodySize;
};
ScreenFrame MakeScreenFrame(Transform* canvas, std::string name, std::string_view titleKey);

// A vertical list clipped to a viewport of `size` whose top-left sits at `topLeft`: the scroll
// view and the list are on the viewport object, the rows under its content.
struct ListFrame {
    GameObject* viewport = nullptr;
    ScrollView* scroll = nullptr;
    ListView* list = nullptr;
};
ListFrame MakeList(Transform* parent, std::string name, Vec2 topLeft, Vec2 size);

// The price button of a selling row, every display built (priced, free, finished, waiting), and
// the hold ring. Its clicks are the row's to bind.
BuyButton* MakeBuyButton(Transform* parent, std::string name, Vec2 position, Vec2 size, Color color,
                         ScrollView* scroll, bool usePressAction);

// A list row's rounded back.
Image* MakeRowBack(GameObject& row, Color color);
// The notice dot picture at `position` (hidden or shown by its owner).
Image* MakeNotiDot(Transform* parent, std::string name, Vec2 position, float size = 30.f);

struct ScreensSetup {
    Transform* canvas = nullptr;
    ScreenTemplates* templates = nullptr;
    SwordController* swordController = nullptr;
    EnemyController* enemyController = nullptr;
    ArmoryController* armoryController = nullptr;
    BookController* bookController = nullptr;
    ShopController* shopController = nullptr;
    StageController* stageController = nullptr;
    TutorialController* tutorialController = nullptr;
    Transform* mainCanvas = nullptr;   // under the screens: what the battle shows
    Transform* windowCanvas = nullptr; // over the screens: windows and pop-ups
};

struct ScreensRefs {
    ForgeController* forgeController = nullptr;
    View* forgeView = nullptr;
    View* armoryView = nullptr;
    View* shopView = nullptr;
    View* bookView = nullptr;
    Button* forgeClose = nullptr;
    Button* armoryClose = nullptr;
    Button* shopClose = nullptr;
    Button* bookClose = nullptr;
    GameObject* forgeDot = nullptr;
    GameObject* armoryDot = nullptr;
    // The dungeon tab and the settings screen: each view, how it is shown and its close button.
    View* dungeonView = nullptr;
    std::function<void(bool)> dungeonShow;
    Button* dungeonClose = nullptr;
    DungeonController* dungeonController = nullptr;
    MaxDamageDungeonController* maxDamageDungeonController = nullptr;
    View* settingsView = nullptr;
    std::function<void(bool)> settingsShow;
    Button* settingsClose = nullptr;
    SettingController* settingController = nullptr;
    View* statisticsView = nullptr;
    std::function<void(bool)> statisticsShow;
    Button* statisticsClose = nullptr;
    TabBar* tabBar = nullptr;
    MainScreens* screens = nullptr;
};

// Each builds its screen hidden and wires it to its controller (the forge builds its own).
void BuildForgeScreen(const ScreensSetup& setup, ScreensRefs& out);
void BuildArmoryScreen(const ScreensSetup& setup, ScreensRefs& out);
void BuildShopScreen(const ScreensSetup& setup, ScreensRefs& out);
void BuildBookScreen(const ScreensSetup& setup, ScreensRefs& out);
void BuildDungeonScreen(const ScreensSetup& setup, ScreensRefs& out);
void BuildSettingsScreen(const ScreensSetup& setup, ScreensRefs& out);
void BuildStatisticsScreen(const ScreensSetup& setup, ScreensRefs& out);
// The bottom tab bar over the screens, one open at a time, with the forge and armory dots.
void BuildTabBar(const ScreensSetup& setup, ScreensRefs& out);

// All of the above, in order.
ScreensRefs BuildScreens(const ScreensSetup& setup);

// The screen names of the tabs, in tab order ("forge", "armory", "shop", "book", "dungeon",
// "settings", "statistics"); -1 for another.
int ScreenTabIndex(std::string_view name);

} // namespace scenes
} // namespace edgefall
