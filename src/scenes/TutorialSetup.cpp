// The tutorial window of "1.Main".
#include "engine/GameObject.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/SceneBuild.h"
#include "scenes/TutorialController.h"
#include "ui/View.h"

namespace edgefall::scenes {

void BuildTutorial(MainSceneRefs& refs) {
    // Placeholder until the paged tutorial exists: an empty full-screen view, hidden at start.
    GameObject* view = MakeStretched("TutorialView", refs.windowCanvas ? refs.windowCanvas : refs.canvas);
    refs.tutorialView = view->AddComponent<View>();
    view->SetActive(false);
    refs.tutorialController = GameObject::Create("TutorialController")->AddComponent<TutorialController>();
    refs.tutorialController->m_TutorialView = refs.tutorialView;
}

} // namespace edgefall::scenes
