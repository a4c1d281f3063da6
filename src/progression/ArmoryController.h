#pragma once
// The armory screen's controller. For now only the list rebuild that a level-up asks for; the
// slot list itself arrives with the armory screen.
#include "engine/Component.h"

namespace edgefall {

class ArmoryController final : public Component {
  public:
    // Rebuilds the list's rows from the slot records (slot and weapon blocks depend on the level).
    void UpdateListView();
    int listBuildCount() const { return m_ListBuildCount; }

  private:
    int m_ListBuildCount = 0;
};

} // namespace edgefall
