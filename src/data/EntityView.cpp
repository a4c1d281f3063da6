/*
 * Moves values between a view's typed accessors and the cells of its row. Column getters and
 * setters go through Slot, which checks the row and the column before a cell is touched. A getter
 * falls back to a zero value when the cell is absent or of another kind, while a setter stores
 * first and then notifies the store's events. Reverse references are found by scanning, and new
 * row ids come from a separate generator.
 */
#include "data/EntityView.h"

#include "engine/Log.h"

#include <spdlog/fmt/fmt.h>

namespace edgefall {
namespace {
// Getters return these by reference as fallbacks, so they must outlive the call; a local would
// dangle.
const std::string EMPTY_TEXT;
const std::vector<RowId> EMPTY_LIST;
} // namespace

// The row is checked first because a null view has no table to ask. Column 0 and numbers at or
// past values.size() are refused: with 4 values, 1 to 3 pass.
Value* EntityBase::Slot(int col, const char* what) const {
    if (IsNull()) {
        Log::Error(fmt::format("[GameDatabase] {} of a row that does not exist", what));
        return nullptr;
    }
    Row& row = m_Table->row(m_Index);
    if (col <= 0 || size_t(col) >= row.values.size()) {
        Log::Error(fmt::format("[GameDatabase] {}: table {} has no column {}", what, m_Table->name(), col));
        return nullptr;
    }
    return &row.values[size_t(col)];
}

const std::string& EntityBase::name() const {
    return IsNull() ? EMPTY_TEXT : m_Table->row(m_Index).name;
}

// Forms the whole body of a getter. Kinds are not converted: an int cell holding 5 read as float
// gives 0, not 5.
#define EF_GET(T, fallback)                                                                                  \
    Value* v = Slot(col, "read");                                                                            \
    if (!v) return fallback;                                                                                 \
    if (auto p = std::get_if<T>(v)) return *p;                                                               \
    return fallback;

int32_t EntityBase::GetInt(int col) const {
    EF_GET(int32_t, 0)
}
float EntityBase::GetFloat(int col) const {
    EF_GET(float, 0.f)
}
double EntityBase::GetDouble(int col) const {
    EF_GET(double, 0.0)
}
bool EntityBase::GetBool(int col) const {
    EF_GET(bool, false)
}
const std::string& EntityBase::GetText(int col) const {
    EF_GET(std::string, EMPTY_TEXT)} Vec3 EntityBase::GetVec(int col) const {
    EF_GET(Vec3, Vec3{})} RowId EntityBase::GetRef(int col) const {
    EF_GET(RowId, RowId{})
}
const std::vector<RowId>& EntityBase::GetRefList(int col) const {
    EF_GET(std::vector<RowId>, EMPTY_LIST)
}
#undef EF_GET

// Forms the whole body of a setter. Without the kind check, the assignment would switch the
// variant to another type and later reads would fall back to zero. Notify follows the store, so a
// reader that responds sees the new value; it is sent even when the value is unchanged.
#define EF_SET(T, expr)                                                                                      \
    Value* v = Slot(col, "write");                                                                           \
    if (!v) return;                                                                                          \
    if (!std::holds_alternative<T>(*v)) {                                                                    \
        Log::Error(                                                                                          \
            fmt::format("[GameDatabase] write of the wrong kind into {} column {}", m_Table->name(), col));  \
        return;                                                                                              \
    }                                                                                                        \
    *v = expr;                                                                                               \
    GameDatabase::Instance().events().Notify(m_Table->id(), m_Index, col);

void EntityBase::SetInt(int col, int32_t x) {
    EF_SET(int32_t, x)
}
void EntityBase::SetFloat(int col, float x) {
    EF_SET(float, x)
}
void EntityBase::SetDouble(int col, double x) {
    EF_SET(double, x)
}
void EntityBase::SetBool(int col, bool x) {
    EF_SET(bool, x)
}
void EntityBase::SetText(int col, std::string_view x) {
    Value* v = Slot(col, "write");
    if (!v) return;
    auto* s = std::get_if<std::string>(v);
    if (!s) return;
    s->assign(x.data(), x.size()); // reuses the string's buffer
    GameDatabase::Instance().events().Notify(m_Table->id(), m_Index, col);
}
void EntityBase::SetVec(int col, Vec3 x) {
    EF_SET(Vec3, x)
}
void EntityBase::SetRef(int col, const EntityBase& target) {
    // A null view has no table to ask for the column, so it skips this check; Slot then logs and
    // stops the write.
    if (!IsNull()) {
        const ColumnDef& def = m_Table->column(col);
        if (!target.IsNull() && target.tableId() != def.target) {
            Log::Error(fmt::format("[GameDatabase] {}.{} refers to table {}, not to {}", m_Table->name(),
                                   def.name, Schema::Get(def.target).name, target.table()->name()));
            return;
        }
    }
    // A null target has the id RowId{}, which is what a cleared reference holds.
    EF_SET(RowId, target.id())
}
void EntityBase::SetRefList(int col, std::vector<RowId> ids) {
    EF_SET(std::vector<RowId>, std::move(ids))
}
#undef EF_SET

// The name sits on the row, outside the numbered columns, so no column change is notified.
void EntityBase::SetName(std::string_view v) {
    if (IsNull()) return;
    m_Table->row(m_Index).name.assign(v.data(), v.size());
}

// Walks the whole table and returns indices in ascending order. col must be a column of from, as
// it indexes the values directly.
std::vector<int> EntityBase::ReferringRows(TableId from, int col) const {
    std::vector<int> hits;
    if (IsNull()) return hits;
    const RowId me = id();
    const Table& t = GameDatabase::Instance().table(from);
    for (int i = 0; i < t.RowCount(); ++i) {
        const Value& v = t.row(i).values[size_t(col)];
        if (auto r = std::get_if<RowId>(&v)) {
            if (*r == me) hits.push_back(i);
        } else if (auto list = std::get_if<std::vector<RowId>>(&v)) {
            for (const RowId& x : *list)
                if (x == me) {
                    hits.push_back(i);
                    // One hit per row, even when its list names this row twice.
                    break;
                }
        }
    }
    return hits;
}

RowId NewRowId() {
    // Not the game's generator: making a row must not shift the seeded stream of the game.
    static uint64_t state = 0x5DEECE66D1234567ull;
    // A SplitMix64 step: the state advances by a constant and is then mixed.
    auto next = [] {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    // Braces evaluate left to right. The state starts equal in each run, so ids repeat across runs
    // and NewEntity retries those already taken.
    RowId id{next(), next()};
    // RowId{} stands for no row, so a new row must not get it.
    if (id.IsNull()) id.lo = 1;
    return id;
}

} // namespace edgefall
