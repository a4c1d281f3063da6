#pragma once
// Puts the text of a key on the Text of its object when it starts, and on request.
#include "engine/Component.h"

#include <string>
#include <string_view>

namespace edgefall {

class Text;

class LocalizedText final : public Component {
  public:
    std::string m_LocalizationKey; // set in the scene; may be empty
    Text* m_Text = nullptr;        // default: the Text on this object

    // Shows the key's text and remembers the key; a missing key keeps both as they were.
    void SetTextWithKey(std::string_view key);

    void Awake() override; // creation: finds the Text
    void Start() override; // before its first frame: shows m_LocalizationKey
};

} // namespace edgefall
