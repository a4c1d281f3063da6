/*
 * Shows or hides a target object: m_View, or the component's own object without one.
 */
#include "ui/View.h"

#include "engine/GameObject.h"

namespace edgefall {

void View::Awake() {
    if (!m_View) m_View = &gameObject();
}

GameObject& View::viewObject() {
    // The fallback also serves calls made before Awake.
    return m_View ? *m_View : gameObject();
}
const GameObject& View::viewObject() const {
    return m_View ? *m_View : gameObject();
}

void View::Show(bool value) {
    viewObject().SetActive(value);
}

bool View::isShown() const {
    return viewObject().activeInHierarchy();
}

} // namespace edgefall
