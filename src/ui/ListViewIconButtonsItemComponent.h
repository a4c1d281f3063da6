#pragma once
// The base of the selling rows' components. Rows are recycled by the list: every SetData
// rebuilds the row's look and click handler from its data, so a row keeps nothing of the item
// it showed before.
#include "core/BigInteger.h"
#include "data/PriceType.h"
#include "engine/Component.h"

#include <memory>

namespace edgefall {

class BuyButton;
class Image;
class ListViewIconButtonsItemDescription;
class Text;

class ListViewIconButtonsItemComponent : public Component {
  public:
    Image* m_Icon = nullptr;
    Text* m_Title = nullptr;
    Text* m_Description = nullptr;
    BuyButton* m_Button = nullptr;

    // Called by the list on every (re)bind.
    virtual void SetData(ListViewIconButtonsItemDescription& item) {}
    virtual void UpdateContent(ListViewIconButtonsItemDescription& item) {}

    // The item the buy button is bound to now (null when none, or when it is gone).
    ListViewIconButtonsItemDescription* boundItem() const;

    // The player holds at least `price` of that currency (a free price always passes).
    static bool CanAfford(PriceType type, const BigInteger& price);

  protected:
    // Clears the buy button's click handlers and adds one that invokes the item's action with
    // its price type and price as they are at the time of the click.
    void BindBuyClick(ListViewIconButtonsItemDescription& item);

  private:
    void InvokeBoundAction();

    ListViewIconButtonsItemDescription* m_BoundItem = nullptr;
    std::weak_ptr<ListViewIconButtonsItemDescription> m_BoundWeak; // empty for unshared items
    bool m_BoundShared = false;
    BigInteger m_ClickPrice; // the price handed to the action, kept apart from the row's own
};

} // namespace edgefall
