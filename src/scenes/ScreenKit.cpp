// The pieces the screens share: frame, clipped list, buy button, row back and dot; the one-open
// switch between the screens; the order the screens are built in.
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ListView.h"
#include "engine/RectMask.h"
#include "engine/ScrollView.h"
#include "engine/TabBar.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "scenes/SceneBuild.h"
#include "scenes/ScreenSetup.h"
#include "ui/BuyButton.h"
#include "ui/TimeText.h"
#include "ui/View.h"

namespace edgefall::scenes {
namespace {
constexpr Color SCREEN_BACK{24, 22, 36, 255};
constexpr Color HEADER_BACK{38, 35, 56, 255};
constexpr Color RIM{90, 84, 130, 255};
constexpr Color HOLD_RING{255, 255, 255, 150};
// A buy button that cannot be pressed (waiting, blocked, finished) turns to slate whatever its
// colour, so it never reads as an offer; its captions dim with it.
constexpr Color NOT_PRESSABLE{66, 63, 86, 255};
constexpr float NOT_PRESSABLE_ALPHA = 0.6f;

constexpr Color Darker(Color c, float k) {
    return {uint8_t(float(c.r) * k), uint8_t(float(c.g) * k), uint8_t(float(c.b) * k), c.a};
}
} // namespace

void PressableLook::LateUpdate() {
    if (!m_Button || !m_Group) return;
    const float alpha = m_Button->IsInteractable() ? 1.f : NOT_PRESSABLE_ALPHA;
    if (m_Group->alpha != alpha) m_Group->alpha = alpha;
}

const Prefab* ScreenTemplates::Add(std::string name, std::function<void(GameObject&)> build) {
    m_Prefabs.push_back(std::make_unique<Prefab>(Prefab{std::move(name), std::move(build)}));
    return m_Prefabs.back().get();
}

void MainScreens::Awake() {
    if (m_TabBar) m_TabBar->onChanged = [this](int index) { OnTab(index); };
}

void MainScreens::OnTab(int index) {
    for (size_t i = 0; i < m_Views.size(); ++i)
        if (int(i) != index && m_Views[i] && m_Views[i]->isShown() && m_Show[i]) m_Show[i](false);
    if (index >= 0 && size_t(index) < m_Show.size() && m_Show[size_t(index)]) m_Show[size_t(index)](true);
}

void MainScreens::LateUpdate() {
    const int index = open();
    if (index < 0 || size_t(index) >= m_Views.size()) return;
    if (View* v = m_Views[size_t(index)]; v && !v->isShown()) m_TabBar->Select(-1, false);
}

void MainScreens::Open(int index) {
    if (m_TabBar) m_TabBar->Select(index);
}

int MainScreens::open() const {
    return m_TabBar ? m_TabBar->selected() : -1;
}

ScreenFrame MakeScreenFrame(Transform* canvas, std::string name, std::string_view titleKey) {
    ScreenFrame out;
    const float width = float(gfx::CANVAS_WIDTH);
    out.root = MakeRect(std::move(name), canvas, {0.f, SCREEN_TOP}, {width, SCREEN_HEIGHT}, {0.f, 0.f});
    auto* back = out.root->AddComponent<Image>();
    back->color = SCREEN_BACK; // takes the taps that miss the rows: nothing falls through to the field
    Transform* root = &out.root->transform();
    // A thin rim along the top edge sets the screen off from the field above it.
    MakeImage("Rim", root, {width * 0.5f, 2.f}, {width, 4.f}, {}, RIM);
    GameObject* header = MakeRect("Header", root, {0.f, 4.f}, {width, SCREEN_HEADER - 4.f}, {0.f, 0.f});
    auto* headerBack = header->AddComponent<Image>();
    headerBack->color = HEADER_BACK;
    headerBack->raycastTarget = false;
    MakeTitle(&header->transform(), {width * 0.5f, (SCREEN_HEADER - 4.f) * 0.5f},
              {width - 200.f, SCREEN_HEADER - 12.f}, 36.f, TEXT_COLOR, titleKey);
    GameObject* close =
        MakeRect("Close", &header->transform(), {width - 44.f, (SCREEN_HEADER - 4.f) * 0.5f}, {60.f, 60.f});
    auto* closeImage = close->AddComponent<Image>();
    closeImage->sprite = "ui/close";
    out.close = close->AddComponent<Button>();
    out.close->targetGraphic = closeImage;
    out.bodySize = {width, SCREEN_HEIGHT - SCREEN_HEADER};
    out.body = &MakeRect("Body", root, {0.f, SCREEN_HEADER}, out.bodySize, {0.f, 0.f})->transform();
    return out;
}

ListFrame MakeList(Transform* parent, std::string name, Vec2 topLeft, Vec2 size) {
    ListFrame out;
    out.viewport = MakeRect(std::move(name), parent, topLeft, size, {0.f, 0.f});
    // Empty space between the rows takes drags too.
    auto* catcher = out.viewport->AddComponent<Image>();
    catcher->color = {0, 0, 0, 0};
    out.viewport->AddComponent<RectMask>();
    GameObject* content =
        MakeRect("Content", &out.viewport->transform(), {size.x * 0.5f, 0.f}, {size.x, size.y}, {0.5f, 0.f});
    out.scroll = out.viewport->AddComponent<ScrollView>();
    out.scroll->content = &content->transform();
    out.list = out.viewport->AddComponent<ListView>();
    out.list->scrollView = out.scroll;
    out.list->cellSize = {ROW_WIDTH, 140.f};
    out.list->spacing = {0.f, 10.f};
    out.list->padding = 8.f;
    return out;
}

BuyButton* MakeBuyButton(Transform* parent, std::string name, Vec2 position, Vec2 size, Color color,
                         ScrollView* scroll, bool usePressAction) {
    GameObject* go = MakeRect(std::move(name), parent, position, size);
    auto* back = go->AddComponent<Image>();
    back->cornerRadius = 18.f;
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = back;
    // The colour is the tint, so the button's state decides it.
    button->colors.normal = color;
    button->colors.pressed = Darker(color, 0.8f);
    button->colors.disabled = NOT_PRESSABLE;
    Transform* t = &go->transform();
    const float top = -size.y * 0.22f, low = size.y * 0.2f;

    auto* buy = go->AddComponent<BuyButton>();
    buy->m_Button = button;
    buy->m_ScrollRect = scroll;
    buy->m_UsePressAction = usePressAction;
    buy->m_GoldIconSprite = "ui/coin";
    buy->m_RubyIconSprite = "ui/ruby";
    buy->m_AdsIconSprite = "ui/free";

    // The hold ring: a translucent sweep over the button while a press builds up to repeating.
    Image* ring =
        MakeImage("HoldRing", t, {0.f, 0.f}, {size.y - 8.f, size.y - 8.f}, "ui/hold_ring", HOLD_RING);
    ring->fillMethod = gfx::FillMethod::Radial360;
    ring->fillAmount = 0.f;
    buy->m_ProgressImage = ring;

    // Priced: the caption over the currency icon and the amount.
    buy->m_BuyText = MakeText("BuyText", t, {0.f, top}, {size.x - 16.f, 30.f}, "", 22.f, TEXT_COLOR);
    Localize(buy->m_BuyText, "BUY_CAPTION");
    buy->m_PriceIcon = MakeImage("PriceIcon", t, {-size.x * 0.5f + 26.f, low}, {30.f, 30.f}, "ui/coin");
    buy->m_PriceText = MakeText("PriceText", t, {16.f, low}, {size.x - 52.f, 34.f}, "", 26.f, TEXT_COLOR);
    buy->m_PriceText->bold = true;
    // Free: the same two lines, and nothing to watch first.
    buy->m_AdsFree = MakeText("FreeText", t, {0.f, top}, {size.x - 16.f, 30.f}, "", 24.f, TEXT_COLOR);
    buy->m_AdsFree->bold = true;
    Localize(buy->m_AdsFree, "BUY_FREE");
    buy->m_AdsShowAds = MakeText("FreeTake", t, {16.f, low}, {size.x - 52.f, 34.f}, "", 22.f, TEXT_COLOR);
    Localize(buy->m_AdsShowAds, "BUY_FREE_TAKE");
    // Finished.
    buy->m_PurchasedText =
        MakeText("PurchasedText", t, {0.f, 0.f}, {size.x - 16.f, 40.f}, "", 30.f, TEXT_COLOR);
    buy->m_PurchasedText->bold = true;
    Localize(buy->m_PurchasedText, "BUY_PURCHASED");
    // Waiting.
    buy->m_TimerIcon = MakeImage("TimerIcon", t, {-size.x * 0.5f + 28.f, 0.f}, {34.f, 34.f}, "ui/timer");
    Text* timer = MakeText("TimerText", t, {16.f, 0.f}, {size.x - 56.f, 36.f}, "", 26.f, TEXT_COLOR);
    buy->m_TimerText = timer->gameObject().AddComponent<TimeText>();
    buy->m_TimerText->m_Text = timer;

    // Until the row sets a display: the priced one, empty.
    buy->m_AdsFree->SetEnabled(false);
    buy->m_AdsShowAds->SetEnabled(false);
    buy->m_PurchasedText->SetEnabled(false);
    buy->m_TimerIcon->SetEnabled(false);
    timer->SetEnabled(false);

    // The captions sit in a group of their own that dims with the button (the back keeps its
    // slate opaque).
    GameObject* face = MakeRect("Face", t, {0.f, 0.f}, size);
    for (Transform* child : std::vector<Transform*>(t->children()))
        if (child != &face->transform()) child->SetParent(&face->transform(), false);
    auto* look = go->AddComponent<PressableLook>();
    look->m_Button = button;
    look->m_Group = face->AddComponent<CanvasGroup>();
    look->m_Group->blocksRaycasts = false;
    return buy;
}

Image* MakeRowBack(GameObject& row, Color color) {
    auto* back = row.AddComponent<Image>();
    back->color = color;
    back->cornerRadius = 20.f;
    back->raycastTarget = false; // drags on a row reach the list's own catcher
    return back;
}

Image* MakeNotiDot(Transform* parent, std::string name, Vec2 position, float size) {
    return MakeImage(std::move(name), parent, position, {size, size}, "ui/noti_dot");
}

int ScreenTabIndex(std::string_view name) {
    static constexpr std::string_view NAMES[] = {"forge",   "armory",   "shop",      "book",
                                                 "dungeon", "settings", "statistics"};
    for (int i = 0; i < int(std::size(NAMES)); ++i)
        if (NAMES[i] == name) return i;
    return -1;
}

ScreensRefs BuildScreens(const ScreensSetup& setup) {
    ScreensRefs out;
    BuildForgeScreen(setup, out);
    BuildArmoryScreen(setup, out);
    BuildShopScreen(setup, out);
    BuildBookScreen(setup, out);
    BuildDungeonScreen(setup, out);
    BuildSettingsScreen(setup, out);
    BuildStatisticsScreen(setup, out);
    BuildTabBar(setup, out);
    return out;
}

} // namespace edgefall::scenes
