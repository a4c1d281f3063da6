/*
 * Builds the rows of a selling list from a JSON resource. LoadList checks the document first, then
 * each row in turn, and appends a row only once its id, texts and price type have all passed.
 * Prices and actions are not read here, so they keep their defaults until set elsewhere.
 */
#include "ui/ListViewIconButtonsItemDescription.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace edgefall {
namespace {

// Matching is exact and case-sensitive; an unknown name gives no value, which makes LoadList skip
// the row.
std::optional<PriceType> PriceTypeOf(std::string_view name) {
    if (name == "GOLD") return PriceType::GOLD;
    if (name == "RUBY") return PriceType::RUBY;
    if (name == "ADVERTISEMENT") return PriceType::ADVERTISEMENT;
    return std::nullopt;
}

// An optional text field: absent gives "", another kind of value makes the row bad.
bool ReadText(const nlohmann::json& row, const char* key, std::string& out) {
    const auto it = row.find(key);
    // Leaves out untouched, which is still empty in a newly made item.
    if (it == row.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

} // namespace

std::vector<std::shared_ptr<ListViewIconButtonsItemDescription>>
ListViewIconButtonsItemDescription::LoadList(std::string_view resourcePath) {
    std::vector<std::shared_ptr<ListViewIconButtonsItemDescription>> rows;
    const std::string where = "ListViewIconButtonsItemDescription::LoadList - " + std::string(resourcePath);
    const std::optional<std::string> text = Resources::LoadText(resourcePath);
    if (!text) {
        Log::Error(where + ": no such file");
        return rows;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, tested on the
    // next line.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    // The order matters: indexing a const JSON object by a key it lacks is undefined, so contains
    // must come before doc["rows"].
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("rows") || !doc["rows"].is_array()) {
        Log::Error(where + ": not a list of rows");
        return rows;
    }
    const nlohmann::json& list = doc["rows"];
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& row = list[i];
        const std::string bad = where + ": row " + std::to_string(i) + " skipped: ";
        if (!row.is_object()) {
            Log::Error(bad + "not an object");
            continue;
        }
        // Shared ownership lets a row component hold a weak reference through weak_from_this and
        // notice when the item is gone.
        auto item = std::make_shared<ListViewIconButtonsItemDescription>();
        const auto id = row.find("id");
        // The type test must precede get, which throws for a value that is not a string.
        if (id == row.end() || !id->is_string() || id->get<std::string>().empty()) {
            Log::Error(bad + "no id");
            continue;
        }
        item->m_Id = id->get<std::string>();
        if (!ReadText(row, "icon", item->m_Icon) || !ReadText(row, "title", item->m_Title) ||
            !ReadText(row, "description", item->m_Description)) {
            Log::Error(bad + "icon, title and description must be texts");
            continue;
        }
        const auto type = row.find("priceType");
        const std::optional<PriceType> priceType =
            type != row.end() && type->is_string() ? PriceTypeOf(type->get<std::string>()) : std::nullopt;
        if (!priceType) {
            Log::Error(bad + "priceType must be GOLD, RUBY or ADVERTISEMENT");
            continue;
        }
        item->m_PriceType = *priceType;
        // Numbered by rows kept, not by place in the file: if the second of three is bad, the
        // third gets index 1, so indices have no gaps.
        item->m_Index = int(rows.size());
        rows.push_back(std::move(item));
    }
    return rows;
}

} // namespace edgefall
