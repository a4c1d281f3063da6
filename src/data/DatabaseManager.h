#pragma once
// The one access point to the game database: the shared player records, the content queries,
// the saved battle field, the armory operations and the save file "data.bin".
//
//   auto& db = DatabaseManager::Instance();
//   db.Load();                       // start-up: the save file into the store, once per run
//   db.userData().gold(db.userData().gold() + 10);
//   db.Save();                       // "data.bin" (atomic, previous kept as data.bin.bak) + cloud
//
// The shared records are owned here and stay at the same address for the whole run (a cloud load
// rebuilds them in place), so callers may keep references to them.
#include "core/BigInteger.h"
#include "data/ArmoryData.h"
#include "data/DungeonData.h"
#include "data/EnemySlot.h"
#include "data/Entities.h"
#include "data/ForgeData.h"
#include "data/IEnemySlotSource.h"
#include "data/LevelUpReward.h"
#include "data/SaveSummary.h"
#include "data/ShopData.h"
#include "data/StageData.h"
#include "data/StatisticsData.h"
#include "data/SwordData.h"
#include "data/UserData.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace edgefall {

class DatabaseManager final {
  public:
    static constexpr int ENEMY_SLOT_COUNT = 10;

    static DatabaseManager& Instance();

    // Tables, looked up by name on every access.
    Table* swordEntity();
    Table* stageEntity();
    Table* enemyEntity();
    Table* enemySlotEntity();
    Table* userEntity();
    Table* forgeEntity();
    Table* shopEntity();
    Table* armoryEntity();
    Table* expTable();
    Table* dungeonEntity();
    Table* statisticsEntity();

    // Shared records, built on first access.
    UserData& userData();
    ForgeData& forgeData();
    ShopData& shopData();
    std::vector<ArmoryData>& armoryData();
    DungeonData& maxDamageDungeonData();
    // Kept in memory as the battle adds to it; Save() and SaveToCloud() fold it into the rows.
    StatisticsData& statisticsData();

    // Save files.
    bool HasSaveFile() const;
    std::string SaveFilePath() const;
    // Writes the store's state to the save file, then to the cloud. Logs "*** Save Complete! ***"
    // only when the file was written; a failed write is logged as an error and the last good save
    // stays. Returns whether the file was written.
    // A save file that exists but cannot be read (no permission, a failing disk) is not written
    // over for the rest of the run: the next run may read it. Save() then refuses (and sends
    // nothing to the cloud) and SaveProblem() tells why; empty while saves go through. The same
    // holds, and Load() reads nothing, while an authored table could not be read.
    bool Save();
    const std::string& SaveProblem() const { return m_SaveProblem; }
    void SaveToCloud();
    // Once per run: puts the save file into the store ("*** Load Complete! ***"). A file that does
    // not read back whole and valid is moved aside (data.bin.bad-<n>) and the backup, else the
    // authored content, is used; so is a bad backup (data.bin.bak.bad-<n>). A file that cannot be
    // read is left where it is (see Save). Returns whether a save was put into the store.
    bool Load();
    // A cloud copy behind this computer's game never replaces it unasked: the chooser gets both
    // summaries and answers through `keepCloud` (true: the cloud copy replaces the game as usual;
    // false: the game stays, the cloud service is told to write it over the cloud copy, and the
    // load counts as failed). Without a chooser (headless) the game stays and it is logged.
    void LoadFromCloud(std::function<void()> successCallback, std::function<void()> failedCallback);
    using CloudChooser = std::function<void(const SaveSummary& local, const SaveSummary& cloud,
                                            std::function<void(bool keepCloud)> keepCloud)>;
    void SetCloudChooser(CloudChooser chooser) { m_CloudChooser = std::move(chooser); }
    // A save carried over by hand (SaveText) replaces the running game: the game as it stands is
    // kept as data.bin.before-import-<n> first (none kept, nothing replaced), then the block goes
    // into the store and the records are rebuilt. False with *error set, and nothing changed,
    // when the block cannot be used.
    bool LoadImported(std::span<const uint8_t> block, std::string* error = nullptr);
    // The next run starts a new game: the save file and its backup are renamed aside
    // (data.bin.reset-<n>, data.bin.bak.reset-<n>), kept for the player. The store in memory is
    // untouched. A data.bin lost any other way still falls back on the backup.
    void Reset();
    bool isAlreadyLoaded() const { return m_IsAlreadyLoaded; }

    // Rolling backups beside data.bin.bak: data.bin.hourly-<n>, n = 1 newest .. HOURLY_BACKUP_COUNT
    // oldest, each the last save of one hour of the wall clock (TimeUtil's, local time). A save in
    // a new hour shifts them by one and drops the oldest; a save in the same hour replaces the
    // newest. They let a good but unwanted save (a mistaken reset) be rolled back.
    static constexpr int HOURLY_BACKUP_COUNT = 5;
    std::string HourlyBackupPath(int n) const;
    struct BackupInfo {
        std::string name;    // file name in the save folder
        std::string savedAt; // "YYYY-MM-DD HH:MM" local time, empty when unknown
        std::string error;   // why the file cannot be used; empty when it can
        int level = 0;
        int majorStageIdx = 0;
        int minorStageIdx = 0;
    };
    // data.bin, data.bin.bak and the hourly backups that exist, newest first. Reads only.
    std::vector<BackupInfo> ListBackups();
    // Copies hourly backup n over data.bin, the current data.bin kept as data.bin.bak. Refused,
    // with *error set and nothing changed, when the backup is missing or not a valid save.
    bool RestoreBackup(int n, std::string* error = nullptr);

    // Content queries; each record is new and belongs to the caller.
    SwordData FindSwordDataAt(int idx);
    StageData FindStageDataAt(int idx);
    EnemyData FindEnemyDataAt(int idx);
    StageData FindLastStageData();
    EnemyData FindMaxDamageEnemyData();
    std::vector<SwordData> EntitiesToSwordDataList();
    std::vector<EnemyData> EntitiesToEnemyDataList();
    SwordData FindLastUnlockSword();
    bool NotClearAllStages(int stageIdx);
    bool IsClearAllStages(int stageIdx);
    bool IsBossRaidMode(int stageIdx);
    int GetTotalSwordCount();
    int GetTotalStagesCount();
    int GetNotClearedStageIdx();
    int FindTotalExpForLevel(int level);
    std::vector<LevelUpReward> GetRewardAtLevel(int level);

    // Battle field slots: 10 entries, nullopt where the slot is empty.
    std::vector<std::optional<EnemySlot>> LoadEnemySlotData();
    // One entry per EnemySlots row, null where the slot holds no enemy.
    void SaveEnemySlots(std::span<const IEnemySlotSource* const> enemies);
    void ClearEnemySlots();

    // Armory.
    void LoadArmoryData();
    // Promotes the slot's weapon to the next grade (level 1, bonuses 0); null for a bad index or a
    // weapon at the top grade (logged).
    ArmoryData* UpgradeWeapon(int index);
    bool IsMaxGrade(int slotIndex);

    // Debug panel.
    void UnlockAllSword();
    void UnlockAllEnemy();

    // A save block as JSON, each table's state columns by row name (--dump-save). nullopt with
    // *error set when the block is not a valid save.
    std::optional<std::string> DumpSaveJson(std::span<const uint8_t> bytes, std::string* error = nullptr);
    // The player record for --report: level, exp, gold, ruby, majorStageIdx, minorStageIdx,
    // maxMajorStageIdx (big numbers as decimal strings).
    nlohmann::json PlayerReport();

    // The folder of the save file; empty means Application::persistentDataPath().
    void SetSaveFolder(std::string folder) { m_SaveFolder = std::move(folder); }
    // Tests: the store back to the authored content, the records and the loaded flag forgotten,
    // as at process start.
    void ResetForTests();

    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;

  private:
    DatabaseManager() = default;
    enum class FileUse { Missing, Loaded, Bad, Unreadable };
    // Puts a file's block into the store. A bad file is logged and moved aside; an unreadable one
    // is logged, left in place and blocks saving for the run.
    FileUse LoadFile(const std::string& path);
    bool BlockSavesIfContentMissing();
    // Whether the save file may be replaced; reads it first when this run has not vouched for it.
    bool CheckMainBeforeSave(const std::string& path, bool& keepBackup);
    // Whether the backup may be replaced by the file about to become the backup.
    bool CheckBackupBeforeSave(const std::string& bak);
    void BlockSaves(const std::string& path, const std::string& error);
    void DropRecords();
    void FoldStatistics();
    // Writes the block as "data.bin.before-cloud-<n>" (or another suffix; the first free n); the
    // path, or empty when it could not be written.
    std::string KeepBeforeCloud(std::span<const uint8_t> block, std::string_view suffix = ".before-cloud-");
    void KeepHourlyBackup(std::span<const uint8_t> block);
    // A backup read whole that fails its checks goes aside as <path>.bad-<n>, as data.bin would.
    void MoveHourlyAsideIfBad(const std::string& path);

    std::string m_DBFileName = "data.bin";
    std::string m_SaveFolder;
    bool m_IsAlreadyLoaded = false;
    std::unique_ptr<UserData> m_UserData;
    std::unique_ptr<ForgeData> m_ForgeData;
    std::unique_ptr<ShopData> m_ShopData;
    std::vector<ArmoryData> m_ArmoryData;
    std::unique_ptr<DungeonData> m_MaxDamageDungeonData;
    std::unique_ptr<StatisticsData> m_Statistics;
    // The file on disk is one this run wrote or read back whole: safe to keep as the backup.
    bool m_FileKnownGood = false;
    // The backup on disk is one this run read back whole or made from a good file.
    bool m_BackupKnownGood = false;
    bool m_BackupUnreadable = false; // left alone for the run
    std::string m_SaveProblem;
    CloudChooser m_CloudChooser;
};

} // namespace edgefall
