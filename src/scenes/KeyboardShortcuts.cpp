#include "scenes/KeyboardShortcuts.h"

#include "dungeon/MaxDamageDungeonController.h"
#include "dungeon/MaxDamageDungeonResultView.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/FocusNavigator.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneInstance.h"
#include "engine/TabBar.h"
#include "progression/LevelUpController.h"
#include "progression/LevelUpView.h"
#include "progression/UnlockView.h"
#include "progression/UnlockViewController.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/ScreenSetup.h"
#include "scenes/TutorialController.h"
#include "ui/View.h"

namespace edgefall::scenes {
namespace {

SceneInstance<KeyboardShortcuts> s_Instance{"KeyboardShortcuts"};

// The focus ring: the gold of the game's highlights, bright over the dark panels and the blue
// buttons alike.
constexpr Color FOCUS_RING{255, 206, 84, 255};

// Where an object stands in the drawing order: its root canvas's sorting order, then its sibling
// index at every level from the root down. A larger key is drawn later, on top.
std::vector<int> DrawOrder(const Transform& t) {
    std::vector<int> path;
    const Transform* at = &t;
    for (; at->parent(); at = at->parent())
        path.push_back(at->GetSiblingIndex());
    const Canvas* canvas = at->gameObject().GetComponent<Canvas>();
    path.push_back(canvas ? canvas->sortingOrder : 0);
    return {path.rbegin(), path.rend()};
}

// A button still popping in (scaled to nothing) is not there to press yet.
void ClickIfShown(Button* button) {
    if (button && button->gameObject().activeInHierarchy() && button->IsInteractable() &&
        button->transform().lossyScale().x > 0.f)
        button->onClick.Invoke();
}

} // namespace

KeyboardShortcuts* KeyboardShortcuts::Instance() {
    return s_Instance.Find();
}

void KeyboardShortcuts::RegisterWindow(View* view, std::function<void()> close) {
    if (view && close) m_Windows.push_back({view, std::move(close)});
}

void KeyboardShortcuts::Update() {
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::PadB) || Input::GetKeyDown(Key::PadBack))
        Escape();
    // Tab inside a text field moves between the fields; Shift+Tab is the other way round here.
    if (Input::GetKeyDown(Key::Tab) && !Input::KeyWentToText(Key::Tab))
        StepTab(Input::GetKey(Key::Shift) ? -1 : 1);
    if (Input::GetKeyDown(Key::PadRightShoulder)) StepTab(1);
    if (Input::GetKeyDown(Key::PadLeftShoulder)) StepTab(-1);
    if (Input::GetKeyDown(Key::PadStart)) ToggleSettings();
    // Space (or X) is a finger on the field for as long as it is held, so the held-finger boost
    // repeats as it does for a finger.
    if ((Input::GetKeyDown(Key::Space) && !Input::KeyWentToText(Key::Space)) || Input::GetKeyDown(Key::PadX))
        TapField(true);
    if (m_Tapping && !Input::GetKey(Key::Space) && !Input::GetKey(Key::PadX)) TapField(false);
}

void KeyboardShortcuts::OnDisable() {
    if (m_Tapping) TapField(false);
}

bool KeyboardShortcuts::windowOpen() const {
    for (const Window& w : m_Windows)
        if (View* v = w.view.get(); v && v->isShown()) return true;
    return false;
}

bool KeyboardShortcuts::StepTab(int by) {
    TabBar* bar = m_Screens ? m_Screens->m_TabBar : nullptr;
    if (!bar || bar->tabs.empty() || windowOpen()) return false;
    const int n = int(bar->tabs.size());
    const int from = bar->selected() >= 0 ? bar->selected() : (by > 0 ? -1 : n);
    for (int k = 1; k <= n; ++k) {
        const int i = ((from + by * k) % n + n) % n;
        const Button* tab = bar->tabs[size_t(i)];
        if (tab && tab->isActiveAndEnabled() && tab->IsInteractable()) {
            bar->Select(i);
            FocusOpenScreen();
            return true;
        }
    }
    return false;
}

bool KeyboardShortcuts::ToggleSettings() {
    const int settings = ScreenTabIndex("settings");
    if (!m_Screens || settings < 0) return false;
    if (m_Screens->open() == settings) {
        if (windowOpen()) return false; // a window over the settings goes first, by B or Escape
        m_Screens->Open(-1);
        return true;
    }
    if (windowOpen()) return false;
    m_Screens->Open(settings);
    FocusOpenScreen();
    return true;
}

// A screen opened by a key is used by keys next: the focus goes into it.
void KeyboardShortcuts::FocusOpenScreen() {
    const int open = m_Screens ? m_Screens->open() : -1;
    FocusNavigator* focus = FocusNavigator::Instance();
    if (open < 0 || size_t(open) >= m_Screens->m_Views.size() || !focus) return;
    if (View* v = m_Screens->m_Views[size_t(open)]) focus->FocusInside(v);
}

// Through the pointer's ordinary path, so the field reacts as to a finger; only where a finger
// would reach the field itself: no window, no screen over it.
void KeyboardShortcuts::TapField(bool down) {
    if (!down) {
        m_Tapping = false;
        Input::PointerUp(m_FieldPoint, Input::KEY_POINTER_ID);
        return;
    }
    if (m_Tapping || windowOpen() || (m_Screens && m_Screens->open() >= 0)) return;
    if (Input::RaycastUI(m_FieldPoint)) return;
    m_Tapping = true;
    Input::PointerDown(m_FieldPoint, Input::KEY_POINTER_ID);
}

bool KeyboardShortcuts::Escape() {
    const Window* top = nullptr;
    std::vector<int> topOrder;
    for (const Window& w : m_Windows) {
        View* v = w.view.get();
        if (!v || !v->isShown()) continue;
        std::vector<int> order = DrawOrder(v->m_View ? v->m_View->transform() : v->transform());
        if (!top || order > topOrder) {
            top = &w;
            topOrder = std::move(order);
        }
    }
    if (top) {
        auto close = top->close; // a close may register windows and move the list
        close();
        return true;
    }
    if (m_Screens && m_Screens->open() >= 0) {
        m_Screens->Open(-1);
        return true;
    }
    return false;
}

void BuildKeyboardShortcuts(MainSceneRefs& refs) {
    auto* keys = GameObject::Create("KeyboardShortcuts")->AddComponent<KeyboardShortcuts>();
    keys->m_Screens = refs.screens;
    keys->m_FieldPoint = {float(gfx::CANVAS_WIDTH) * 0.5f, (FIELD_TOP + FIELD_BOTTOM) * 0.5f};
    auto* focus = GameObject::Create("FocusNavigator")->AddComponent<FocusNavigator>();
    focus->ringColor = FOCUS_RING;
    focus->ringCorners = {"ui/focus_corner_tl", "ui/focus_corner_tr", "ui/focus_corner_bl",
                          "ui/focus_corner_br"};
    if (MaxDamageDungeonController* c = refs.maxDamageDungeonController; c && c->m_ResultView) {
        // As its confirm button, once that is shown: the run's rewards are taken.
        Handle<MaxDamageDungeonResultView> v = c->m_ResultView;
        keys->RegisterWindow(c->m_ResultView, [v] {
            if (v) ClickIfShown(v->m_ConfirmButton);
        });
    }
    if (LevelUpController* c = refs.levelUpController; c && c->m_LevelUpView) {
        // As its confirm button, once that is shown: the rewards are taken, never thrown away.
        Handle<LevelUpView> v = c->m_LevelUpView;
        keys->RegisterWindow(c->m_LevelUpView, [v] {
            if (v) ClickIfShown(v->m_ConfirmButton);
        });
    }
    if (UnlockViewController* c = refs.unlockViewController; c && c->m_View) {
        Handle<UnlockViewController> weak = c;
        keys->RegisterWindow(c->m_View, [weak] {
            if (weak) weak->Show(false);
        });
    }
    if (TutorialController* c = refs.tutorialController; c && c->m_TutorialView) {
        Handle<TutorialController> weak = c;
        keys->RegisterWindow(c->m_TutorialView, [weak] {
            if (weak) weak->Show(false);
        });
    }
}

} // namespace edgefall::scenes
