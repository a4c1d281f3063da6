/*
 * Clicks run through OnTab into Select, which stores the index, retints the row and only then
 * raises onChanged, so a listener already sees the new selection.
 */
#include "engine/TabBar.h"

#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Text.h"

namespace edgefall {

void TabBar::Awake() {
    // Each lambda holds its own slot number, so tabs must be filled and in final order before this
    // runs.
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]) tabs[i]->onClick.AddListener([this, i] { OnTab(int(i)); });
    Tint();
}

void TabBar::OnTab(int index) {
    if (index == m_Selected) {
        if (allowNone) Select(-1);
        return;
    }
    Select(index);
}

void TabBar::Select(int index, bool notify) {
    if (index < -1 || index >= int(tabs.size())) return;
    // Compared before m_Selected is overwritten; reselecting the same tab retints but raises
    // nothing.
    const bool changed = index != m_Selected;
    m_Selected = index;
    Tint();
    if (changed && notify && onChanged) onChanged(index);
}

void TabBar::SetTabName(int index, std::string name) {
    if (index >= 0 && size_t(index) < labels.size() && labels[size_t(index)])
        labels[size_t(index)]->SetText(std::move(name));
}

void TabBar::Tint() {
    for (size_t i = 0; i < tabs.size(); ++i) {
        Button* tab = tabs[i];
        if (!tab) continue;
        Graphic* g = tab->targetGraphic ? tab->targetGraphic : tab->GetComponent<Graphic>();
        if (g) g->color = int(i) == m_Selected ? selectedColor : normalColor;
    }
}

} // namespace edgefall
