#pragma once
// A row of the forge list: its level, its effect now and at the next level, its price and, for
// the gold upgrades, a dot when it is affordable. Everything is rebuilt from the forge record on
// every bind.
#include "ui/ListViewIconButtonsItemComponent.h"

#include <string>
#include <string_view>

namespace edgefall {

class ForgeData;
class SwordController;
class Text;

class ListViewIconForgeItemComponent final : public ListViewIconButtonsItemComponent {
  public:
    static constexpr int MAX_LEVEL = 100;

    // ---- Set up in the row's template. ----
    SwordController* m_SwordController = nullptr; // found in the scene when left empty
    Text* m_Level = nullptr;
    GameObject* m_WeaponNotiDot = nullptr; // the row's dot, shown or hidden as a whole

    void SetData(ListViewIconButtonsItemDescription& item) override;
    void UpdateContent(ListViewIconButtonsItemDescription& item) override;

    // The row's price and finished mark from the forge record, with or without a row on screen
    // (the list binds only the rows in view; a click elsewhere, or the spender, pays this price).
    static void UpdatePrice(ListViewIconButtonsItemDescription& item);
    // The forge level the row id shows; -1 for an id of no forge row.
    static int LevelOf(std::string_view id, const ForgeData& forge);

  private:
    // Below maxLevel the description formatted with both values; at it the "_MAX_LEVEL" form
    // with the current value only, and the row is marked finished.
    void UpdateDescription(ListViewIconButtonsItemDescription& item, int level, int maxLevel,
                           std::string_view currVal, std::string_view nextVal);
    void SetLevelText(int level);
    void SetDot(bool on);
    SwordController* swordController();
};

} // namespace edgefall
