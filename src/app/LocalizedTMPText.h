#pragma once
// The outlined-text variant: shows its key's text once, when it starts.
#include "engine/Component.h"

#include <string>

namespace edgefall {

class Text;

class LocalizedTMPText final : public Component {
  public:
    std::string m_LocalizationKey; // set in the scene; may be empty
    Text* m_Text = nullptr;        // default: the Text on this object

    void Awake() override; // creation: finds the Text
    void Start() override; // before its first frame: shows the key's text when there is one
};

} // namespace edgefall
