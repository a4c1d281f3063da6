#pragma once
// Shows the English or the Korean picture on an Image, by the loaded language, when it starts.
#include "engine/Component.h"

#include <string>

namespace edgefall {

class Image;

class LocalizedImage final : public Component {
  public:
    Image* image = nullptr;    // may be left empty: the Image on this object, added when missing
    std::string englishSprite; // image keys
    std::string koreanSprite;

    void Start() override; // before its first frame
};

} // namespace edgefall
