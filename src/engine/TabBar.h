#pragma once
// A row of tab buttons, one selected at a time. Tapping a tab selects it and tints it with
// selectedColor (the others normalColor, on each tab's target graphic); with allowNone, tapping
// the selected tab again closes it (-1). onChanged gets the new index on every change.
#include "engine/Component.h"
#include "engine/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace edgefall {

class Button;
class Text;

class TabBar final : public Component {
  public:
    std::vector<Button*> tabs;
    std::vector<Text*> labels; // optional, in the order of tabs
    Color normalColor{255, 255, 255, 255};
    Color selectedColor{255, 220, 120, 255};
    bool allowNone = false;
    std::function<void(int)> onChanged; // new index, -1 for none

    // -1 closes every tab; another index out of range is ignored. notify: raise onChanged if it
    // changed. Taps close the open tab only with allowNone.
    void Select(int index, bool notify = true);
    int selected() const { return m_Selected; }
    void SetTabName(int index, std::string name);

    void Awake() override; // binds the tabs' clicks

  private:
    void OnTab(int index);
    void Tint();
    int m_Selected = -1;
};

} // namespace edgefall
