#pragma once
// A view that pops in with a short overshooting scale tween.
#include "engine/Tween.h"
#include "ui/View.h"

namespace edgefall {

class PopupView : public View {
  public:
    static constexpr float m_PopupInterval = 0.2f;

    void Show(bool value) override;

  private:
    Sequence m_PopSeq;
};

} // namespace edgefall
