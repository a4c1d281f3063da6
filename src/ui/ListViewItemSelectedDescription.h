#pragma once
// The data of one icon cell of a selectable grid. A setter that changes a value sends a notice
// with the property's name, so the grid binds that cell again.
#include <functional>
#include <string>
#include <string_view>

namespace edgefall {

class ListViewItemSelectedDescription {
  public:
    using PropertyChanged = std::function<void(ListViewItemSelectedDescription&, std::string_view name)>;

    virtual ~ListViewItemSelectedDescription() = default;

    int m_Index = 0;
    std::string m_Icon; // sprite key
    bool m_Selected = false;
    bool m_Locked = false;
    // Set by the grid that shows the item.
    PropertyChanged m_OnPropertyChanged;

    int index() const { return m_Index; }
    void index(int v);
    const std::string& icon() const { return m_Icon; }
    void icon(std::string_view v);
    bool selected() const { return m_Selected; }
    void selected(bool v);
    bool locked() const { return m_Locked; }
    void locked(bool v);

  private:
    void Changed(std::string_view name);
};

} // namespace edgefall
