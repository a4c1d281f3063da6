#pragma once
// A switch that steps through several values, each shown by a picture and a title.
#include "engine/Component.h"
#include "ui/ValueEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace edgefall {

class Image;
class Text;

struct ToggleContent {
    std::string m_Sprite;
    std::string m_Title;
};

class MultipleToggleSwitch final : public Component {
  public:
    Image* m_Icon = nullptr;
    Text* m_Text = nullptr;
    std::vector<ToggleContent> m_Contents; // one per value, in value order
    ValueEvent<int32_t> m_OnValueChanged;

    void InitValue(int32_t value);
    // Past the end shows the last entry; below 0 shows the first (logged).
    void SetValue(int32_t value);
    // The next value, back to 0 after the last.
    void ToggleValue();
    int32_t currVal() const { return m_CurrVal; }

  private:
    int32_t m_CurrVal = 0;
};

} // namespace edgefall
