/*
 * Holds the game's tables in memory, fills them from authored JSON and moves their changeable
 * columns in and out of a binary save block. Content loading takes two passes over one shared
 * source callback: rows and plain values first, then references, which are turned from names into
 * row ids. Saving writes the state columns behind a checksummed header. Loading a save decodes and
 * checks the whole block before it touches a row, so a refused block leaves the tables as they
 * were. Content has to be in place first, because a save only overwrites rows that already exist.
 */
#include "data/GameDatabase.h"

#include "engine/Crc32.h"

#include "core/BigInteger.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

#include <charconv>
#include <cmath>
#include <cstring>

namespace edgefall {

// ---- change notices ------------------------------------------------------------------------

int StoreEvents::Subscribe(Handler handler) {
    // Tokens count upwards and are not reused after an unsubscribe, so an old token cannot remove
    // a newer handler.
    m_Handlers.emplace_back(m_Next, std::move(handler));
    return m_Next++;
}

void StoreEvents::Unsubscribe(int token) {
    // A token that is not in the list removes nothing, so unsubscribing twice does no harm.
    std::erase_if(m_Handlers, [token](const auto& h) { return h.first == token; });
}

void StoreEvents::NotifySlow(TableId table, int rowIndex, int columnPosition) {
    // Iterate over a copy, because a handler may subscribe or unsubscribe while it runs and that
    // would invalidate the loop's iterators. As a result, a handler removed during a notice still
    // gets that one notice, and one added during it waits for the next.
    const auto handlers = m_Handlers;
    for (const auto& [token, h] : handlers)
        if (h) h(table, rowIndex, columnPosition);
}

// ---- store ---------------------------------------------------------------------------------

GameDatabase::GameDatabase() {
    // Table ids start at 1 and the array at 0, so the table with id 3 sits in slot 2. Each table
    // is created here once and later loads only clear and refill it.
    for (const TableDef& def : Schema::Tables())
        m_Tables[size_t(def.id) - 1] = std::make_unique<Table>(def);
}

GameDatabase& GameDatabase::Instance() {
    static GameDatabase db;
    // The first caller pays for the content load. The flag is set as soon as a load begins, even
    // one that fails, so a broken table is reported once instead of being read again on each call.
    if (!db.m_ContentLoaded) db.LoadContent();
    return db;
}

Table* GameDatabase::FindTable(std::string_view tableName) {
    const TableDef* def = Schema::Find(tableName);
    // An unknown name gives a null pointer, which the caller has to test.
    return def ? &table(def->id) : nullptr;
}

bool GameDatabase::LoadContent() {
    // An empty authored file is a broken one (a truncated copy), not a table meant to be empty.
    return LoadTables([](std::string_view name) -> std::optional<std::string> {
        auto text = Resources::LoadText(fmt::format("tables/{}", name));
        // No value tells LoadTables that the table is unreadable, while an empty string would tell
        // it to leave the table empty without an error. An empty file is therefore turned into no
        // value here.
        if (text && text->empty()) return std::nullopt;
        return text;
    });
}

bool GameDatabase::LoadFromTexts(const std::map<std::string, std::string>& textsByTable) {
    // A name outside the schema is logged but not counted, so it does not by itself make the
    // result false. LoadTables asks only for the names of existing tables and would never notice
    // the extra text.
    for (const auto& [name, text] : textsByTable)
        if (!Schema::Find(name)) Log::Error(fmt::format("[GameDatabase] no table named \"{}\"", name));
    return LoadTables([&](std::string_view name) -> std::optional<std::string> {
        auto it = textsByTable.find(std::string(name));
        if (it == textsByTable.end()) return std::string(); // left empty, not an error
        return it->second;
    });
}

namespace {

// A reference whose target names are known but not yet looked up. The row is kept as an index into
// its table and fetched again in the second pass.
struct PendingRefs {
    Table* table;
    int row;
    int col;
    std::vector<std::string> names; // one for a reference, any number for a list
    bool isList;
};

// The whole text must be one number: "1e3" passes, while "1.5x", " 2" and "+2" fail. The parse
// does not depend on the locale, and a value too large for a double fails through ec.
bool ParsesAsDouble(std::string_view s) {
    if (s.empty()) return false;
    double d;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

bool GameDatabase::LoadTables(const std::function<std::optional<std::string>(std::string_view)>& source) {
    // Set before any table is read, so that a failed load still counts as done.
    m_ContentLoaded = true;
    m_UnreadableTables.clear();
    int errors = 0;
    // Each problem is counted and logged, and loading goes on, so one run reports all the problems
    // it can reach instead of stopping at the first.
    auto error = [&](std::string text) {
        ++errors;
        Log::Error(fmt::format("[GameDatabase] {}", text));
    };
    std::vector<PendingRefs> pending;

    for (auto& tablePtr : m_Tables) {
        Table& table = *tablePtr;
        // Refilling drops all earlier values, state columns included. A save applied before a
        // reload is lost and has to be applied again afterwards.
        table.Clear();
        const std::string tname(table.name());
        auto text = source(table.name());
        if (!text) {
            error(fmt::format("tables/{} is missing, empty or could not be read; the table stays empty",
                              tname));
            m_UnreadableTables.push_back(tname);
            continue;
        }
        // Empty text means that the table is meant to be empty. It is neither an error nor listed
        // as unreadable.
        if (text->empty()) continue;
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // test catches.
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            error(fmt::format("tables/{} is not a JSON object; the table stays empty", tname));
            m_UnreadableTables.push_back(tname);
            continue;
        }
        // A wrong "table" entry makes the load return false, but the rows are still read and
        // checked against the schema of the table that was asked for.
        if (auto t = doc.find("table"); t == doc.end() || !t->is_string() || t->get<std::string>() != tname)
            error(fmt::format("tables/{}: \"table\" does not say \"{}\"", tname, tname));
        auto rows = doc.find("rows");
        if (rows == doc.end() || !rows->is_array()) {
            error(fmt::format("tables/{}: no \"rows\" array; the table stays empty", tname));
            m_UnreadableTables.push_back(tname);
            continue;
        }
        // Counts entries of the array, skipped ones included, so the number in a message is the
        // zero-based position in the file and can differ from the row's index in the table.
        int n = -1;
        for (const auto& r : *rows) {
            ++n;
            if (!r.is_object()) {
                error(fmt::format("{} row {}: not an object; skipped", tname, n));
                continue;
            }
            auto idIt = r.find("id");
            std::optional<RowId> id;
            if (idIt != r.end() && idIt->is_string()) id = RowId::FromHex(idIt->get<std::string>());
            // The null id is refused as well, since an id of zero stands for "no row" in
            // references.
            if (!id || id->IsNull()) {
                error(fmt::format("{} row {}: \"id\" is not 32 hex digits; skipped", tname, n));
                continue;
            }
            std::string rowName;
            if (auto nm = r.find("name"); nm != r.end()) {
                if (nm->is_string())
                    rowName = nm->get<std::string>();
                else
                    error(fmt::format("{} row {}: \"name\" is not text", tname, n));
            }
            // A negative index means that the id is already taken. The first row with an id wins
            // and the later one is dropped whole.
            const int index = table.AddRow(*id, rowName);
            if (index < 0) {
                error(fmt::format("{} row {} (\"{}\"): duplicate id {}; skipped", tname, n, rowName,
                                  id->ToHex()));
                continue;
            }
            Row& row = table.row(index);
            for (auto it = r.begin(); it != r.end(); ++it) {
                const std::string& key = it.key();
                if (key == "id" || key == "name") continue;
                const int col = table.ColumnPosition(key);
                // Zero is refused together with negative results: the columns that can be set by
                // key start at position 1, and the name was already taken from the row above.
                if (col <= 0) {
                    error(fmt::format("{} \"{}\": unknown column \"{}\"", tname, rowName, key));
                    continue;
                }
                const ColumnDef& def = table.column(col);
                const auto& v = it.value();
                // Used when the JSON type does not fit the column. The slot is not written, so it
                // keeps the zero value the new row started with, and the rest of the row is still
                // read.
                auto wrong = [&] {
                    error(fmt::format("{} \"{}\".{}: expected {}, got {}; using its zero value", tname,
                                      rowName, key, Schema::KindName(def.kind), v.dump()));
                };
                Value& slot = row.values[size_t(col)];
                switch (def.kind) {
                case ColumnKind::Int:
                    // The number is read as 64 bits before the range test, so 3000000000 is
                    // refused instead of wrapping to a negative value. A number written as 5.0 is
                    // not an integer here and is refused too.
                    if (v.is_number_integer() && v.get<int64_t>() >= INT32_MIN &&
                        v.get<int64_t>() <= INT32_MAX)
                        slot = int32_t(v.get<int64_t>());
                    else
                        wrong();
                    break;
                case ColumnKind::Float:
                    // Whole numbers are accepted for the floating point kinds, so an author may
                    // write 3 for 3.0.
                    if (v.is_number())
                        slot = v.get<float>();
                    else
                        wrong();
                    break;
                case ColumnKind::Double:
                case ColumnKind::Time:
                    if (v.is_number())
                        slot = v.get<double>();
                    else
                        wrong();
                    break;
                case ColumnKind::Bool:
                    if (v.is_boolean())
                        slot = v.get<bool>();
                    else
                        wrong();
                    break;
                case ColumnKind::BigText:
                    if (!v.is_string())
                        wrong();
                    else {
                        // The text is stored before it is checked. Text that is not a number is
                        // reported and makes the load return false, but it stays in the slot and
                        // is not replaced by a zero value.
                        slot = v.get<std::string>();
                        const auto& s = std::get<std::string>(slot);
                        if (!s.empty() && !BigInteger::TryParse(s))
                            error(fmt::format("{} \"{}\".{}: \"{}\" is not a whole decimal number", tname,
                                              rowName, key, s));
                    }
                    break;
                case ColumnKind::NumberText:
                    if (!v.is_string())
                        wrong();
                    else {
                        slot = v.get<std::string>();
                        const auto& s = std::get<std::string>(slot);
                        if (!s.empty() && !ParsesAsDouble(s))
                            error(
                                fmt::format("{} \"{}\".{}: \"{}\" is not a number", tname, rowName, key, s));
                    }
                    break;
                case ColumnKind::Text:
                case ColumnKind::Sprite:
                case ColumnKind::Asset:
                    if (v.is_string())
                        slot = v.get<std::string>();
                    else
                        wrong();
                    break;
                case ColumnKind::Vector:
                    if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() &&
                        v[2].is_number())
                        slot = Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
                    else
                        wrong();
                    break;
                case ColumnKind::Ref:
                    // The target table may not be filled yet, so only the name is noted. A JSON
                    // null is a valid way to say "no row" and leaves the slot at its zero value.
                    if (v.is_string())
                        pending.push_back({&table, index, col, {v.get<std::string>()}, false});
                    else if (!v.is_null())
                        wrong();
                    break;
                case ColumnKind::RefList:
                    if (!v.is_array()) {
                        if (!v.is_null()) wrong();
                        break;
                    }
                    {
                        PendingRefs p{&table, index, col, {}, true};
                        // One entry that is not text rejects the whole list. Nothing is queued
                        // then, and the column keeps its zero value.
                        bool ok = true;
                        for (const auto& e : v) {
                            if (!e.is_string()) {
                                ok = false;
                                break;
                            }
                            p.names.push_back(e.get<std::string>());
                        }
                        if (ok)
                            pending.push_back(std::move(p));
                        else
                            wrong();
                    }
                    break;
                case ColumnKind::Name:
                    break;
                }
            }
        }
    }

    // References name their target rows; every table is in now.
    for (const PendingRefs& p : pending) {
        const ColumnDef& def = p.table->column(p.col);
        const Table& target = table(def.target);
        Row& row = p.table->row(p.row);
        std::vector<RowId> ids;
        for (const std::string& name : p.names) {
            const int t = target.IndexOfName(name);
            if (t < 0) {
                error(fmt::format("{} \"{}\".{}: no {} row named \"{}\"", p.table->name(), row.name, def.name,
                                  target.name(), name));
                // A missing name is left out and the others close up: a list of A, B, C without a
                // row B becomes the ids of A and C, so positions in the list can shift. A single
                // reference with a missing target keeps its zero value.
                continue;
            }
            ids.push_back(target.row(t).id);
        }
        if (p.isList)
            row.values[size_t(p.col)] = std::move(ids);
        else if (!ids.empty())
            row.values[size_t(p.col)] = ids[0];
    }
    // False does not mean that nothing was loaded. The tables hold whatever could be read, and the
    // caller decides whether that is enough.
    return errors == 0;
}

// ---- save block ----------------------------------------------------------------------------
//
// Header (little endian): "EFDB", u32 format version, u64 payload length, u32 CRC-32 of the
// payload. Payload: u16 table count; per table: u16 table id, u32 row count, u16 column count,
// per column u16 column id + u8 kind; then per row its 16-byte id and one value per column.
// Values: int i32, float f32, double/time f64, bool u8, texts u32 length + bytes, vector 3 x f32,
// reference 16 bytes (zero = none), list u32 count + 16 bytes each. Ids and kinds let a later
// build skip what it no longer knows.

namespace {

constexpr char MAGIC[4] = {'E', 'F', 'D', 'B'};

// Appends raw values to a byte vector it does not own. The vector must outlive the writer.
class Writer {
  public:
    explicit Writer(std::vector<uint8_t>& out) : m_Out(out) {}
    // The type of the argument alone decides how many bytes are written, which is why callers cast
    // counts and kinds explicitly. Passing a plain int where the format wants a u16 would shift
    // everything after it.
    template <class T> void Put(T v) {
        uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T)); // the game runs on little-endian machines only
        m_Out.insert(m_Out.end(), b, b + sizeof(T));
    }
    void PutId(RowId id) {
        Put(id.hi);
        Put(id.lo);
    }
    void PutText(std::string_view s) {
        Put(uint32_t(s.size()));
        m_Out.insert(m_Out.end(), s.begin(), s.end());
    }

  private:
    std::vector<uint8_t>& m_Out;
};

// Reads what Writer wrote, in the same order, and checks the remaining length before each read.
// After a false result part of a compound value may already be consumed, so a caller has to give
// up on the block and not try to go on.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> in) : m_In(in) {}
    template <class T> bool Get(T& v) {
        // Compare against what is left instead of adding to the position. The position never
        // passes the end, so the subtraction cannot wrap, while a sum with a huge length might.
        if (m_In.size() - m_Pos < sizeof(T)) return false;
        std::memcpy(&v, m_In.data() + m_Pos, sizeof(T));
        m_Pos += sizeof(T);
        return true;
    }
    bool GetId(RowId& id) { return Get(id.hi) && Get(id.lo); }
    bool GetText(std::string& s) {
        uint32_t n;
        if (!Get(n) || m_In.size() - m_Pos < n) return false;
        s.assign(reinterpret_cast<const char*>(m_In.data() + m_Pos), n);
        m_Pos += n;
        return true;
    }
    bool AtEnd() const { return m_Pos == m_In.size(); }

  private:
    std::span<const uint8_t> m_In;
    size_t m_Pos = 0;
};

// The kind picks the variant alternative, and std::get throws if the slot holds another one. Each
// slot must therefore keep the type of its column's kind. GetValue has to mirror any change made
// here, byte for byte.
void PutValue(Writer& w, ColumnKind kind, const Value& v) {
    switch (kind) {
    case ColumnKind::Int:
        w.Put(std::get<int32_t>(v));
        break;
    case ColumnKind::Float:
        w.Put(std::get<float>(v));
        break;
    case ColumnKind::Double:
    case ColumnKind::Time:
        w.Put(std::get<double>(v));
        break;
    case ColumnKind::Bool:
        w.Put(uint8_t(std::get<bool>(v) ? 1 : 0));
        break;
    case ColumnKind::Vector: {
        const Vec3 p = std::get<Vec3>(v);
        w.Put(p.x);
        w.Put(p.y);
        w.Put(p.z);
        break;
    }
    case ColumnKind::Ref:
        w.PutId(std::get<RowId>(v));
        break;
    case ColumnKind::RefList: {
        const auto& ids = std::get<std::vector<RowId>>(v);
        w.Put(uint32_t(ids.size()));
        for (const RowId& id : ids)
            w.PutId(id);
        break;
    }
    // All the text kinds share one layout, a length followed by the bytes.
    default:
        w.PutText(std::get<std::string>(v));
        break;
    }
}

// Writes to the output only after the whole value was read. A false result means that the data
// ended or, for a bool, that the byte was bad.
bool GetValue(Reader& r, ColumnKind kind, Value& out) {
    switch (kind) {
    case ColumnKind::Int: {
        int32_t x;
        if (!r.Get(x)) return false;
        out = x;
        return true;
    }
    case ColumnKind::Float: {
        float x;
        if (!r.Get(x)) return false;
        out = x;
        return true;
    }
    case ColumnKind::Double:
    case ColumnKind::Time: {
        double x;
        if (!r.Get(x)) return false;
        out = x;
        return true;
    }
    case ColumnKind::Bool: {
        uint8_t x;
        // Only 0 and 1 are ever written for a bool, so any other byte marks the block as bad.
        if (!r.Get(x) || x > 1) return false;
        out = x == 1;
        return true;
    }
    case ColumnKind::Vector: {
        Vec3 p;
        if (!r.Get(p.x) || !r.Get(p.y) || !r.Get(p.z)) return false;
        out = p;
        return true;
    }
    case ColumnKind::Ref: {
        RowId id;
        if (!r.GetId(id)) return false;
        out = id;
        return true;
    }
    case ColumnKind::RefList: {
        uint32_t n;
        if (!r.Get(n)) return false;
        // Grows as ids arrive and reserves nothing from the count, so a false count cannot ask for
        // a huge allocation up front.
        std::vector<RowId> ids;
        for (uint32_t i = 0; i < n; ++i) {
            RowId id;
            if (!r.GetId(id)) return false; // also stops a huge count at the end of the data
            ids.push_back(id);
        }
        out = std::move(ids);
        return true;
    }
    case ColumnKind::Name:
    case ColumnKind::Text:
    case ColumnKind::BigText:
    case ColumnKind::NumberText:
    case ColumnKind::Sprite:
    case ColumnKind::Asset: {
        std::string s;
        if (!r.GetText(s)) return false;
        out = std::move(s);
        return true;
    }
    }
    return false;
}

// Tests the raw byte before it is cast to the enum. The test relies on Int and RefList being the
// two ends of the range of savable kinds; a new kind placed outside them would be refused on load.
bool KnownKind(uint8_t k) {
    return k >= uint8_t(ColumnKind::Int) && k <= uint8_t(ColumnKind::RefList);
}

// The column id and kind as the save states them, which need not match the present schema.
struct SavedColumn {
    uint16_t id;
    ColumnKind kind;
};
struct SavedRow {
    RowId id;
    // Parallel to the columns of the table: values[c] belongs to columns[c].
    std::vector<Value> values;
};
struct SavedTable {
    uint16_t id;
    std::vector<SavedColumn> columns;
    std::vector<SavedRow> rows;
};

// Checks the header and decodes the whole payload; nothing is applied here.
bool Decode(std::span<const uint8_t> block, std::vector<SavedTable>& tables, uint32_t& version,
            std::string& why) {
    if (block.empty()) {
        why = "the save is empty";
        return false;
    }
    if (block.size() < GameDatabase::SAVE_HEADER_SIZE) {
        why = fmt::format("the save is cut short ({} bytes, the header alone is {})", block.size(),
                          GameDatabase::SAVE_HEADER_SIZE);
        return false;
    }
    if (std::memcmp(block.data(), MAGIC, 4) != 0) {
        why = "the file is not a save of this game";
        return false;
    }
    // The size test above guarantees that the three fields are there, which is why the results of
    // the reads are not tested.
    Reader h(block.subspan(4, GameDatabase::SAVE_HEADER_SIZE - 4));
    uint64_t length = 0;
    uint32_t crc = 0;
    h.Get(version);
    h.Get(length);
    h.Get(crc);
    // The version is judged before the length and checksum, because a newer format could give the
    // rest another meaning. Versions start at 1, so 0 is refused.
    if (version == 0 || version > GameDatabase::SAVE_FORMAT_VERSION) {
        why = fmt::format("the save has format version {}, this build reads up to {}", version,
                          GameDatabase::SAVE_FORMAT_VERSION);
        return false;
    }
    const auto payload = block.subspan(GameDatabase::SAVE_HEADER_SIZE);
    // The length must match exactly, so both a cut file and one with extra bytes at the end are
    // refused.
    if (payload.size() != length) {
        why = fmt::format("the save holds {} bytes of data, its header says {}", payload.size(), length);
        return false;
    }
    // Damage is caught here as a whole, before any count from the payload is used. The tests
    // further down are still needed for a block that has a matching checksum but wrong contents.
    if (Crc32(payload) != crc) {
        why = "the save's checksum does not match its data";
        return false;
    }
    Reader r(payload);
    uint16_t tableCount;
    if (!r.Get(tableCount)) {
        why = "the save's data ends early";
        return false;
    }
    for (uint16_t t = 0; t < tableCount; ++t) {
        SavedTable st;
        uint32_t rowCount;
        uint16_t colCount;
        if (!r.Get(st.id) || !r.Get(rowCount) || !r.Get(colCount)) {
            why = "the save's data ends early";
            return false;
        }
        for (uint16_t c = 0; c < colCount; ++c) {
            SavedColumn sc;
            uint8_t kind;
            if (!r.Get(sc.id) || !r.Get(kind)) {
                why = "the save's data ends early";
                return false;
            }
            // A value of an unknown kind has an unknown size, so nothing after it could be found.
            // The whole save is refused, unlike an unknown table or column, which can be read over
            // and skipped.
            if (!KnownKind(kind)) {
                why = fmt::format("the save has a value kind {} this build does not know", kind);
                return false;
            }
            sc.kind = ColumnKind(kind);
            st.columns.push_back(sc);
        }
        // Even a row without columns takes its 16 id bytes, so a row count that is too high runs
        // out of data and ends the loop.
        for (uint32_t i = 0; i < rowCount; ++i) {
            SavedRow sr;
            if (!r.GetId(sr.id)) {
                why = "the save's data ends early";
                return false;
            }
            sr.values.resize(st.columns.size());
            for (size_t c = 0; c < st.columns.size(); ++c)
                if (!GetValue(r, st.columns[c].kind, sr.values[c])) {
                    why = "the save's data ends early or holds a bad value";
                    return false;
                }
            st.rows.push_back(std::move(sr));
        }
        // On a later failure the tables decoded so far stay in the output, so callers must not use
        // it after a false result.
        tables.push_back(std::move(st));
    }
    // Left-over bytes mean that the counts and the data disagree, even though each single read
    // succeeded.
    if (!r.AtEnd()) {
        why = "the save has bytes after its data";
        return false;
    }
    return true;
}

// A value the game could never have written, or cannot read back as it was written: one such
// value makes the whole save bad. Row-bound limits need the store; without one they wait for the
// load.
bool CheckValue(const TableDef& tdef, int position, const Value& v, RowId row, const GameDatabase* db,
                std::string& why) {
    const ColumnDef& def = tdef.columns[size_t(position)];
    // The limits come from the schema for this table and position. Which of them apply depends on
    // the type held by the value, and the first one broken fills the reason.
    const ValueRule rule = Schema::Rule(tdef.id, position);
    auto bad = [&](std::string_view what) {
        why = fmt::format("{}.{} of row {} {}", tdef.name, def.name, row.ToHex(), what);
        return false;
    };
    if (auto i = std::get_if<int32_t>(&v)) {
        const int64_t x = *i;
        if (x < rule.min) return bad(fmt::format("is {}, below {}", x, rule.min));
        if (rule.upper == ValueRule::Upper::Fixed) {
            if (x > rule.max) return bad(fmt::format("is {}, above {}", x, rule.max));
        } else if (db) {
            // An index must be below the row count: with 5 rows, 0 to 4 pass and 5 is refused. The
            // endless stage index is let through only for columns whose rule names it.
            const int64_t rows = db->table(rule.rows).RowCount();
            const bool endless =
                rule.upper == ValueRule::Upper::LastRowOrEndless && x == Schema::ENDLESS_STAGE_IDX;
            if (x >= rows && !endless)
                return bad(
                    fmt::format("is {}, past the {} rows of {}", x, rows, Schema::Get(rule.rows).name));
        }
        return true;
    }
    if (auto d = std::get_if<double>(&v)) {
        // This has to come before the comparison, because NaN compares false with everything and
        // would pass the lower limit.
        if (!std::isfinite(*d)) return bad("is not a finite number");
        if (*d < double(rule.min)) return bad(fmt::format("is {}, below {}", *d, rule.min));
        return true;
    }
    if (auto f = std::get_if<float>(&v)) {
        if (!std::isfinite(*f)) return bad("is not a finite number");
        if (*f < float(rule.min)) return bad(fmt::format("is {}, below {}", *f, rule.min));
        return true;
    }
    if (auto p = std::get_if<Vec3>(&v)) {
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z))
            return bad("is not a finite position");
        // Each coordinate is tested on its own against the same two limits, so the allowed space
        // is a cube.
        for (const float c : {p->x, p->y, p->z})
            if (double(c) < double(rule.min) || double(c) > double(rule.max))
                return bad(
                    fmt::format("is ({}, {}, {}), outside {}..{}", p->x, p->y, p->z, rule.min, rule.max));
        return true;
    }
    if (auto id = std::get_if<RowId>(&v)) {
        if (rule.required && id->IsNull()) return bad("names no row");
        return true;
    }
    if (auto text = std::get_if<std::string>(&v)) {
        // Empty text is the column's zero value, as authored and as a cleared field slot holds it.
        if (def.kind == ColumnKind::BigText && !text->empty()) {
            // Compared as a big integer, because the number may have far more digits than a
            // built-in type can hold.
            const auto n = BigInteger::TryParse(*text);
            if (!n) return bad("is not a whole number");
            if (*n < BigInteger(rule.min)) return bad("is below " + std::to_string(rule.min));
        }
        if (def.kind == ColumnKind::NumberText && !text->empty() && !ParsesAsDouble(*text))
            return bad("is not a number");
        return true;
    }
    // Bools and reference lists end up here; the rules above set no limit for them.
    return true;
}

// Every value of a column this build knows as the same kind of state column.
bool CheckValues(const std::vector<SavedTable>& tables, const GameDatabase* db, std::string& why) {
    for (const SavedTable& st : tables) {
        // Tables and columns this build cannot place are passed over, not refused, because
        // LoadState will not write them either.
        if (st.id == 0 || st.id > TABLE_COUNT) continue;
        const TableDef& tdef = Schema::Get(TableId(st.id));
        for (size_t c = 0; c < st.columns.size(); ++c) {
            const SavedColumn& sc = st.columns[c];
            const int p = int(sc.id) - 1; // ids are positions + 1
            if (p <= 0 || p >= int(tdef.columns.size())) continue;
            if (!tdef.columns[size_t(p)].state || tdef.columns[size_t(p)].kind != sc.kind) continue;
            // Rows are checked whether or not the store still has them, so a bad value in a row
            // that would be skipped also refuses the save.
            for (const SavedRow& sr : st.rows)
                if (!CheckValue(tdef, p, sr.values[c], sr.id, db, why)) return false;
        }
    }
    return true;
}

} // namespace

// Checks a block without a store. Limits that depend on a row count are not tested, so a block
// accepted here can still be refused by LoadState. The reason is written only on failure, and only
// if the caller passed a string for it.
bool GameDatabase::IsValidState(std::span<const uint8_t> block, std::string* error) {
    std::vector<SavedTable> saved;
    uint32_t version = 0;
    std::string why;
    if (Decode(block, saved, version, why) && CheckValues(saved, nullptr, why)) return true;
    if (error) *error = why;
    return false;
}

std::vector<uint8_t> GameDatabase::SaveState() const {
    // The header's bytes are set aside first and filled in at the end, when the payload's length
    // and checksum are known.
    std::vector<uint8_t> out(SAVE_HEADER_SIZE);
    Writer w(out);
    // The count stands in front of the tables in the payload, so it takes a pass of its own. It
    // must agree with the tables written below, or the block cannot be decoded.
    uint16_t tableCount = 0;
    for (const auto& t : m_Tables)
        for (const auto& c : t->def().columns)
            if (c.state) {
                ++tableCount;
                break;
            }
    w.Put(tableCount);
    for (const auto& tp : m_Tables) {
        const Table& t = *tp;
        // One list drives both the column headers and the values of each row, which keeps the two
        // in the same order.
        std::vector<int> cols;
        for (int c = 1; c < t.columnCount(); ++c)
            if (t.column(c).state) cols.push_back(c);
        if (cols.empty()) continue;
        w.Put(uint16_t(t.id()));
        w.Put(uint32_t(t.RowCount()));
        w.Put(uint16_t(cols.size()));
        for (int c : cols) {
            w.Put(t.column(c).id);
            w.Put(uint8_t(t.column(c).kind));
        }
        for (int i = 0; i < t.RowCount(); ++i) {
            const Row& row = t.row(i);
            w.PutId(row.id);
            for (int c : cols)
                PutValue(w, t.column(c).kind, row.values[size_t(c)]);
        }
    }
    // For example, one table with one int column and two rows gives 2 bytes for the table count, 8
    // for the table's head, 3 for the column and 2 x 20 for the rows: a length of 53. The header
    // is not part of the length or the checksum.
    const uint64_t length = out.size() - SAVE_HEADER_SIZE;
    const uint32_t crc = Crc32(std::span<const uint8_t>(out).subspan(SAVE_HEADER_SIZE));
    std::memcpy(out.data(), MAGIC, 4);
    const uint32_t version = SAVE_FORMAT_VERSION;
    // The offsets follow from the field sizes: the version at 4, the length at 8 and the checksum
    // at 16. Decode reads them back in that order.
    std::memcpy(out.data() + 4, &version, 4);
    std::memcpy(out.data() + 8, &length, 8);
    std::memcpy(out.data() + 16, &crc, 4);
    return out;
}

bool GameDatabase::LoadState(std::span<const uint8_t> block, std::string* error) {
    std::vector<SavedTable> saved;
    uint32_t version = 0;
    std::string why;
    // All checks run before the first write. Passing the store also tests the limits that depend
    // on row counts, so the content must already be loaded.
    if (!Decode(block, saved, version, why) || !CheckValues(saved, this, why)) {
        if (error) *error = why;
        return false;
    }
    // Everything decoded and in range: now write, only into rows and state columns this build has.
    int skipped = 0;
    // Only what the save holds is overwritten. Rows and columns that it lacks keep their present
    // values and are not reset to the authored ones. The slots are written directly, without a
    // change notice.
    for (const SavedTable& st : saved) {
        if (st.id == 0 || st.id > TABLE_COUNT) {
            ++skipped;
            continue;
        }
        Table& t = table(TableId(st.id));
        // Maps each saved column to its present position, with -1 for one to skip. Working this
        // out once per table also counts a skipped column once and not once per row.
        std::vector<int> positions;
        for (const SavedColumn& sc : st.columns) {
            const int p = t.ColumnPosition(sc.id);
            // The kind must match as well, because storing another type in the slot would break
            // the next SaveState.
            const bool usable = p > 0 && t.column(p).state && t.column(p).kind == sc.kind;
            if (!usable) ++skipped;
            positions.push_back(usable ? p : -1);
        }
        for (const SavedRow& sr : st.rows) {
            // Rows are matched by id, so the content may be reordered or renamed between builds
            // without losing saved values.
            const int index = t.IndexOf(sr.id);
            if (index < 0) {
                ++skipped;
                continue;
            }
            Row& row = t.row(index);
            for (size_t c = 0; c < positions.size(); ++c) {
                const int p = positions[c];
                if (p < 0) continue;
                const Value& v = sr.values[c];
                // A reference to a row this build does not have would read as nothing where the
                // game relies on a row (an armory slot's weapon): keep the authored one.
                if (auto ref = std::get_if<RowId>(&v)) {
                    // A null reference is written as it is; where a row is required, CheckValues
                    // has already refused it. The lookup goes to the table that the column points
                    // to, not the one being filled.
                    if (!ref->IsNull() && table(t.column(p).target).IndexOf(*ref) < 0) {
                        ++skipped;
                        continue;
                    }
                }
                row.values[size_t(p)] = v;
            }
        }
    }
    if (skipped > 0)
        Log::Warning(
            fmt::format("[GameDatabase] the save held {} entries this build does not have; they were "
                        "skipped",
                        skipped));
    // Skipped entries do not make the load fail, so a save that names removed content still loads,
    // with only a warning.
    return true;
}

// Turns a block into readable JSON without changing the store. It only decodes and does not check
// value limits, so a save that LoadState refuses for a value out of range can still be looked at.
std::optional<std::string> GameDatabase::DumpState(std::span<const uint8_t> block, std::string* error) const {
    std::vector<SavedTable> saved;
    uint32_t version = 0;
    std::string why;
    if (!Decode(block, saved, version, why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    // The ordered type keeps tables, rows and columns in the order of the save instead of sorting
    // them by name.
    nlohmann::ordered_json tables = nlohmann::ordered_json::object();
    for (const SavedTable& st : saved) {
        const bool known = st.id > 0 && st.id <= TABLE_COUNT;
        const Table* t = known ? &table(TableId(st.id)) : nullptr;
        // Anything the store cannot name is shown by its raw id behind a "#", so unknown tables,
        // rows and columns appear in the dump instead of being dropped.
        const std::string tname = t ? std::string(t->name()) : fmt::format("#{}", st.id);
        nlohmann::ordered_json rows = nlohmann::ordered_json::object();
        for (const SavedRow& sr : st.rows) {
            const int index = t ? t->IndexOf(sr.id) : -1;
            std::string key = index >= 0 ? t->row(index).name : "#" + sr.id.ToHex();
            // Names need not be unique. A second row named "Axe" gets its id added to the key,
            // since otherwise it would overwrite the first one.
            if (rows.contains(key)) key += " #" + sr.id.ToHex();
            nlohmann::ordered_json values = nlohmann::ordered_json::object();
            for (size_t c = 0; c < st.columns.size(); ++c) {
                const SavedColumn& sc = st.columns[c];
                const int p = t ? t->ColumnPosition(sc.id) : -1;
                const std::string cname = p > 0 ? std::string(t->column(p).name) : fmt::format("#{}", sc.id);
                const Value& v = sr.values[c];
                // Gives null for no row, the target's name if the row is found, and otherwise the
                // id behind a "#". An unknown column has no target table to search, so its
                // references are shown as ids.
                auto refName = [&](RowId id) -> nlohmann::ordered_json {
                    if (id.IsNull()) return nullptr;
                    if (p > 0) {
                        const Table& target = table(t->column(p).target);
                        if (int i = target.IndexOf(id); i >= 0) return target.row(i).name;
                    }
                    return "#" + id.ToHex();
                };
                nlohmann::ordered_json j;
                std::visit(
                    [&](const auto& x) {
                        using T = std::decay_t<decltype(x)>;
                        if constexpr (std::is_same_v<T, Vec3>)
                            j = {x.x, x.y, x.z};
                        else if constexpr (std::is_same_v<T, RowId>)
                            j = refName(x);
                        else if constexpr (std::is_same_v<T, std::vector<RowId>>) {
                            j = nlohmann::ordered_json::array();
                            for (const RowId& id : x)
                                j.push_back(refName(id));
                        } else if constexpr (std::is_floating_point_v<T>) {
                            // JSON has no form for infinity or NaN, so both are shown as null.
                            j = std::isfinite(x) ? nlohmann::ordered_json(x)
                                                 : nlohmann::ordered_json(nullptr);
                        } else
                            j = x;
                    },
                    v);
                values[cname] = std::move(j);
            }
            rows[key] = std::move(values);
        }
        tables[tname] = std::move(rows);
    }
    nlohmann::ordered_json doc;
    // The version comes from the block's own header, which may be older than the one this build
    // writes.
    doc["formatVersion"] = version;
    doc["tables"] = std::move(tables);
    // Text the game reads as a bad number may hold any bytes; show them replaced, not abort.
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace edgefall
