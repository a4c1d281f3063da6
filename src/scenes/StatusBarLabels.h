#pragma once
// Fills the status bar's gold, ruby and level texts from the player record when the scene starts
// and on Refresh. The currency controller takes over the live updates once the battle exists.
#include "engine/Component.h"

namespace edgefall {
class Text;
}

namespace edgefall::scenes {

class StatusBarLabels final : public Component {
  public:
    Text* m_GoldText = nullptr;
    Text* m_RubyText = nullptr;
    Text* m_LevelText = nullptr;

    void Start() override; // before its first frame
    void Refresh();
};

} // namespace edgefall::scenes
