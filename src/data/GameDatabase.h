#pragma once
// The table store: the eleven tables with their authored rows and the player's state, turned
// into one versioned byte block for the save file and the cloud, and put back from one.
//
// Content comes from content/tables/<Table>.json (Resources::LoadText("tables/<Table>")) on first
// use of Instance(); tests load small fixtures with LoadFromTexts.
#include "data/Table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace edgefall {

// Change notices of the store. The game subscribes to nothing; the hub exists for tools.
class StoreEvents final {
  public:
    using Handler = std::function<void(TableId, int rowIndex, int columnPosition)>;
    int Subscribe(Handler handler);
    void Unsubscribe(int token);
    void Notify(TableId table, int rowIndex, int columnPosition) {
        if (!m_Handlers.empty()) NotifySlow(table, rowIndex, columnPosition);
    }

  private:
    void NotifySlow(TableId table, int rowIndex, int columnPosition);
    std::vector<std::pair<int, Handler>> m_Handlers;
    int m_Next = 1;
};

class GameDatabase final {
  public:
    // Save block layout: "EFDB", u32 format version, u64 payload length, u32 CRC-32 of the
    // payload, then the payload (see GameDatabase.cpp).
    static constexpr uint32_t SAVE_FORMAT_VERSION = 1;
    static constexpr size_t SAVE_HEADER_SIZE = 20;

    // The store, with the authored content loaded on first use.
    static GameDatabase& Instance();

    Table& table(TableId id) { return *m_Tables[size_t(id) - 1]; }
    const Table& table(TableId id) const { return *m_Tables[size_t(id) - 1]; }
    Table* FindTable(std::string_view tableName);
    StoreEvents& events() { return m_Events; }

    // Replaces every table's rows with the authored content. Problems (missing file, unknown column,
    // wrong type, duplicate id, unresolved reference) are logged; the rest still loads. Returns
    // false when anything was logged.
    bool LoadContent();
    // Tables whose file was missing, empty or not a table at the last load: the store lacks their
    // rows, so a save made now would drop the player's state in them.
    const std::vector<std::string>& unreadableTables() const { return m_UnreadableTables; }
    // Same from given JSON texts by table name; tables not given are left empty.
    bool LoadFromTexts(const std::map<std::string, std::string>& textsByTable);

    std::vector<uint8_t> SaveState() const;
    // Puts a block's state back: only into rows whose id exists, only state columns, content
    // untouched, no row added or removed. A block that is not whole and valid changes nothing;
    // the reason goes to *error.
    bool LoadState(std::span<const uint8_t> block, std::string* error = nullptr);
    // Whether a block is whole and of a format this build reads (header, length, checksum, data).
    static bool IsValidState(std::span<const uint8_t> block, std::string* error = nullptr);
    // The block as JSON: {"formatVersion": n, "tables": {"User": {"<row name>": {"gold": "12"...}}}}.
    std::optional<std::string> DumpState(std::span<const uint8_t> block, std::string* error = nullptr) const;

    GameDatabase();
    GameDatabase(const GameDatabase&) = delete;
    GameDatabase& operator=(const GameDatabase&) = delete;

  private:
    bool LoadTables(const std::function<std::optional<std::string>(std::string_view table)>& source);

    std::array<std::unique_ptr<Table>, TABLE_COUNT> m_Tables;
    StoreEvents m_Events;
    bool m_ContentLoaded = false;
    std::vector<std::string> m_UnreadableTables;
};

} // namespace edgefall
