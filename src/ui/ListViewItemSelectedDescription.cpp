/*
 * Stores each property and then reports it by name. An equal value returns early, which keeps a
 * bind that writes the same flag back from starting another bind.
 */
#include "ui/ListViewItemSelectedDescription.h"

namespace edgefall {

void ListViewItemSelectedDescription::Changed(std::string_view name) {
    // Without a callback the new value is still stored.
    if (m_OnPropertyChanged) m_OnPropertyChanged(*this, name);
}

void ListViewItemSelectedDescription::index(int v) {
    if (m_Index == v) return;
    m_Index = v;
    Changed("Index");
}

void ListViewItemSelectedDescription::icon(std::string_view v) {
    if (m_Icon == v) return;
    m_Icon = v;
    Changed("Icon");
}

void ListViewItemSelectedDescription::selected(bool v) {
    if (m_Selected == v) return;
    m_Selected = v;
    Changed("Selected");
}

void ListViewItemSelectedDescription::locked(bool v) {
    if (m_Locked == v) return;
    m_Locked = v;
    Changed("Locked");
}

} // namespace edgefall
