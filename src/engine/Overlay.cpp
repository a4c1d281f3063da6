#include "engine/Overlay.h"

#include <algorithm>
#include <vector>

namespace edgefall::Overlay {
namespace {
std::vector<IOverlayDrawer*>& drawers() {
    static std::vector<IOverlayDrawer*> list;
    return list;
}
} // namespace

void Add(IOverlayDrawer* drawer) {
    auto& list = drawers();
    if (drawer && std::find(list.begin(), list.end(), drawer) == list.end()) list.push_back(drawer);
}

void Remove(IOverlayDrawer* drawer) {
    auto& list = drawers();
    list.erase(std::remove(list.begin(), list.end(), drawer), list.end());
}

bool shown() {
    for (const IOverlayDrawer* d : drawers())
        if (d->overlayShown()) return true;
    return false;
}

void Draw(ImmediateUI& ui) {
    // By index: a button's action may add or remove a drawer in the middle of the pass.
    auto& list = drawers();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->overlayShown()) list[i]->DrawOverlay(ui);
}

} // namespace edgefall::Overlay
