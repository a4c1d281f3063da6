/*
 * Holds the player's shared records over the game database and moves the database's state between
 * memory, the save file, its backups and the cloud. Load tries the save, then the previous one;
 * each state taken in is followed by DropRecords, so the records show the new rows. Save checks
 * what lies on disk before replacing it, then gives one and the same block to the file, the cloud
 * and the hourly backup. A reason in m_SaveProblem stops Save, so a file that could not be read is
 * not overwritten. The rest are table lookups and edits of slot rows.
 */
#include "data/DatabaseManager.h"

#include "core/IntegerUtil.h"
#include "core/TimeUtil.h"
#include "data/CloudServiceManager.h"
#include "data/ComparersSwordData.h"
#include "data/OfflineCloudService.h"
#include "data/SaveText.h"
#include "data/WebDavCloudService.h"
#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

namespace edgefall {
namespace {
GameDatabase& Db() {
    return GameDatabase::Instance();
}
BigInteger ReadBig(const std::string& text) {
    return IntegerUtil::Parse(text);
}

// The wall clock as local time counted in seconds from 1970 as if it were UTC: whole hours of it
// are the hours a player sees on the clock.
constexpr int64_t EPOCH_2015 = 1420070400;
int64_t LocalSecondsNow() {
    return EPOCH_2015 + int64_t(std::floor(TimeUtil::CurrentMilliseconds() / 1000.0));
}
// Divides rounding down, also below zero, where plain division would round towards zero and make
// the hours on both sides of 0 one: -1 gives -1, -3600 gives -1, -3601 gives -2.
int64_t HourOf(int64_t seconds) {
    return seconds >= 0 ? seconds / 3600 : (seconds - 3599) / 3600;
}
// An hourly backup carries the local time of its save as its modification time.
std::optional<int64_t> StampOf(const std::string& path) {
    // The overload with an error code does not throw, so a file that vanished or cannot be
    // examined is simply one without a stamp.
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before its seconds are taken; Stamp converts the other way.
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::file_clock::to_sys(t).time_since_epoch())
        .count();
}
void Stamp(const std::string& path, int64_t seconds) {
    std::error_code ec;
    std::filesystem::last_write_time(
        path, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(seconds))), ec);
    // Only a warning: the backup itself is good, but it keeps the time of its writing, and the
    // next hour comparison goes by that.
    if (ec)
        Log::Warning(
            fmt::format("[DatabaseManager][Save] cannot set the time of {} ({})", path, ec.message()));
}
std::string TimeText(int64_t seconds, bool local) {
    const std::time_t t = std::time_t(seconds);
    std::tm tm{};
    // Both conversions return null for a time they cannot express as a date; the caller then gets
    // an empty text.
    if (!(local ? localtime_r(&t, &tm) : gmtime_r(&t, &tm))) return {};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min);
}
} // namespace

DatabaseManager& DatabaseManager::Instance() {
    static DatabaseManager s_Instance;
    return s_Instance;
}

// This and the accessors below look the table up by name on each call and keep no pointer here.
Table* DatabaseManager::swordEntity() {
    return Db().FindTable("Sword");
}
Table* DatabaseManager::stageEntity() {
    return Db().FindTable("Stage");
}
Table* DatabaseManager::enemyEntity() {
    return Db().FindTable("Enemy");
}
Table* DatabaseManager::enemySlotEntity() {
    return Db().FindTable("EnemySlots");
}
Table* DatabaseManager::userEntity() {
    return Db().FindTable("User");
}
Table* DatabaseManager::forgeEntity() {
    return Db().FindTable("Forge");
}
Table* DatabaseManager::shopEntity() {
    return Db().FindTable("Shop");
}
Table* DatabaseManager::armoryEntity() {
    return Db().FindTable("Armory");
}
Table* DatabaseManager::expTable() {
    return Db().FindTable("ExpTable");
}
Table* DatabaseManager::dungeonEntity() {
    return Db().FindTable("Dungeon");
}
Table* DatabaseManager::statisticsEntity() {
    return Db().FindTable("Statistics");
}

// ---- shared records ------------------------------------------------------------------------

UserData& DatabaseManager::userData() {
    // Built on first use over the User table's row 0. DropRecords later assigns into the same
    // object, so a reference handed out stays good until ResetForTests destroys it.
    if (!m_UserData) m_UserData = std::make_unique<UserData>(E_User(userEntity(), 0));
    return *m_UserData;
}

ForgeData& DatabaseManager::forgeData() {
    if (!m_ForgeData) m_ForgeData = std::make_unique<ForgeData>(E_Forge(forgeEntity(), 0));
    return *m_ForgeData;
}

ShopData& DatabaseManager::shopData() {
    if (!m_ShopData) m_ShopData = std::make_unique<ShopData>(E_Shop(shopEntity(), 0));
    return *m_ShopData;
}

std::vector<ArmoryData>& DatabaseManager::armoryData() {
    // An empty list means not loaded yet. LoadArmoryData fills it with one record per Armory row,
    // at the row's index.
    if (m_ArmoryData.empty()) LoadArmoryData();
    return m_ArmoryData;
}

DungeonData& DatabaseManager::maxDamageDungeonData() {
    if (!m_MaxDamageDungeonData) {
        Table* t = dungeonEntity();
        // The row is found by its name, so it may stand anywhere in the Dungeon table; DropRecords
        // looks it up again the same way.
        m_MaxDamageDungeonData = std::make_unique<DungeonData>(E_Dungeon(t, t->IndexOfName("MaxDamage")));
    }
    return *m_MaxDamageDungeonData;
}

StatisticsData& DatabaseManager::statisticsData() {
    if (!m_Statistics)
        m_Statistics = std::make_unique<StatisticsData>(statisticsEntity(), E_User(userEntity(), 0));
    return *m_Statistics;
}

void DatabaseManager::FoldStatistics() {
    const UserData& user = userData();
    // Without a statistics record nothing was counted through this class, so there is nothing to
    // fold into the rows.
    if (m_Statistics) m_Statistics->Fold(user.majorStageIdx(), user.minorStageIdx(), user.maxMajorStageIdx());
}

// Must follow each successful LoadState. An ArmoryData, for one, copies its row's columns, so
// without this it would go on showing the game before the load. Records not built yet are skipped,
// as they will read the new rows on first use.
void DatabaseManager::DropRecords() {
    // Rebuilt in place over the rows now in the store (see the header: addresses stay).
    if (m_UserData) *m_UserData = UserData(E_User(userEntity(), 0));
    if (m_ForgeData) *m_ForgeData = ForgeData(E_Forge(forgeEntity(), 0));
    if (m_ShopData) *m_ShopData = ShopData(E_Shop(shopEntity(), 0));
    if (!m_ArmoryData.empty()) LoadArmoryData();
    if (m_MaxDamageDungeonData) {
        Table* t = dungeonEntity();
        *m_MaxDamageDungeonData = DungeonData(E_Dungeon(t, t->IndexOfName("MaxDamage")));
    }
    if (m_Statistics) {
        // The game put in counts on from here; what this run counted before belonged to the other.
        *m_Statistics = StatisticsData(statisticsEntity(), E_User(userEntity(), 0));
        m_Statistics->ForgetRunSoFar();
    }
}

void DatabaseManager::LoadArmoryData() {
    Table* t = armoryEntity();
    // With the row count unchanged, the records are rebound where they lie, so references and
    // pointers to them survive. A different count rebuilds the list, and those held from before
    // are then invalid.
    if (int(m_ArmoryData.size()) == t->RowCount()) {
        for (int i = 0; i < t->RowCount(); ++i)
            m_ArmoryData[size_t(i)].UpdateData(E_Armory(t, i));
        return;
    }
    m_ArmoryData.clear();
    m_ArmoryData.reserve(size_t(t->RowCount()));
    for (int i = 0; i < t->RowCount(); ++i)
        m_ArmoryData.emplace_back(E_Armory(t, i));
}

// ---- save files ----------------------------------------------------------------------------

std::string DatabaseManager::SaveFilePath() const {
    // An empty m_SaveFolder stands for the application's data folder; Save makes the same choice
    // when it creates the folder.
    const std::string& folder = m_SaveFolder.empty() ? Application::persistentDataPath() : m_SaveFolder;
    return FileSystem::Join(folder, m_DBFileName);
}

bool DatabaseManager::HasSaveFile() const {
    return FileSystem::Exists(SaveFilePath());
}

// The first reason stays, later ones are dropped. A non-empty m_SaveProblem is itself the flag
// that Save tests, so there is no separate switch to keep in step.
void DatabaseManager::BlockSaves(const std::string& path, const std::string& error) {
    if (m_SaveProblem.empty())
        m_SaveProblem = fmt::format("{} cannot be read ({}); it is kept as it is and this run does not "
                                    "save over it",
                                    path, error);
}

// Returns false only when the present save cannot be read, which makes Save give up. In the other
// cases saving goes on, and keepBackup turns false when a bad file was moved away and there is
// nothing left to turn into the backup.
bool DatabaseManager::CheckMainBeforeSave(const std::string& path, bool& keepBackup) {
    // A file on disk that this run has not read back as a good save is not made the backup: it
    // is kept aside instead, so the backup is always the last good save.
    if (m_FileKnownGood) return true;
    FileSystem::ReadResult old = FileSystem::ReadFile(path);
    std::string why = old.error;
    // Nothing on disk, nothing to protect: the write creates the first file.
    if (old.status == FileSystem::ReadStatus::Missing) return true;
    if (old.status == FileSystem::ReadStatus::Unreadable) {
        BlockSaves(path, old.error);
        return false;
    }
    if (old.ok() && GameDatabase::IsValidState(old.bytes, &why)) {
        // Remembered so that later saves in this run skip reading and checking the file again.
        m_FileKnownGood = true;
        return true;
    }
    const std::string aside = FileSystem::MoveAside(path);
    Log::Error(fmt::format("[DatabaseManager][Save] {} is not a valid save ({}); kept as {}", path, why,
                           aside.empty() ? "it is" : aside));
    // Moved: the backup stays what it was. Still in place: kept as the backup rather than lost.
    if (!aside.empty()) keepBackup = false;
    return true;
}

// Tells whether the write may put the old save in the backup's place. False does not stop the
// save; Save then writes without touching the backup.
bool DatabaseManager::CheckBackupBeforeSave(const std::string& bak) {
    if (m_BackupKnownGood) return true;
    // One failed read settles it for the run: the file is not read again on each save and the
    // warning is logged once.
    if (m_BackupUnreadable) return false;
    FileSystem::ReadResult old = FileSystem::ReadFile(bak);
    std::string why = old.error;
    if (old.status == FileSystem::ReadStatus::Missing) return true;
    if (old.status == FileSystem::ReadStatus::Unreadable) {
        // Left in place and not replaced this run; the save itself still goes through.
        Log::Warning(fmt::format("[DatabaseManager][Save] the backup {} cannot be read and is left as it is "
                                 "({})",
                                 bak, old.error));
        m_BackupUnreadable = true;
        return false;
    }
    if (old.ok() && GameDatabase::IsValidState(old.bytes, &why)) {
        m_BackupKnownGood = true;
        return true;
    }
    const std::string aside = FileSystem::MoveAside(bak);
    Log::Error(fmt::format("[DatabaseManager][Save] the backup {} is not a valid save ({}); {}", bak, why,
                           aside.empty() ? "it could not be moved aside" : "kept as " + aside));
    // A bad backup that could not be moved stays where it is, so the old save must not be written
    // over it.
    return !aside.empty();
}

// A store that lacks an authored table would save without that table's rows: the player's state
// in them would be gone from the save and, a run later, from the backup too.
bool DatabaseManager::BlockSavesIfContentMissing() {
    const std::vector<std::string>& missing = Db().unreadableTables();
    if (missing.empty()) return false;
    // An earlier reason is kept, and only the first missing table is named, though one or more may
    // be missing. The return value speaks of the tables alone, not of m_SaveProblem.
    if (m_SaveProblem.empty())
        m_SaveProblem = fmt::format("the game's content table {} cannot be read; the save is kept as it "
                                    "is and this run does not save over it",
                                    missing.front());
    return true;
}

// Checks the files first, then stamps and folds, then writes. True means the block reached the
// save file; a failed hourly backup only logs and does not change the answer.
bool DatabaseManager::Save() {
    const std::string path = SaveFilePath();
    bool keepBackup = true;
    // The result is not needed here, since the reason it leaves in m_SaveProblem is tested next
    // and again after the file checks.
    BlockSavesIfContentMissing();
    if (m_SaveProblem.empty()) {
        FileSystem::CreateDirectories(m_SaveFolder.empty() ? Application::persistentDataPath()
                                                           : m_SaveFolder);
        // The backup is examined only if this write is going to replace it, that is, when a save
        // still lies at path after the main check. A bad save moved aside therefore leaves the
        // backup unread and untouched.
        if (CheckMainBeforeSave(path, keepBackup) && keepBackup && FileSystem::Exists(path))
            keepBackup = CheckBackupBeforeSave(FileSystem::BackupPath(path));
    }
    if (!m_SaveProblem.empty()) {
        // Nor to the cloud: what is in memory may be older than the file that cannot be read.
        Log::Error("[DatabaseManager][Save] not saved: " + m_SaveProblem);
        return false;
    }
    // Both values describe the file before the write, so they are taken now: afterwards path
    // exists in any case and m_FileKnownGood speaks of the new file.
    const bool replacesBackup = keepBackup && FileSystem::Exists(path);
    const bool oldFileGood = m_FileKnownGood;
    // The time and the folded statistics must be in the rows before SaveState, or the block would
    // carry those of the save before.
    userData().savedAt(TimeUtil::CurrentMilliseconds());
    FoldStatistics();
    const std::vector<uint8_t> block = Db().SaveState();
    const bool written = FileSystem::WriteFileAtomic(path, block, keepBackup);
    if (written) {
        // The old save has become the backup and brings its verdict along. If it was a bad file
        // that could not be moved aside, this gives false, and the next save checks the backup
        // again.
        if (replacesBackup) m_BackupKnownGood = oldFileGood;
        m_FileKnownGood = true;
    }
    // Sent even when the disk write failed, so the cloud may then hold a newer game than the save
    // file.
    CloudServiceManager::Instance().SaveToCloud(block);
    if (!written) {
        Log::Error(
            fmt::format("[DatabaseManager][Save] {} could not be written; the last good save stays", path));
        return false;
    }
    // Reached only once the save is on disk, so a failed save never rolls the hourly backups.
    KeepHourlyBackup(block);
    Log::Info("*** Save Complete! ***");
    return true;
}

// Number 1 is the newest; KeepHourlyBackup moves the others up by one, to HOURLY_BACKUP_COUNT for
// the oldest.
std::string DatabaseManager::HourlyBackupPath(int n) const {
    return fmt::format("{}.hourly-{}", SaveFilePath(), n);
}

void DatabaseManager::KeepHourlyBackup(std::span<const uint8_t> block) {
    // A clock set back is a new hour too: the backups of the hours "ahead" are kept, not replaced.
    const int64_t now = LocalSecondsNow();
    const std::string newest = HourlyBackupPath(1);
    // A bad newest file is moved away before its stamp is read. There is then no stamp, so nothing
    // rolls, and the older backups keep their numbers.
    MoveHourlyAsideIfBad(newest);
    const std::optional<int64_t> stamp = FileSystem::Exists(newest) ? StampOf(newest) : std::nullopt;
    // Within one hour the newest backup is just overwritten. Saves at 14:05 and 14:50 both go to
    // number 1; one at 15:01 first rolls that file on to number 2.
    if (stamp && HourOf(*stamp) != HourOf(now)) {
        // A bad file rolled on would push the oldest good one out, and take its place.
        for (int n = 2; n <= HOURLY_BACKUP_COUNT; ++n)
            MoveHourlyAsideIfBad(HourlyBackupPath(n));
        // Runs from the oldest down, so each file moves to a place already vacated. With three
        // backups, 2 goes over 3 and then 1 goes to 2; the other way round, 1 would destroy 2
        // before it had moved.
        for (int n = HOURLY_BACKUP_COUNT - 1; n >= 1; --n) {
            const std::string from = HourlyBackupPath(n);
            // A gap in the numbers is no error and moves up along with the files around it.
            if (!FileSystem::Exists(from)) continue;
            std::error_code ec;
            std::filesystem::rename(from, HourlyBackupPath(n + 1), ec);
            if (ec)
                Log::Warning(
                    fmt::format("[DatabaseManager][Save] cannot roll {} on ({})", from, ec.message()));
        }
    }
    // Written beside the save's own fault-checked path, and not synced: the save is already on
    // disk, and a torn backup only ever sits under the temporary name.
    const std::string tmp = newest + ".tmp";
    std::error_code ec;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
        // Closed by hand, because the last bytes may be written only now and their failure must
        // show in the stream before it is tested.
        out.close();
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    // The temporary file lies in the same folder, so the rename swaps it in whole, and number 1 is
    // at each moment either the old backup or the new one.
    if (!ec) std::filesystem::rename(tmp, newest, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        Log::Warning(fmt::format("[DatabaseManager][Save] the hourly backup {} was not written ({})", newest,
                                 ec.message()));
        return;
    }
    // Set last, on the file under its final name: the next save compares this hour with its own to
    // decide whether to roll.
    Stamp(newest, now);
}

// Moves a file away only on proof that it is not a save. When the answer is unclear (no access, a
// failed read, a size that changed) the file stays and may be judged at the next save.
void DatabaseManager::MoveHourlyAsideIfBad(const std::string& path) {
    // Read beside the save's own fault-checked path, as the backups are written.
    std::error_code ec;
    // Does not follow a link, so a link in a backup's place counts as not a regular file, whatever
    // it points to.
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::exists(status)) return;
    std::string why;
    if (!std::filesystem::is_regular_file(status)) {
        why = "not a regular file";
    } else {
        const auto size = std::filesystem::file_size(path, ec);
        std::ifstream in(path, std::ios::binary);
        if (ec || !in) return; // not readable now; it may be fine, so it is left where it is
        // Tested before the buffer is allocated, so a huge file costs neither the memory nor the
        // time to read it.
        if (size > FileSystem::MAX_READ_SIZE) {
            why = fmt::format("{} bytes, far more than a save", size);
        } else {
            std::vector<uint8_t> bytes(size);
            in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
            // Too few bytes, or more after the last one expected, mean that the size taken above
            // no longer fits, and a verdict on such bytes would prove nothing.
            if (!in || in.peek() != std::ifstream::traits_type::eof()) return; // changed while read
            if (GameDatabase::IsValidState(bytes, &why)) return;
        }
    }
    const std::string aside = FileSystem::MoveAside(path);
    Log::Error(fmt::format("[DatabaseManager][Save] the hourly backup {} is not a valid save ({}); {}", path,
                           why, aside.empty() ? "it could not be moved aside" : "kept as " + aside));
}

// Lists the save, its backup and then the hourly files from the newest on. Missing files are left
// out, while those that exist but cannot be used stay in the list with the reason in error.
std::vector<DatabaseManager::BackupInfo> DatabaseManager::ListBackups() {
    std::vector<std::pair<std::string, bool>> files; // path, stamped with local time
    files.emplace_back(SaveFilePath(), false);
    files.emplace_back(FileSystem::BackupPath(SaveFilePath()), false);
    for (int n = 1; n <= HOURLY_BACKUP_COUNT; ++n)
        files.emplace_back(HourlyBackupPath(n), true);
    std::vector<BackupInfo> out;
    for (const auto& [path, local] : files) {
        if (!FileSystem::Exists(path)) continue;
        BackupInfo info;
        info.name = std::filesystem::path(path).filename().string();
        if (const auto stamp = StampOf(path)) info.savedAt = TimeText(*stamp, !local);
        const FileSystem::ReadResult file = FileSystem::ReadFile(path);
        info.error = file.error;
        if (file.ok()) {
            const std::optional<std::string> dump = DumpSaveJson(file.bytes, &info.error);
            // Parsing without exceptions turns bad text into a value that is not an object, so it
            // fails the shape test below like a dump that holds no tables.
            const nlohmann::json j = dump ? nlohmann::json::parse(*dump, nullptr, false) : nlohmann::json();
            // Stays null unless tables, User and at least one row are there. Each level is tested
            // before it is entered, because the file may be damaged; the first row is taken as the
            // player.
            const nlohmann::json* user = nullptr;
            if (j.is_object() && j.contains("tables") && j["tables"].is_object() &&
                j["tables"].contains("User") && j["tables"]["User"].is_object() &&
                !j["tables"]["User"].empty())
                user = &j["tables"]["User"].begin().value();
            if (user && user->is_object()) {
                info.error.clear();
                try {
                    // A column that is absent gives 0, but one of the wrong type throws. The entry
                    // then keeps the fields read so far and carries the message as its error.
                    info.level = user->value("level", 0);
                    info.majorStageIdx = user->value("majorStageIdx", 0);
                    info.minorStageIdx = user->value("minorStageIdx", 0);
                } catch (const nlohmann::json::exception& e) {
                    info.error = e.what();
                }
            } else if (info.error.empty()) {
                info.error = "no player record";
            }
        } else if (info.error.empty()) {
            // Fills in for a read that failed without a message, so an unusable file never appears
            // to be in order.
            info.error = "not a regular file";
        }
        out.push_back(std::move(info));
    }
    return out;
}

// Works on files alone: the game in memory, the records and the flags about the save stay as they
// are. A Save later in the same run would write the game in memory over the restored file.
bool DatabaseManager::RestoreBackup(int n, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (n < 1 || n > HOURLY_BACKUP_COUNT)
        return fail(fmt::format("there are hourly backups 1 to {} only", HOURLY_BACKUP_COUNT));
    const std::string from = HourlyBackupPath(n);
    const FileSystem::ReadResult file = FileSystem::ReadFile(from);
    if (file.status == FileSystem::ReadStatus::Missing) return fail(from + " does not exist");
    if (!file.ok()) return fail(fmt::format("{} cannot be read ({})", from, file.error));
    std::string why;
    // Checked before anything is written, so a bad backup cannot take the place of the present
    // save.
    if (!GameDatabase::IsValidState(file.bytes, &why))
        return fail(fmt::format("{} is not a valid save: {}", from, why));
    // With true, the save being replaced is kept as the backup, so the restoring can itself be
    // undone.
    if (!FileSystem::WriteFileAtomic(SaveFilePath(), file.bytes, true))
        return fail(SaveFilePath() + " could not be written; it is as it was");
    Log::Info(fmt::format("[DatabaseManager] {} restored over {}", from, SaveFilePath()));
    return true;
}

void DatabaseManager::SaveToCloud() {
    // Folded first so that the block sent carries the statistics up to now; the save file on disk
    // is not written.
    FoldStatistics();
    CloudServiceManager::Instance().SaveToCloud(Db().SaveState());
}

// Reads one file into the store and tells what became of it. Only a file judged Bad is moved
// aside; an unreadable one stays and blocks saving, since its content is unknown and may be good.
DatabaseManager::FileUse DatabaseManager::LoadFile(const std::string& path) {
    FileSystem::ReadResult file = FileSystem::ReadFile(path);
    std::string why = file.error;
    switch (file.status) {
    case FileSystem::ReadStatus::Missing:
        return FileUse::Missing;
    case FileSystem::ReadStatus::Unreadable:
        Log::Error(fmt::format("[DatabaseManager][Load] {} cannot be read ({}); it is left as it is and "
                               "this run does not save over it",
                               path, file.error));
        BlockSaves(path, file.error);
        return FileUse::Unreadable;
    case FileSystem::ReadStatus::Ok:
        // A block the store refuses leaves the switch and is moved aside below, just like
        // something that is not a file.
        if (Db().LoadState(file.bytes, &why)) return FileUse::Loaded;
        break;
    case FileSystem::ReadStatus::NotAFile:
        break;
    }
    const std::string aside = FileSystem::MoveAside(path);
    Log::Error(fmt::format("[DatabaseManager][Load] {} cannot be used: {}; {}", path, why,
                           aside.empty() ? "it could not be moved aside" : "kept as " + aside));
    return FileUse::Bad;
}

// True only when a save was taken into the store. False covers a new game, unusable files, missing
// content and a second call, so a caller cannot tell these apart by the result.
bool DatabaseManager::Load() {
    if (m_IsAlreadyLoaded) return false;
    if (BlockSavesIfContentMissing()) {
        // Nothing is read nor moved aside: the files are judged by a run that has the content.
        m_IsAlreadyLoaded = true;
        Log::Error("[DatabaseManager][Load] not loaded: " + m_SaveProblem);
        return false;
    }
    const std::string path = SaveFilePath();
    const std::string bak = FileSystem::BackupPath(path);
    const FileUse main = LoadFile(path);
    if (main == FileUse::Loaded) {
        // The records follow the store before anybody is told of the load, so the first read after
        // it already shows the loaded game.
        DropRecords();
        m_IsAlreadyLoaded = true;
        m_FileKnownGood = true;
        Log::Info("*** Load Complete! ***");
        return true;
    }
    // Tried whatever was wrong with the save, including when it is missing. If the save was
    // unreadable, a good backup is played from, but BlockSaves has already stopped this run from
    // saving.
    const FileUse backup = LoadFile(bak);
    // The loaded flag stays false here, so a later Load in this run looks at the disk again.
    if (main == FileUse::Missing && backup == FileUse::Missing) return false; // a new game
    m_IsAlreadyLoaded = true;
    if (backup == FileUse::Loaded) {
        DropRecords();
        // Only the backup has been judged. m_FileKnownGood stays false, so the next Save examines
        // whatever lies at the save's own path first.
        m_BackupKnownGood = true;
        Log::Warning(fmt::format("[DatabaseManager][Load] the previous save {} was loaded instead", bak));
        Log::Info("*** Load Complete! ***");
        return true;
    }
    Log::Error("[DatabaseManager][Load] no usable save; the game starts from the authored content");
    return false;
}

// Writes the block under the first free number from 1 to 9999 and returns its path. Copies kept
// earlier are never overwritten: with 1 and 2 present, it writes 3. An empty result means nothing
// was kept.
std::string DatabaseManager::KeepBeforeCloud(std::span<const uint8_t> block, std::string_view suffix) {
    const std::string base = SaveFilePath() + std::string(suffix);
    for (int n = 1; n < 10000; ++n) {
        const std::string path = base + std::to_string(n);
        if (FileSystem::Exists(path)) continue;
        return FileSystem::WriteFileAtomic(path, block) ? path : std::string();
    }
    return {};
}

// Replaces the game with the cloud copy, or asks when this computer is ahead. Each branch of the
// answer ends in one of the two callbacks; failedCallback means that the cloud copy was not
// loaded, which includes the player choosing to keep this game.
void DatabaseManager::LoadFromCloud(std::function<void()> successCallback,
                                    std::function<void()> failedCallback) {
    CloudServiceManager::Instance().LoadFromCloud(
        [this, successCallback, failedCallback](std::span<const uint8_t> bytes) {
            std::string why;
            // Judged before anything is kept or asked, so a damaged copy is never offered to the
            // player as a choice.
            if (!GameDatabase::IsValidState(bytes, &why)) {
                Log::Error(
                    fmt::format("[DatabaseManager][LoadFromCloud] the cloud save cannot be used: {}", why));
                if (failedCallback) failedCallback();
                return;
            }
            // Copied because the player's answer may come after this callback has returned, when
            // the span need no longer point to live bytes.
            std::vector<uint8_t> cloud(bytes.begin(), bytes.end());
            auto replace = [this, successCallback, failedCallback](std::span<const uint8_t> block) {
                // The game as it stands goes aside before the cloud copy replaces it. No copy
                // kept, no replacing.
                const std::string kept = KeepBeforeCloud(Db().SaveState());
                if (kept.empty()) {
                    Log::Error("[DatabaseManager][LoadFromCloud] the game could not be kept aside; the cloud "
                               "save is not loaded");
                    if (failedCallback) failedCallback();
                    return;
                }
                Log::Info("[DatabaseManager][LoadFromCloud] the game before the cloud copy is kept as " +
                          kept);
                std::string why;
                if (!Db().LoadState(block, &why)) {
                    // A block the store cannot take leaves the player's state as it was, and is a
                    // failed load to the caller (who waits for one answer or the other).
                    Log::Error(fmt::format(
                        "[DatabaseManager][LoadFromCloud] the cloud save cannot be used: {}", why));
                    if (failedCallback) failedCallback();
                    return;
                }
                // The store holds the cloud game from here on; the records must follow before
                // successCallback lets others read them.
                DropRecords();
                m_IsAlreadyLoaded = true;
                // Later saves build on the copy taken, and may go over it.
                if (auto* webDav = CloudServiceManager::Instance().webDav()) webDav->TakeLoadedCopy();
                if (successCallback) successCallback();
            };
            // Both sides are summarised from a saved block in the same way, so the comparison and
            // the chooser see like against like.
            const std::optional<SaveSummary> local = SummarizeSave(Db(), Db().SaveState());
            const std::optional<SaveSummary> remote = SummarizeSave(Db(), cloud);
            // A side that cannot be summarised cannot be compared, so the cloud copy is taken
            // without a question. That loses nothing, since replace first keeps the present game
            // aside.
            if (!local || !remote || !IsAhead(*local, *remote)) return replace(cloud);
            // This computer is ahead: the player chooses, never this code alone.
            // The cloud copy the player turned down is kept here before ours goes over it.
            auto keepLocal = [this, failedCallback, cloud] {
                const std::string kept = KeepBeforeCloud(cloud, ".cloud-");
                Log::Info("[DatabaseManager][LoadFromCloud] this computer's game is kept; it goes over the "
                          "cloud copy, kept as " +
                          (kept.empty() ? std::string("nothing (it could not be written)") : kept));
                // Comes before SaveToCloud, so the service already knows of the choice when the
                // upload reaches it.
                if (auto* webDav = CloudServiceManager::Instance().webDav()) webDav->KeepThisComputersCopy();
                SaveToCloud();
                // Choosing this computer's game is reported as a failed load: nothing was loaded,
                // and the caller must not act as if the game had changed.
                if (failedCallback) failedCallback();
            };
            if (!m_CloudChooser) {
                Log::Warning(
                    "[DatabaseManager][LoadFromCloud] this computer's game is ahead of the cloud copy "
                    "and nobody is there to choose: the game stays");
                if (failedCallback) failedCallback();
                return;
            }
            // The answer may come at any later time, so the lambda owns all it needs. keepLocal
            // took its own copy of the bytes above and must be made before cloud is moved from
            // here.
            m_CloudChooser(*local, *remote, [cloud = std::move(cloud), replace, keepLocal](bool keepCloud) {
                if (!keepCloud) return keepLocal();
                replace(cloud);
            });
        },
        [failedCallback] {
            if (failedCallback) failedCallback();
        });
}

// Checks the block, keeps the present game aside, and only then loads. A failure at any step
// returns false with the reason in error, if the caller gave one. Unlike LoadFromCloud it compares
// nothing and asks nobody, and the save file itself changes only with the next Save.
bool DatabaseManager::LoadImported(std::span<const uint8_t> block, std::string* error) {
    std::string why;
    if (!GameDatabase::IsValidState(block, &why)) {
        if (error) *error = why;
        return false;
    }
    // If no copy can be kept, the import stops here, while the game in the store is still the
    // player's own.
    const std::string kept = SaveText::KeepBeforeImport(SaveFilePath(), Db().SaveState());
    if (kept.empty()) {
        if (error) *error = "the game could not be kept aside";
        return false;
    }
    Log::Info("[DatabaseManager][LoadImported] the game before the import is kept as " + kept);
    if (!Db().LoadState(block, &why)) {
        if (error) *error = why;
        return false;
    }
    DropRecords();
    m_IsAlreadyLoaded = true;
    return true;
}

// Concerns the save and its backup only. The game in memory, the loaded flag and the hourly
// backups stay, so until the process ends a Save would write the present game out again.
void DatabaseManager::Reset() {
    // The backup goes aside with the file: Load() falls back on a backup whenever data.bin is
    // missing, so leaving it would bring the old game back. Both are renamed, not deleted (the
    // player may want them back), under a shared number no load ever reads.
    const std::string path = SaveFilePath();
    const std::string bak = FileSystem::BackupPath(path);
    int n = 1;
    // The number must be free for both files, so that a pair set aside together can be recognised
    // by it. If only the backup has a reset-1, both files take reset-2.
    while (FileSystem::Exists(fmt::format("{}.reset-{}", path, n)) ||
           FileSystem::Exists(fmt::format("{}.reset-{}", bak, n)))
        ++n;
    for (const std::string& file : {path, bak}) {
        if (!FileSystem::Exists(file)) continue;
        const std::string aside = fmt::format("{}.reset-{}", file, n);
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        if (!ec) continue;
        // Deleting is the last resort when the rename fails, as a file left at its old name would
        // be loaded by the next run.
        if (FileSystem::Remove(file)) {
            Log::Warning(fmt::format("[DatabaseManager][Reset] {} could not be kept as {} ({}); deleted",
                                     file, aside, ec.message()));
        } else {
            Log::Error(fmt::format("[DatabaseManager][Reset] {} can be neither moved aside nor deleted ({}); "
                                   "the next run will load it",
                                   file, ec.message()));
        }
    }
    // These flags described the files just taken away; kept true, they would let a later file at
    // the same path pass unchecked.
    m_FileKnownGood = false;
    m_BackupKnownGood = false;
    m_BackupUnreadable = false;
    // The file that could not be read is kept under its new name: a new game may save again.
    if (!FileSystem::Exists(path) && !FileSystem::Exists(bak)) m_SaveProblem.clear();
}

// Destroys the records instead of refilling them, so references from before must not be used
// afterwards. The save folder must be set again before the next Save or Load, or these use the
// application's data folder.
void DatabaseManager::ResetForTests() {
    m_UserData.reset();
    m_ForgeData.reset();
    m_ShopData.reset();
    m_ArmoryData.clear();
    m_MaxDamageDungeonData.reset();
    m_Statistics.reset();
    m_IsAlreadyLoaded = false;
    m_FileKnownGood = false;
    m_BackupKnownGood = false;
    m_BackupUnreadable = false;
    m_SaveProblem.clear();
    m_SaveFolder.clear(); // the data folder's again, as in a fresh process
    OfflineCloudService::ResetForTests();
    NonFinite::ForgetReported();
    // Runs last, when no record over the old rows is left.
    Db().LoadContent(); // the player's state goes too: rows back to the authored content
}

// ---- queries -------------------------------------------------------------------------------

SwordData DatabaseManager::FindSwordDataAt(int idx) {
    return SwordData(E_Sword(swordEntity(), idx));
}
StageData DatabaseManager::FindStageDataAt(int idx) {
    return StageData(E_Stage(stageEntity(), idx));
}
EnemyData DatabaseManager::FindEnemyDataAt(int idx) {
    return EnemyData(E_Enemy(enemyEntity(), idx));
}

StageData DatabaseManager::FindLastStageData() {
    Table* t = stageEntity();
    return StageData(E_Stage(t, t->RowCount() - 1));
}

EnemyData DatabaseManager::FindMaxDamageEnemyData() {
    Table* t = enemyEntity();
    const int dummy = t->IndexOfName("Dummy 0");
    // IndexOfName gives a negative number for a name the table lacks; the dragon row below then
    // takes the dummy's place after an error is logged.
    if (dummy >= 0) return EnemyData(E_Enemy(t, dummy));
    Log::Error("[DatabaseManager][FindMaxDamageEnemyData] Dummy 몬스터 데이터를 찾을 수 없음");
    return EnemyData(E_Enemy(t, t->IndexOfName("Dragon 2")));
}

std::vector<SwordData> DatabaseManager::EntitiesToSwordDataList() {
    std::vector<SwordData> out;
    Table* t = swordEntity();
    out.reserve(size_t(t->RowCount()));
    for (int i = 0; i < t->RowCount(); ++i)
        out.emplace_back(E_Sword(t, i));
    return out;
}

std::vector<EnemyData> DatabaseManager::EntitiesToEnemyDataList() {
    std::vector<EnemyData> out;
    Table* t = enemyEntity();
    out.reserve(size_t(t->RowCount()));
    for (int i = 0; i < t->RowCount(); ++i)
        out.emplace_back(E_Enemy(t, i));
    return out;
}

// Goes through the swords by row index and stops at the first locked one, so an unlocked sword
// beyond a gap does not count: with 0, 1 and 2 unlocked, 3 locked and 4 unlocked, the answer is 2.
// If the first is locked it is returned all the same, and without rows the record is built over an
// empty entity.
SwordData DatabaseManager::FindLastUnlockSword() {
    auto rows = E_Sword::FindEntities({}, ComparersSwordData::Compare);
    E_Sword answer = rows.empty() ? E_Sword() : rows.front();
    for (const E_Sword& row : rows) {
        if (!row.f_isUnlocked()) break;
        answer = row;
    }
    return SwordData(answer);
}

// Exact opposite of IsClearAllStages. With 10 stages, index 8 gives true here, and 9, the last
// stage, already gives false.
bool DatabaseManager::NotClearAllStages(int stageIdx) {
    return stageIdx < stageEntity()->RowCount() - 1;
}
bool DatabaseManager::IsClearAllStages(int stageIdx) {
    return stageIdx >= stageEntity()->RowCount() - 1;
}
bool DatabaseManager::IsBossRaidMode(int stageIdx) {
    // One step further than IsClearAllStages: with 10 stages the last index, 9, is still a normal
    // stage and raid mode begins at 10.
    return stageIdx >= stageEntity()->RowCount();
}
int DatabaseManager::GetTotalSwordCount() {
    return swordEntity()->RowCount();
}
int DatabaseManager::GetTotalStagesCount() {
    return stageEntity()->RowCount();
}

int DatabaseManager::GetNotClearedStageIdx() {
    Table* t = stageEntity();
    for (int i = 0; i < t->RowCount(); ++i)
        if (!E_Stage(t, i).f_isCleared()) return i;
    // One past the last index means that every stage is cleared, a value for which IsBossRaidMode
    // answers true.
    return t->RowCount();
}

int DatabaseManager::FindTotalExpForLevel(int level) {
    // Levels count from 1 and rows from 0, so level 5 reads row 4. A level without a row logs an
    // error and gives 0.
    E_ExpTable row(expTable(), level - 1);
    if (row.IsNull()) {
        Log::Error(
            fmt::format("[DatabaseManager][FindTotalExpForLevel] no ExpTable row for level {}", level));
        return 0;
    }
    return row.f_exp();
}

std::vector<LevelUpReward> DatabaseManager::GetRewardAtLevel(int level) {
    std::vector<LevelUpReward> rewards;
    E_ExpTable row(expTable(), level - 1);
    if (row.IsNull()) {
        Log::Error(fmt::format("[DatabaseManager][GetRewardAtLevel] no ExpTable row for level {}", level));
        return rewards;
    }
    // An amount of 0 gives no box, and since unreadable text is parsed as 0, it gives none either.
    if (BigInteger gold = ReadBig(row.f_goldReward()); gold > 0)
        rewards.push_back({RewardType::GOLD_BOX, gold});
    if (BigInteger ruby = ReadBig(row.f_rubyReward()); ruby > 0)
        rewards.push_back({RewardType::RUBY_BOX, ruby});
    // These two rewards are flags in the row, so their amount is 0; the type alone tells what is
    // given.
    if (row.f_axeReward()) rewards.push_back({RewardType::UNLOCK_WEAPON, 0});
    if (row.f_slotReward()) rewards.push_back({RewardType::WEAPON_SLOT, 0});
    return rewards;
}

// ---- battle field slots --------------------------------------------------------------------

std::vector<std::optional<EnemySlot>> DatabaseManager::LoadEnemySlotData() {
    // Starts with each place empty. Row i always fills place i, so an empty row leaves a gap and
    // the enemies after it keep their places.
    std::vector<std::optional<EnemySlot>> slots(ENEMY_SLOT_COUNT);
    Table* t = enemySlotEntity();
    if (t->RowCount() > ENEMY_SLOT_COUNT)
        Log::Error(
            fmt::format("[DatabaseManager][LoadEnemySlotData] EnemySlots has {} rows, the field holds {}",
                        t->RowCount(), ENEMY_SLOT_COUNT));
    // Rows beyond the field's size are left out after the error above; with fewer rows, the
    // remaining places stay empty.
    for (int i = 0; i < t->RowCount() && i < ENEMY_SLOT_COUNT; ++i) {
        E_EnemySlots row(t, i);
        if (row.f_isEmpty()) continue;
        EnemySlot slot;
        slot.isEmpty = false;
        slot.data = EnemyData(row.f_enemyData());
        slot.health = ReadBig(row.f_health());
        slot.maxHealth = ReadBig(row.f_maxHealth());
        slot.rewardGold = ReadBig(row.f_rewardGold());
        slot.rewardRuby = ReadBig(row.f_rewardRuby());
        slot.position = row.f_position();
        slots[size_t(i)] = std::move(slot);
    }
    return slots;
}

namespace {
// Resets each column and not just the flag, so nothing of the former enemy remains in the next
// save.
void ClearSlotRow(E_EnemySlots row) {
    row.f_isEmpty(true);
    row.f_enemyData(E_Enemy());
    row.f_health("");
    row.f_maxHealth("");
    row.f_rewardGold("");
    row.f_rewardRuby("");
    row.f_position(Vec3{});
}
} // namespace

// Row i takes enemies[i], so the span needs at least as many entries as the table has rows;
// further entries are ignored. With too few, the rows before the gap are already written when it
// logs and returns. The rows reach the disk only with the next Save.
void DatabaseManager::SaveEnemySlots(std::span<const IEnemySlotSource* const> enemies) {
    Table* t = enemySlotEntity();
    for (int i = 0; i < t->RowCount(); ++i) {
        if (size_t(i) >= enemies.size()) {
            Log::Error("entities와 enemies는 개수가 같고 같은 인덱스를 공유해야 한다.");
            return;
        }
        E_EnemySlots row(t, i);
        const IEnemySlotSource* enemy = enemies[size_t(i)];
        // A null entry and a dead enemy are the same to the save: the row is cleared, and
        // LoadEnemySlotData gives an empty place for it.
        if (!enemy || !enemy->SlotIsAlive()) {
            ClearSlotRow(row);
            continue;
        }
        row.f_isEmpty(false);
        row.f_enemyData(E_Enemy(enemyEntity(), enemy->SlotEnemyIndex()));
        row.f_position(enemy->SlotLocalPosition());
        // Amounts are stored as plain decimal text, the form that ReadBig turns back into the same
        // number however long it is.
        row.f_health(IntegerUtil::Convert(enemy->SlotHealth(), ""));
        row.f_maxHealth(IntegerUtil::Convert(enemy->SlotMaxHealth(), ""));
        row.f_rewardGold(IntegerUtil::Convert(enemy->SlotRewardGold(), ""));
        row.f_rewardRuby(IntegerUtil::Convert(enemy->SlotRewardRuby(), ""));
    }
}

void DatabaseManager::ClearEnemySlots() {
    Table* t = enemySlotEntity();
    for (int i = 0; i < t->RowCount(); ++i)
        ClearSlotRow(E_EnemySlots(t, i));
}

// ---- armory --------------------------------------------------------------------------------

ArmoryData* DatabaseManager::UpgradeWeapon(int index) {
    auto& slots = armoryData();
    if (index < 0 || size_t(index) >= slots.size()) {
        Log::Error(fmt::format("[DatabaseManager][UpgradeWeapon] there is no armory slot {}", index));
        return nullptr;
    }
    // Also guards the step to the next sword below, which would otherwise run past the table's
    // last row.
    if (IsMaxGrade(index)) {
        Log::Error(
            fmt::format("[DatabaseManager][UpgradeWeapon] slot {} already holds the top grade", index));
        return nullptr;
    }
    ArmoryData& slot = slots[size_t(index)];
    // The next sword starts afresh: a slot with sword 4 at level 30 becomes sword 5 at level 1,
    // without bonuses. No price is checked or taken here, and the slot's price gain is left as it
    // was.
    slot.level(1);
    slot.weapon(E_Sword(swordEntity(), slot.weapon().index() + 1));
    slot.bonusDamageFactor(0);
    slot.bonusAttackSpeedFactor(0);
    // Points into the shared list, so it is good until LoadArmoryData has to rebuild that list or
    // ResetForTests clears it.
    return &slot;
}

bool DatabaseManager::IsMaxGrade(int slotIndex) {
    auto& slots = armoryData();
    if (slotIndex < 0 || size_t(slotIndex) >= slots.size()) {
        Log::Error(fmt::format("[DatabaseManager][IsMaxGrade] there is no armory slot {}", slotIndex));
        // An unknown slot counts as being at the top, so a caller that asks first will not try to
        // upgrade it.
        return true;
    }
    // Swords are graded by row index: with 20 swords, the one at index 19 is the top.
    return slots[size_t(slotIndex)].weapon().index() + 1 == GetTotalSwordCount();
}

void DatabaseManager::UnlockAllSword() {
    for (auto& s : EntitiesToSwordDataList())
        s.isUnlocked(true);
}

void DatabaseManager::UnlockAllEnemy() {
    for (auto& e : EntitiesToEnemyDataList())
        e.isUnlocked(true);
}

// ---- tools ---------------------------------------------------------------------------------

std::optional<std::string> DatabaseManager::DumpSaveJson(std::span<const uint8_t> bytes, std::string* error) {
    try {
        return Db().DumpState(bytes, error);
    } catch (const nlohmann::json::exception& e) {
        // A tool's answer, never a crash: whatever the block holds is reported as an error.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

nlohmann::json DatabaseManager::PlayerReport() {
    UserData& u = userData();
    // Pairs that each begin with a string make this list a JSON object. Gold and ruby go out as
    // decimal text, because they can grow beyond the 64-bit integers a JSON number is held in
    // here.
    return {
        {"level", u.level()},
        {"exp", u.exp()},
        {"gold", u.gold().ToString()},
        {"ruby", u.ruby().ToString()},
        {"majorStageIdx", u.majorStageIdx()},
        {"minorStageIdx", u.minorStageIdx()},
        {"maxMajorStageIdx", u.maxMajorStageIdx()},
    };
}

} // namespace edgefall
