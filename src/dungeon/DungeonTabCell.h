#pragma once
// One entry of the dungeon tab: its localized title and a description hook.
#include "engine/Component.h"

#include <string>

namespace edgefall {

class Text;

class DungeonTabCell : public Component {
  public:
    std::string m_TitleKey;
    std::string m_DescKey;
    Text* m_TitleText = nullptr;
    Text* m_DescText = nullptr;

    void Start() override; // the title from its key, then the description hook
    virtual void UpdateDescription() {}
};

} // namespace edgefall
