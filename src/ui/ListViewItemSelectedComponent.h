#pragma once
// One icon cell of a selectable grid: a background, the icon, a selection mark and a lock mark.
#include "engine/Component.h"

#include <string>

namespace edgefall {

class Image;
class ListViewItemSelectedDescription;

class ListViewItemSelectedComponent : public Component {
  public:
    Image* m_Background = nullptr;
    Image* m_Icon = nullptr;
    Image* m_Selected = nullptr; // the selection mark
    Image* m_Locked = nullptr;   // the lock mark
    std::string m_NormalStateSprite;
    std::string m_SelectedStateSprite;
    ListViewItemSelectedDescription* m_Data = nullptr; // the item shown now

    virtual void SetData(ListViewItemSelectedDescription& item);
    void SelectItem();
    void DeselectItem();
    void LockItem();
    void UnlockItem();
    bool isLocked() const;
};

} // namespace edgefall
