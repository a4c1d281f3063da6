#pragma once
// One table of the game database: its schema and its ordered rows. Rows are never removed; a row
// keeps its index, its name and its id for the life of the store.
#include "data/RowId.h"
#include "data/Schema.h"
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace edgefall {

// int, float, double (also time), bool, text (also big text, number text, sprite, asset),
// vector, row reference (null id = none), row list.
using Value = std::variant<int32_t, float, double, bool, std::string, Vec3, RowId, std::vector<RowId>>;

Value ZeroValue(ColumnKind kind);

struct Row {
    RowId id;
    std::string name;
    std::vector<Value> values; // by column position; position 0 (name) is unused
};

class Table final {
  public:
    explicit Table(const TableDef& def) : m_Def(&def) {}

    const TableDef& def() const { return *m_Def; }
    TableId id() const { return m_Def->id; }
    std::string_view name() const { return m_Def->name; }
    const ColumnDef& column(int position) const { return m_Def->columns[size_t(position)]; }
    int columnCount() const { return int(m_Def->columns.size()); }
    // Position of a column by id or by name, -1 when unknown.
    int ColumnPosition(uint16_t columnId) const;
    int ColumnPosition(std::string_view columnName) const;

    int RowCount() const { return int(m_Rows.size()); }
    bool ValidIndex(int index) const { return index >= 0 && index < int(m_Rows.size()); }
    Row& row(int index) { return m_Rows[size_t(index)]; }
    const Row& row(int index) const { return m_Rows[size_t(index)]; }
    int IndexOf(RowId id) const;
    // First row in index order with that name, -1 when none.
    int IndexOfName(std::string_view rowName) const;
    // Appends a row with every column at its zero value; -1 when the id is taken.
    int AddRow(RowId id, std::string rowName);
    void Clear();

    // Never true here: tables live as long as the store. Kept for the cached handles.
    bool deleted() const { return false; }

  private:
    const TableDef* m_Def;
    std::vector<Row> m_Rows;
    std::unordered_map<RowId, int, RowIdHash> m_ById;
};

} // namespace edgefall
