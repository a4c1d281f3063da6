// Bytes as a save block, put into the store as the game puts data.bin into it at start-up. A block
// the store takes must save and read back to the very same block; one it refuses must change
// nothing. Any other outcome, or a crash, is a finding.
//
// Each input is tried twice: as it is, and with its header's length and checksum made to match
// its data. Mutations almost never keep a checksum right, so without the second try nothing past
// the checksum test would be reached.
#include "data/ArmoryData.h"
#include "data/DatabaseManager.h"
#include "data/DungeonData.h"
#include "data/Entities.h"
#include "data/ForgeData.h"
#include "data/GameDatabase.h"
#include "data/ShopData.h"
#include "data/UserData.h"
#include "engine/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

using namespace edgefall;

namespace {

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "save_block_fuzz: %s\n", what);
    std::abort();
}

GameDatabase& Store() {
    return GameDatabase::Instance();
}

// The authored state as a block: putting it back is a fresh store for every state column, far
// cheaper than reading the content files again for every input.
const std::vector<uint8_t>& Authored() {
    static const std::vector<uint8_t> block = [] {
        Log::SetConsoleEnabled(false);
        GameDatabase& db = Store();
        if (!db.unreadableTables().empty() || db.table(TableId::User).RowCount() == 0)
            Finding("the authored content cannot be read");
        return db.SaveState();
    }();
    return block;
}

uint32_t Crc32(std::span<const uint8_t> bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::vector<uint8_t> WithMatchingHeader(std::span<const uint8_t> input) {
    std::vector<uint8_t> block(input.begin(), input.end());
    const auto payload = std::span<const uint8_t>(block).subspan(GameDatabase::SAVE_HEADER_SIZE);
    const uint64_t length = payload.size();
    const uint32_t crc = Crc32(payload);
    std::memcpy(block.data() + 8, &length, 8);
    std::memcpy(block.data() + 16, &crc, 4);
    return block;
}

void Fresh() {
    if (!Store().LoadState(Authored())) Finding("the authored state does not load");
}

// The records the game builds over the rows right after a load, and the field it rebuilds.
void ReadAsTheGameDoes() {
    GameDatabase& db = Store();
    Table* user = &db.table(TableId::User);
    if (user->RowCount() > 0) UserData u{E_User(user, 0)};
    Table* forge = &db.table(TableId::Forge);
    if (forge->RowCount() > 0) ForgeData f{E_Forge(forge, 0)};
    Table* shop = &db.table(TableId::Shop);
    if (shop->RowCount() > 0) ShopData s{E_Shop(shop, 0)};
    Table* armory = &db.table(TableId::Armory);
    for (int i = 0; i < armory->RowCount(); ++i)
        ArmoryData a{E_Armory(armory, i)};
    Table* dungeon = &db.table(TableId::Dungeon);
    for (int i = 0; i < dungeon->RowCount(); ++i)
        DungeonData d{E_Dungeon(dungeon, i)};
    (void)DatabaseManager::Instance().LoadEnemySlotData();
}

void TryBlock(std::span<const uint8_t> input) {
    const std::vector<uint8_t>& authored = Authored();
    Fresh();

    // --dump-save reads any file a player hands it.
    std::string error;
    (void)DatabaseManager::Instance().DumpSaveJson(input, &error);

    const bool plausible = GameDatabase::IsValidState(input);
    const bool loaded = Store().LoadState(input);
    if (loaded && !plausible) Finding("the store took a block that IsValidState refuses");
    if (!loaded) {
        if (Store().SaveState() != authored) Finding("a refused block changed the store");
        return;
    }

    const std::vector<uint8_t> saved = Store().SaveState();
    if (!GameDatabase::IsValidState(saved)) Finding("the store saved a block it calls invalid");
    if (!DatabaseManager::Instance().DumpSaveJson(saved))
        Finding("the store saved a block --dump-save cannot show");
    Fresh();
    if (!Store().LoadState(saved)) Finding("the store refused a block it saved itself");
    if (Store().SaveState() != saved) Finding("a saved block read back as a different state");

    ReadAsTheGameDoes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    TryBlock(input);
    if (size >= GameDatabase::SAVE_HEADER_SIZE) TryBlock(WithMatchingHeader(input));
    return 0;
}
