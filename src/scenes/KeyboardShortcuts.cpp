#include "scenes/KeyboardShortcuts.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneInstance.h"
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
    if (Input::GetKeyDown(Key::Escape)) Escape();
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
