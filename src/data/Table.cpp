/*
 * Keeps rows in a vector and maps each id to its row's index, so finding a row by id is a hash
 * lookup, while names and columns are scanned in order. AddRow fills both containers and Clear
 * empties both, which keeps them in step. New rows get one ZeroValue cell per schema column.
 */
#include "data/Table.h"

#include <spdlog/fmt/fmt.h>

namespace edgefall {

Value ZeroValue(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Int:
        return int32_t(0);
    case ColumnKind::Float:
        return 0.f;
    case ColumnKind::Double:
    case ColumnKind::Time:
        return 0.0;
    case ColumnKind::Bool:
        return false;
    case ColumnKind::Vector:
        return Vec3{};
    case ColumnKind::Ref:
        return RowId{};
    case ColumnKind::RefList:
        return std::vector<RowId>{};
    case ColumnKind::BigText:
    case ColumnKind::NumberText:
        // Numeric text starts as "0" rather than empty, so a fresh cell already reads as a number.
        return std::string("0");
    default:
        return std::string();
    }
}

std::optional<RowId> RowId::FromHex(std::string_view text) {
    if (text.size() != 32) return std::nullopt;
    uint64_t parts[2] = {0, 0};
    for (size_t i = 0; i < 32; ++i) {
        const char c = text[i];
        uint64_t d;
        if (c >= '0' && c <= '9')
            d = uint64_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = uint64_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = uint64_t(c - 'A' + 10);
        else
            return std::nullopt;
        // Digits 0-15 build the first half, 16-31 the second; "1f" goes 0, 1, then 1 * 16 + 15 =
        // 31.
        parts[i / 16] = (parts[i / 16] << 4) | d;
    }
    return RowId{parts[0], parts[1]};
}

std::string RowId::ToHex() const {
    // Zero padding keeps the text at 32 digits, the only length FromHex accepts.
    return fmt::format("{:016x}{:016x}", hi, lo);
}

int Table::ColumnPosition(uint16_t columnId) const {
    for (int i = 0; i < columnCount(); ++i)
        if (m_Def->columns[size_t(i)].id == columnId) return i;
    return -1;
}

int Table::ColumnPosition(std::string_view columnName) const {
    for (int i = 0; i < columnCount(); ++i)
        if (m_Def->columns[size_t(i)].name == columnName) return i;
    return -1;
}

int Table::IndexOf(RowId id) const {
    if (id.IsNull()) return -1;
    auto it = m_ById.find(id);
    return it == m_ById.end() ? -1 : it->second;
}

int Table::IndexOfName(std::string_view rowName) const {
    for (int i = 0; i < RowCount(); ++i)
        if (m_Rows[size_t(i)].name == rowName) return i;
    return -1;
}

int Table::AddRow(RowId id, std::string rowName) {
    if (id.IsNull() || m_ById.count(id)) return -1;
    Row row;
    row.id = id;
    row.name = std::move(rowName);
    row.values.reserve(size_t(columnCount()));
    for (const auto& c : m_Def->columns)
        row.values.push_back(ZeroValue(c.kind));
    // May reallocate the vector, so a Row reference taken earlier can dangle; hold the index
    // instead.
    m_Rows.push_back(std::move(row));
    const int index = int(m_Rows.size()) - 1;
    m_ById.emplace(id, index);
    return index;
}

void Table::Clear() {
    m_Rows.clear();
    m_ById.clear();
}

} // namespace edgefall
