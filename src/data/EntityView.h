/*
 * Gives table rows a typed face without copying them. EntityBase holds the table and index and
 * does the untyped cell access by column number; EntityView adds the fixed table, lookups, scans
 * and row creation; the macros at the end generate the accessors that tie a column number to a C++
 * type. A write runs from f_x(v) through the matching Set method into the cell and then to the
 * store's events. Copies of a view share the same row, so a write through one is seen by the
 * others.
 */
#pragma once
// Typed row views: E_<Table> (data/Entities.h) derive from EntityView and expose each column as
// f_<column>() (getter) and f_<column>(value) (setter, writing the store at once). A view is a
// table and a row index; it reads through, so it always shows the row's current values. A
// default-made view is null (the "no row" of references and lookups).
#include "data/GameDatabase.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace edgefall {

// Copying a view copies a pointer and an index, never the row. It does not own the table, which
// has to outlive the view.
class EntityBase {
  public:
    EntityBase() = default;
    // An index the table does not accept leaves both members in their null state, so a failed
    // lookup can be passed straight in: index -1 gives the same view as the default constructor.
    EntityBase(Table* table, int index)
        : m_Table(table), m_Index(table && table->ValidIndex(index) ? index : -1) {
        if (m_Index < 0) m_Table = nullptr;
    }

    // The index is tested again on each call, not just at construction, so a view whose index has
    // stopped being valid reads as null instead of reaching outside the table.
    bool IsNull() const { return m_Table == nullptr || !m_Table->ValidIndex(m_Index); }
    explicit operator bool() const { return !IsNull(); }
    // Gives -1 for a null view, which the constructors turn back into a null view.
    int index() const { return IsNull() ? -1 : m_Index; }
    // A null view yields RowId{}, the same value that a cleared reference stores. SetRef relies on
    // this to clear a column.
    RowId id() const { return IsNull() ? RowId{} : m_Table->row(m_Index).id; }
    const std::string& name() const;
    Table* table() const { return m_Table; }
    // TableId(0) is only a filler for a view without a table, so test IsNull() before comparing
    // the result with a real table, as SetRef does.
    TableId tableId() const { return m_Table ? m_Table->id() : TableId(0); }
    // Compares position, not content: two rows with equal values differ, and so do rows at the
    // same index of different tables. Two default-made views are equal.
    friend bool operator==(const EntityBase& a, const EntityBase& b) {
        return a.m_Table == b.m_Table && a.index() == b.index();
    }

  protected:
    // The accessors by column number are protected so that callers go through the generated f_
    // members, which fix both the number and the type. Reading from a null view logs an error and
    // returns a zero value.
    int32_t GetInt(int col) const;
    float GetFloat(int col) const;
    double GetDouble(int col) const;
    bool GetBool(int col) const;
    // Refers to the stored string, not a copy, so a later write to the same cell changes what the
    // caller sees. Copy it to keep the old text. The list getter works the same way.
    const std::string& GetText(int col) const;
    Vec3 GetVec(int col) const;
    RowId GetRef(int col) const;
    const std::vector<RowId>& GetRefList(int col) const;
    void SetInt(int col, int32_t v);
    void SetFloat(int col, float v);
    void SetDouble(int col, double v);
    void SetBool(int col, bool v);
    void SetText(int col, std::string_view v);
    void SetVec(int col, Vec3 v);
    // Refuses a target from a table other than the one the column is defined for, leaving the old
    // reference in place. A null target clears it.
    void SetRef(int col, const EntityBase& target);
    void SetRefList(int col, std::vector<RowId> ids);
    void SetName(std::string_view v);
    // Rows of `from` whose column `col` refers to this row (references and lists alike).
    std::vector<int> ReferringRows(TableId from, int col) const;

    // Null exactly when the constructor was given no valid row; afterwards the pair is changed
    // only by assigning a whole view.
    Table* m_Table = nullptr;
    int m_Index = -1;

  private:
    // The shared gate for column access: returns the cell, or nullptr after logging. It hands out
    // a writable pointer from a const view because constness covers the view, not the row it
    // points to.
    Value* Slot(int col, const char* what) const;
};

// Derived is the class that inherits from this one, so lookups return the concrete row type
// without a cast. It must inherit these constructors, as the lookups build Derived from a table
// with an index or an id. TID ties the type to one table at compile time.
template <class Derived, TableId TID> class EntityView : public EntityBase {
  public:
    using Filter = std::function<bool(const Derived&)>;
    // Negative when a comes first, 0 when equal, positive otherwise.
    using Sort = std::function<int(const Derived&, const Derived&)>;
    static constexpr TableId TABLE = TID;

    EntityView() = default;
    // Looks the id up once and keeps only the index; later reads do not search again.
    explicit EntityView(RowId id) : EntityView(MetaDefault(), id) {}
    // Always makes a null view, since -1 is not a row index; the table passed in is not kept.
    explicit EntityView(Table* table) : EntityBase(table, -1) {}
    // The id is resolved here, and one that is not in the table gives a null view. This is how a
    // reference to an absent row reads as null.
    EntityView(Table* table, RowId id) : EntityBase(table, table ? table->IndexOf(id) : -1) {}
    // A table of another kind is swapped for nullptr, so the view becomes null instead of reading
    // another table's columns under these names.
    EntityView(Table* table, int index) : EntityBase(table && table->id() == TID ? table : nullptr, index) {}

    // The table, looked up by its fixed id.
    static Table* MetaDefault() { return &GameDatabase::Instance().table(TID); }
    static int CountEntities() { return MetaDefault()->RowCount(); }
    // One events object serves the whole store, so a listener reached through E_User::Events()
    // shares it with the other tables and has to tell them apart by table id.
    static StoreEvents& Events() { return GameDatabase::Instance().events(); }
    static const ColumnDef& Column(int position) { return MetaDefault()->column(position); }

    // The three lookups by id, index and name report failure through a null view, so test the
    // result before using it.
    static Derived GetEntity(RowId entityId) { return Derived(MetaDefault(), entityId); }
    static Derived GetEntity(int index) { return Derived(MetaDefault(), index); }
    static Derived GetEntity(std::string_view entityName) {
        Table* t = MetaDefault();
        return Derived(t, t->IndexOfName(entityName));
    }
    // Lets a string literal be passed directly. The argument must not be null, because
    // std::string_view measures its length. GetEntity(0) still picks the index overload, which
    // matches int exactly.
    static Derived GetEntity(const char* entityName) { return GetEntity(std::string_view(entityName)); }
    // First row in index order for which the filter holds (the first row for no filter); null when none.
    static Derived FindEntity(const Filter& filter = {}) {
        Table* t = MetaDefault();
        for (int i = 0; i < t->RowCount(); ++i) {
            Derived e(t, i);
            // Returns at once, so the filter is not run on the rows after the first match.
            if (!filter || filter(e)) return e;
        }
        return Derived();
    }
    // Appends the matching rows (all for no filter), ordered by sort when given, to result.
    static std::vector<Derived>& FindEntities(const Filter& filter, std::vector<Derived>& result,
                                              const Sort& sort = {}) {
        // Marks where the new rows begin, so that entries already in result are neither sorted nor
        // moved. With 2 entries present and 3 matches, only positions 2 to 4 are ordered.
        const size_t start = result.size();
        Table* t = MetaDefault();
        for (int i = 0; i < t->RowCount(); ++i) {
            Derived e(t, i);
            if (!filter || filter(e)) result.push_back(e);
        }
        // The sort is stable, so rows that compare as 0 stay in index order. The callback must
        // order rows consistently, with a before b implying b after a, or std::stable_sort has
        // undefined behaviour.
        if (sort)
            std::stable_sort(result.begin() + std::ptrdiff_t(start), result.end(),
                             [&](const Derived& a, const Derived& b) { return sort(a, b) < 0; });
        return result;
    }
    static std::vector<Derived> FindEntities(const Filter& filter = {}, const Sort& sort = {}) {
        std::vector<Derived> result;
        FindEntities(filter, result, sort);
        return result;
    }
    // The action gets a reference to a temporary view: setters called on it write the row, but
    // assigning another view to it changes nothing in the table.
    static void ForEachEntity(const std::function<void(Derived&)>& action, const Filter& filter = {},
                              const Sort& sort = {}) {
        if (!action) return;
        if (sort) {
            // The matches are collected and ordered before the first action runs, so writes or new
            // rows made by an action do not change which rows are visited.
            for (auto& e : FindEntities(filter, sort))
                action(e);
            return;
        }
        Table* t = MetaDefault();
        // Here filtering and actions alternate and the row count is read on each pass. An action
        // can thus change whether a later row matches, and rows it appends are visited too. An
        // action that adds a matching row each time would not end; pass a sort to work on a fixed
        // set.
        for (int i = 0; i < t->RowCount(); ++i) {
            Derived e(t, i);
            if (!filter || filter(e)) action(e);
        }
    }
    // Appends a row with a fresh id and every column at its zero value.
    static Derived NewEntity();

    const std::string& f_name() const { return name(); }
    // Writes the row's own name, which GetEntity by name searches for. On a null view this does
    // nothing.
    void f_name(std::string_view v) { SetName(v); }

  protected:
    // Resolves each id against T's table. The result keeps the order and length of the list: an id
    // without a row becomes a null view, so callers should test the elements as well as the
    // optional.
    template <class T> std::optional<std::vector<T>> ViewsOf(const std::vector<RowId>& ids) const {
        if (ids.empty()) return std::nullopt;
        std::vector<T> out;
        out.reserve(ids.size());
        // Fetched once, because T::MetaDefault() asks the database on each call.
        Table* t = T::MetaDefault();
        for (const RowId& id : ids)
            out.emplace_back(t, id);
        return out;
    }
    // Turns the row indices from ReferringRows into views of T. No hits give nullopt, so a result
    // that is present holds at least one view, and these views are not null when made.
    template <class T> std::optional<std::vector<T>> Referring(int col) const {
        auto rows = ReferringRows(T::TABLE, col);
        if (rows.empty()) return std::nullopt;
        std::vector<T> out;
        out.reserve(rows.size());
        for (int r : rows)
            out.emplace_back(T::MetaDefault(), r);
        return out;
    }
};

// Declared before NewEntity because the call there has no template-dependent arguments, so the
// compiler looks the name up where the template is defined.
RowId NewRowId();

template <class Derived, TableId TID> Derived EntityView<Derived, TID>::NewEntity() {
    Table* t = MetaDefault();
    int index = -1;
    // A negative index means that no row was added. Each pass draws a new id, so the retry does
    // not repeat the one just refused.
    while (index < 0)
        index = t->AddRow(NewRowId(), std::string()); // retried on an id already taken
    return Derived(t, index);
}

} // namespace edgefall

// Property helpers for the row views: getter f_x(), setter f_x(v), column handle _f_x().
#define EF_HANDLE(col, Tbl)                                                                                  \
    static const ::edgefall::ColumnDef& _f_##col() {                                                         \
        return Column(::edgefall::Col::Tbl::col);                                                            \
    }
// EF_INT(level, User) makes f_level(), f_level(v) and _f_level(), all using Col::User::level. The
// leading :: on the names lets the macro expand outside this namespace as well.
#define EF_INT(col, Tbl)                                                                                     \
    int32_t f_##col() const {                                                                                \
        return GetInt(::edgefall::Col::Tbl::col);                                                            \
    }                                                                                                        \
    void f_##col(int32_t v) {                                                                                \
        SetInt(::edgefall::Col::Tbl::col, v);                                                                \
    }                                                                                                        \
    EF_HANDLE(col, Tbl)
// Float and double cells are separate kinds. EF_FLOAT on a double column would read 0 and have its
// writes refused, so choose the macro by the column's stored type.
#define EF_FLOAT(col, Tbl)                                                                                   \
    float f_##col() const {                                                                                  \
        return GetFloat(::edgefall::Col::Tbl::col);                                                          \
    }                                                                                                        \
    void f_##col(float v) {                                                                                  \
        SetFloat(::edgefall::Col::Tbl::col, v);                                                              \
    }                                                                                                        \
    EF_HANDLE(col, Tbl)
#define EF_DOUBLE(col, Tbl)                                                                                  \
    double f_##col() const {                                                                                 \
        return GetDouble(::edgefall::Col::Tbl::col);                                                         \
    }                                                                                                        \
    void f_##col(double v) {                                                                                 \
        SetDouble(::edgefall::Col::Tbl::col, v);                                                             \
    }                                                                                                        \
    EF_HANDLE(col, Tbl)
#define EF_BOOL(col, Tbl)                                                                                    \
    bool f_##col() const {                                                                                   \
        return GetBool(::edgefall::Col::Tbl::col);                                                           \
    }                                                                                                        \
    void f_##col(bool v) {                                                                                   \
        SetBool(::edgefall::Col::Tbl::col, v);                                                               \
    }                                                                                                        \
    EF_HANDLE(col, Tbl)
// The getter returns the stored string by reference, while the setter takes a view and copies its
// characters into the cell, so the caller's buffer need not live on.
#define EF_TEXT(col, Tbl)                                                                                    \
    const std::string& f_##col() const {                                                                     \
        return GetText(::edgefall::Col::Tbl::col);                                                           \
    }                                                                                                        \
    void f_##col(std::string_view v) {                                                                       \
        SetText(::edgefall::Col::Tbl::col, v);                                                               \
    }                                                                                                        \
    EF_HANDLE(col, Tbl)
// Reads like a text column but generates no setter, so an attempt to assign one through a view
// fails to compile.
#define EF_ASSET(col, Tbl)                                                                                   \
    const std::string& f_##col() const {                                                                     \
        return GetText(::edgefall::Col::Tbl::col);                                                           \
    }                                                                                                        \
    EF_HANDLE(col, Tbl)
// Reads and writes the whole vector by value. To change one component, read it, edit the copy and
// pass that back; editing the returned value alone leaves the row as it was.
#define EF_VEC(col, Tbl)                                                                                     \
    ::edgefall::Vec3 f_##col() const {                                                                       \
        return GetVec(::edgefall::Col::Tbl::col);                                                            \
    }                                                                                                        \
    void f_##col(::edgefall::Vec3 v) {                                                                       \
        SetVec(::edgefall::Col::Tbl::col, v);                                                                \
    }                                                                                                        \
    EF_HANDLE(col, Tbl)
// A reference reads as the target's view (null for none) and takes one (a null view clears it).
// Templates only so that views may refer to each other before both are complete.
#define EF_REF(col, Tbl, Target)                                                                             \
    template <class T = Target> T f_##col() const {                                                          \
        return T(T::MetaDefault(), GetRef(::edgefall::Col::Tbl::col));                                       \
    }                                                                                                        \
    template <class T = Target> void f_##col(const T& v) {                                                   \
        SetRef(::edgefall::Col::Tbl::col, v);                                                                \
    }                                                                                                        \
    EF_HANDLE(col, Tbl)
// A list reads as new views, or nullopt when it holds no rows; the setter replaces it (an empty
// or absent list stores the empty list).
#define EF_REFLIST(col, Tbl, Target)                                                                         \
    template <class T = Target> std::optional<std::vector<T>> f_##col() const {                              \
        return this->template ViewsOf<T>(GetRefList(::edgefall::Col::Tbl::col));                             \
    }                                                                                                        \
    template <class T = Target> void f_##col(const std::vector<T>& rows) {                                   \
        std::vector<::edgefall::RowId> ids;                                                                  \
        ids.reserve(rows.size());                                                                            \
        for (const auto& r : rows)                                                                           \
            ids.push_back(r.id());                                                                           \
        SetRefList(::edgefall::Col::Tbl::col, std::move(ids));                                               \
    }                                                                                                        \
    template <class T = Target> void f_##col(const std::optional<std::vector<T>>& rows) {                    \
        f_##col(rows ? *rows : std::vector<T>());                                                            \
    }                                                                                                        \
    void f_##col(std::nullopt_t) {                                                                           \
        SetRefList(::edgefall::Col::Tbl::col, {});                                                           \
    }                                                                                                        \
    EF_HANDLE(col, Tbl)
// Rows of another table that refer to this one.
#define EF_RELATED(prop, Source, SrcTbl, srcCol)                                                             \
    template <class T = Source> std::optional<std::vector<T>> prop() const {                                 \
        return this->template Referring<T>(::edgefall::Col::SrcTbl::srcCol);                                 \
    }
