#pragma once
// A screen shown or hidden as a whole (armory, shop, book, level-up, unlock notice, ...).
#include "engine/Component.h"

namespace edgefall {

class View : public Component {
  public:
    // The view's own object; the object carrying the view when the builder leaves it empty.
    GameObject* m_View = nullptr;

    // Creation (deferred while the view starts hidden, hence the fallback in viewObject()).
    void Awake() override;
    virtual void Show(bool value);
    bool isShown() const;

  protected:
    GameObject& viewObject();
    const GameObject& viewObject() const;
};

} // namespace edgefall
