#pragma once
// The data of one selling row (forge, armory, shop): icon, texts, price and what its buy button
// does. Setters store only a value that differs and send no notice: the screens refresh rows.
#include "core/BigInteger.h"
#include "data/PriceType.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace edgefall {

class ListViewIconButtonsItemDescription
    : public std::enable_shared_from_this<ListViewIconButtonsItemDescription> {
  public:
    using Action = std::function<void(PriceType, const BigInteger&)>;

    virtual ~ListViewIconButtonsItemDescription() = default;

    std::string m_Id;
    int m_Index = 0;
    std::string m_Icon;        // sprite key
    std::string m_Title;       // localization key
    std::string m_Description; // localization key
    Action m_Action;
    BigInteger m_Price;
    PriceType m_PriceType = PriceType::GOLD;
    bool m_Purchased = false;

    const std::string& id() const { return m_Id; }
    void id(std::string_view v) {
        if (m_Id != v) m_Id = v;
    }
    int index() const { return m_Index; }
    void index(int v) { m_Index = v; }
    const std::string& icon() const { return m_Icon; }
    void icon(std::string_view v) {
        if (m_Icon != v) m_Icon = v;
    }
    const std::string& title() const { return m_Title; }
    void title(std::string_view v) {
        if (m_Title != v) m_Title = v;
    }
    const std::string& description() const { return m_Description; }
    void description(std::string_view v) {
        if (m_Description != v) m_Description = v;
    }
    const Action& action() const { return m_Action; }
    void action(Action v) { m_Action = std::move(v); }
    const BigInteger& price() const { return m_Price; }
    void price(const BigInteger& v) {
        if (m_Price != v) m_Price = v;
    }
    PriceType priceType() const { return m_PriceType; }
    void priceType(PriceType v) { m_PriceType = v; }
    bool purchased() const { return m_Purchased; }
    void purchased(bool v) { m_Purchased = v; }

    // The authored rows of a list, in display order, from a JSON text resource:
    // {"rows": [{"id", "icon", "title", "description", "priceType": "GOLD"|"RUBY"|"ADVERTISEMENT"}]}.
    // A bad row is logged and skipped; a missing or unreadable file logs and gives no rows.
    static std::vector<std::shared_ptr<ListViewIconButtonsItemDescription>>
    LoadList(std::string_view resourcePath);
};

} // namespace edgefall
