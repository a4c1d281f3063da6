#include "Fixture.h"
#include "data/CloudServiceManager.h"
#include "data/DungeonData.h"
#include "data/UserData.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

using namespace edgefall;
using namespace edgefall::testing;
using FileSystem::Faults::Op;

namespace {

using Queries = DataTest;

TEST_F(Queries, StageCountsAndClearedIndex) {
    const int count = db().GetTotalStagesCount();
    ASSERT_EQ(count, 2);
    EXPECT_EQ(db().GetNotClearedStageIdx(), 0);
    db().FindStageDataAt(0).isCleared(true);
    db().FindStageDataAt(1).isCleared(true);
    EXPECT_EQ(db().GetNotClearedStageIdx(), count);
    EXPECT_TRUE(db().IsClearAllStages(count - 1));
    EXPECT_FALSE(db().NotClearAllStages(count - 1));
    EXPECT_TRUE(db().NotClearAllStages(count - 2));
    EXPECT_FALSE(db().IsBossRaidMode(count - 1));
    EXPECT_TRUE(db().IsBossRaidMode(count));
    EXPECT_EQ(db().FindLastStageData().e_Stage.name(), "Stage 1");
}

TEST_F(Queries, LastUnlockedSwordStopsAtTheFirstLockedGrade) {
    EXPECT_EQ(db().FindLastUnlockSword().info.index, 0);
    E_Sword::GetEntity(2).f_isUnlocked(true); // after a locked grade: ignored
    EXPECT_EQ(db().FindLastUnlockSword().info.index, 0);
    E_Sword::GetEntity(1).f_isUnlocked(true);
    EXPECT_EQ(db().FindLastUnlockSword().info.index, 2);
    E_Sword::GetEntity(0).f_isUnlocked(false);
    EXPECT_EQ(db().FindLastUnlockSword().info.index, 0);
}

TEST_F(Queries, MaxDamageTargetFallsBackToTheDragon) {
    EXPECT_EQ(db().FindMaxDamageEnemyData().data().name(), "Dummy 0");
    E_Enemy::GetEntity("Dummy 0").f_name("Renamed");
    Log::Capture cap;
    EXPECT_EQ(db().FindMaxDamageEnemyData().data().name(), "Dragon 2");
    EXPECT_TRUE(cap.Contains(Log::Level::Error,
                             "[DatabaseManager][FindMaxDamageEnemyData] Dummy 몬스터 데이터를 찾을 수 없음"));
}

TEST_F(Queries, RewardsAndExperienceByLevel) {
    EXPECT_TRUE(db().GetRewardAtLevel(1).empty());
    auto two = db().GetRewardAtLevel(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].type, RewardType::RUBY_BOX);
    EXPECT_EQ(two[0].amount, 5);
    EXPECT_EQ(two[1].type, RewardType::UNLOCK_WEAPON);
    EXPECT_EQ(two[1].amount, 0);
    auto three = db().GetRewardAtLevel(3);
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[0].type, RewardType::GOLD_BOX);
    EXPECT_EQ(three[1].type, RewardType::WEAPON_SLOT);
    EXPECT_EQ(db().FindTotalExpForLevel(3), 300);
    EXPECT_EQ(int(RewardType::FIX_SPEED), 6);
}

struct FakeEnemy final : IEnemySlotSource {
    bool alive = true;
    int kind = 1;
    bool SlotIsAlive() const override { return alive; }
    int SlotEnemyIndex() const override { return kind; }
    Vec3 SlotLocalPosition() const override { return {0.875f, -2.f, 0.f}; }
    BigInteger SlotHealth() const override { return *BigInteger::TryParse("12345678901234567890123"); }
    BigInteger SlotMaxHealth() const override { return *BigInteger::TryParse("99999999999999999999999"); }
    BigInteger SlotRewardGold() const override { return 50; }
    BigInteger SlotRewardRuby() const override { return 0; }
};

TEST_F(Queries, FieldSlotsSaveOneEnemyAndClearTheRest) {
    auto none = db().LoadEnemySlotData();
    ASSERT_EQ(none.size(), 10u);
    for (const auto& s : none)
        EXPECT_FALSE(s);

    E_EnemySlots::GetEntity(5).f_isEmpty(false); // stale, must be cleared by the save
    FakeEnemy enemy, dead;
    dead.alive = false;
    std::vector<const IEnemySlotSource*> field(10, nullptr);
    field[2] = &enemy;
    field[7] = &dead;
    db().SaveEnemySlots(field);
    auto slots = db().LoadEnemySlotData();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(bool(slots[size_t(i)]), i == 2) << i;
    const EnemySlot& s = *slots[2];
    EXPECT_FALSE(s.isEmpty);
    EXPECT_EQ(s.data.data().name(), "Slime 1");
    EXPECT_EQ(s.health.ToString(), "12345678901234567890123");
    EXPECT_EQ(s.maxHealth.ToString(), "99999999999999999999999");
    EXPECT_EQ(s.rewardGold, 50);
    EXPECT_EQ(s.position, Vec3(0.875f, -2.f, 0.f));
    auto cleared = E_EnemySlots::GetEntity(5);
    EXPECT_TRUE(cleared.f_isEmpty());
    EXPECT_EQ(cleared.f_health(), ""); // empty text, not "0"
    EXPECT_TRUE(cleared.f_enemyData().IsNull());

    Log::Capture cap;
    std::vector<const IEnemySlotSource*> shortField(3, &enemy);
    db().SaveEnemySlots(shortField);
    EXPECT_TRUE(
        cap.Contains(Log::Level::Error, "entities와 enemies는 개수가 같고 같은 인덱스를 공유해야 한다."));
    EXPECT_FALSE(E_EnemySlots::GetEntity(0).f_isEmpty()); // rows before the stop stay written
    db().ClearEnemySlots();
    for (const auto& x : db().LoadEnemySlotData())
        EXPECT_FALSE(x);
}

TEST_F(Queries, UpgradeWeaponPromotesAndResetsTheSlot) {
    ArmoryData& slot = db().armoryData()[0];
    slot.weapon(E_Sword::GetEntity(1));
    slot.level(7);
    slot.bonusDamageFactor(3);
    slot.bonusAttackSpeedFactor(4);
    EXPECT_FALSE(db().IsMaxGrade(0));
    ArmoryData* up = db().UpgradeWeapon(0);
    ASSERT_EQ(up, &slot);
    EXPECT_EQ(slot.weapon().index(), 2);
    EXPECT_EQ(slot.level(), 1);
    EXPECT_EQ(slot.bonusDamageFactor(), 0);
    EXPECT_EQ(E_Armory::GetEntity(0).f_bonusAttackSpeedFactor(), 0);
    EXPECT_TRUE(db().IsMaxGrade(0));
    Log::Capture cap;
    EXPECT_EQ(db().UpgradeWeapon(0), nullptr);
    EXPECT_EQ(db().UpgradeWeapon(9), nullptr);
    EXPECT_EQ(cap.Count(Log::Level::Error), 2u);
}

TEST_F(Queries, DebugUnlocksAndSharedRecords) {
    db().UnlockAllSword();
    db().UnlockAllEnemy();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(E_Sword::GetEntity(i).f_isUnlocked());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(E_Enemy::GetEntity(i).f_isUnlocked());
    EXPECT_EQ(&db().userData(), &db().userData());
    EXPECT_EQ(db().maxDamageDungeonData().ticketsCount(), 3); // the "MaxDamage" row, not the first
    EXPECT_EQ(db().armoryData().size(), 2u);
}

// ---- save files ----------------------------------------------------------------------------

class SaveFiles : public DataTest {
  protected:
    std::string Path() const { return db().SaveFilePath(); }
    // A new run: the authored content, nothing loaded yet.
    void Restart() {
        db().ResetForTests();
        ASSERT_TRUE(store().LoadFromTexts(FixtureTables()));
        db().SetSaveFolder(dir);
    }
    std::string Gold() { return E_User::GetEntity(0).f_gold(); }
    void SaveGold(const char* gold) {
        E_User::GetEntity(0).f_gold(gold);
        ASSERT_TRUE(db().Save());
    }
};

TEST_F(SaveFiles, SaveThenLoadRestoresTheStateOnce) {
    EXPECT_FALSE(db().HasSaveFile());
    Log::Capture cap;
    SaveGold("4242");
    EXPECT_TRUE(cap.Contains(Log::Level::Info, "*** Save Complete! ***"));
    EXPECT_TRUE(cap.Contains(Log::Level::Info, "GooglePlayService::SaveToCloud"));
    EXPECT_TRUE(cap.Contains(Log::Level::Warning, ">> 로그인이 안 되어 있음"));
    EXPECT_TRUE(db().HasSaveFile());
    EXPECT_EQ(Path(), dir + "/data.bin");
    Restart();
    cap.Clear();
    EXPECT_TRUE(db().Load());
    EXPECT_TRUE(cap.Contains(Log::Level::Info, "*** Load Complete! ***"));
    EXPECT_EQ(Gold(), "4242");
    E_User::GetEntity(0).f_gold("1");
    cap.Clear();
    EXPECT_FALSE(db().Load()); // once per run
    EXPECT_TRUE(cap.lines().empty());
    EXPECT_EQ(Gold(), "1");
    db().Reset();
    EXPECT_FALSE(db().HasSaveFile());
}

// A record read before the save is loaded (the window's run timeline once did, at the first
// frame) must show the loaded state after it, not the authored one it was made from: otherwise
// the game plays a new game and saves it over the player's.
TEST_F(SaveFiles, RecordsMadeBeforeTheLoadShowTheLoadedState) {
    SaveGold("4242");
    E_User::GetEntity(0).f_majorStageIdx(1);
    ASSERT_TRUE(db().Save());
    Restart();
    const BigInteger authored = db().userData().gold();
    ASSERT_NE(authored, BigInteger(4242));
    DungeonData& dungeon = db().maxDamageDungeonData();
    ASSERT_TRUE(db().Load());
    EXPECT_EQ(db().userData().gold(), BigInteger(4242));
    EXPECT_EQ(db().userData().majorStageIdx(), 1);
    EXPECT_EQ(&dungeon, &db().maxDamageDungeonData()); // the same record, rebuilt in place
    // And a write through the early record lands on the loaded row.
    db().userData().gold(BigInteger(7));
    EXPECT_EQ(Gold(), "7");
}

// Hands out the block it was given as the cloud copy.
class CopyInTheCloud final : public ICloudService {
  public:
    explicit CopyInTheCloud(std::vector<uint8_t> block) : m_Block(std::move(block)) {}
    void Initialize() override {}
    void SignIn(Callback, Callback) override {}
    void SignOut() override {}
    void PostToLeaderBoard(std::string_view, int32_t) override {}
    void ShowLeaderboard() override {}
    void SaveToCloud(std::span<const uint8_t>) override {}
    void LoadFromCloud(LoadedCallback success, Callback) override { success(m_Block); }

  private:
    std::vector<uint8_t> m_Block;
};

// Before a cloud copy replaces the game, the game as it stood is kept beside the save, one file
// per replacement; a cloud copy that is not a save keeps nothing and changes nothing.
TEST_F(SaveFiles, TheGameIsKeptAsideBeforeACloudCopyReplacesIt) {
    E_User::GetEntity(0).f_gold("4242");
    const std::vector<uint8_t> cloud = store().SaveState();
    E_User::GetEntity(0).f_gold("99");
    CloudServiceManager::Instance().SetService(std::make_unique<CopyInTheCloud>(cloud));
    int loaded = 0, failed = 0;
    db().LoadFromCloud([&] { ++loaded; }, [&] { ++failed; });
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Gold(), "4242");
    const std::string kept = Path() + ".before-cloud-1";
    ASSERT_TRUE(FileSystem::Exists(kept));
    std::ifstream in(kept, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto dump = store().DumpState(bytes);
    ASSERT_TRUE(dump.has_value());
    EXPECT_EQ(nlohmann::json::parse(*dump)["tables"]["User"].begin().value()["gold"], "99");
    db().LoadFromCloud([&] { ++loaded; }, [&] { ++failed; });
    EXPECT_TRUE(FileSystem::Exists(Path() + ".before-cloud-2"));

    CloudServiceManager::Instance().SetService(
        std::make_unique<CopyInTheCloud>(std::vector<uint8_t>{1, 2, 3}));
    db().LoadFromCloud([&] { ++loaded; }, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(FileSystem::Exists(Path() + ".before-cloud-3"));
    EXPECT_EQ(Gold(), "4242");
    CloudServiceManager::Instance().SetService(nullptr);
}

TEST_F(SaveFiles, NotSignedInIsWarnedAtTheFirstSaveOfARunOnly) {
    auto warnings = [](const Log::Capture& cap) {
        size_t n = 0;
        for (const auto& line : cap.lines())
            n += line.text == ">> 로그인이 안 되어 있음";
        return n;
    };
    Log::Capture cap;
    for (const char* gold : {"1", "2", "3"})
        SaveGold(gold);
    EXPECT_EQ(warnings(cap), 1u);
    size_t saved = 0;
    for (const auto& line : cap.lines())
        saved += line.text == "*** Save Complete! ***";
    EXPECT_EQ(saved, 3u);
    cap.Clear();
    Restart();
    SaveGold("4");
    SaveGold("5");
    EXPECT_EQ(warnings(cap), 1u);
}

// Benches and tests run several games in one process: each must start as a fresh process does.
TEST_F(SaveFiles, ResetForTestsStartsOverFromTheAuthoredContent) {
    const std::string authored = (db().ResetForTests(), Gold());
    SaveGold("4242");
    db().ResetForTests();
    EXPECT_EQ(Gold(), authored);
    EXPECT_NE(Gold(), "4242");
}

TEST_F(SaveFiles, NoFileIsANewGameWithoutMessages) {
    Log::Capture cap;
    EXPECT_FALSE(db().Load());
    EXPECT_TRUE(cap.lines().empty());
    EXPECT_EQ(Gold(), "0");
}

TEST_F(SaveFiles, EveryFailingWriteStepKeepsTheLastGoodSaveAndIsNotReportedAsSuccess) {
    for (Op op : {Op::Open, Op::Write, Op::Fsync, Op::Rename, Op::DirSync, Op::Link}) {
        for (int nth = 1; nth <= 3; ++nth) {
            SCOPED_TRACE(::testing::Message() << "op " << int(op) << " nth " << nth);
            std::filesystem::remove_all(dir);
            Restart();
            SaveGold("100");
            SaveGold("200"); // data.bin = 200, data.bin.bak = 100
            FileSystem::Faults::Clear();
            FileSystem::Faults::FailNth(op, nth);
            E_User::GetEntity(0).f_gold("300");
            Log::Capture cap;
            const bool ok = db().Save();
            const bool injected = FileSystem::Faults::Calls(op) >= nth;
            FileSystem::Faults::Clear();
            if (!injected || op == Op::Link) { // links fall back to a copy
                EXPECT_TRUE(ok);
                continue;
            }
            EXPECT_FALSE(ok);
            EXPECT_FALSE(cap.Contains(Log::Level::Info, "*** Save Complete! ***"));
            EXPECT_TRUE(cap.Contains(Log::Level::Error, "[DatabaseManager][Save]"));
            Restart();
            db().Load();
            // The old or the new state, never anything else.
            if (op == Op::DirSync)
                EXPECT_EQ(Gold(), "300");
            else
                EXPECT_EQ(Gold(), "200");
        }
    }
}

TEST_F(SaveFiles, ACutOrDamagedFileFallsBackToTheBackupAndIsKeptAside) {
    SaveGold("100");
    SaveGold("200");
    const auto good = *FileSystem::ReadWholeFile(Path());
    for (size_t cut = 0; cut <= good.size(); cut += (cut < 40 ? 1 : 97)) {
        SCOPED_TRACE(cut);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Restart();
        SaveGold("100"); // a good older save as the backup
        std::filesystem::rename(Path(), FileSystem::BackupPath(Path()));
        ASSERT_TRUE(FileSystem::WriteFileAtomic(Path(), std::span(good).first(cut), false));
        Restart();
        Log::Capture cap;
        db().Load();
        if (cut == good.size()) {
            EXPECT_EQ(Gold(), "200");
            continue;
        }
        EXPECT_EQ(Gold(), "100");
        EXPECT_TRUE(cap.Contains(Log::Level::Error, "[DatabaseManager][Load]"));
        EXPECT_TRUE(FileSystem::Exists(Path() + ".bad-1"));
        EXPECT_FALSE(FileSystem::Exists(Path()));
        // The next save does not turn the bad file or an empty state into the backup.
        SaveGold("300");
        EXPECT_EQ(FileSystem::ReadWholeFile(Path() + ".bad-1")->size(), cut);
    }
}

TEST_F(SaveFiles, NewerOrForeignFilesAreKeptAndTheAuthoredContentIsUsed) {
    SaveGold("500");
    auto bytes = *FileSystem::ReadWholeFile(Path());
    bytes[4] = 9; // a later format
    ASSERT_TRUE(FileSystem::WriteFileAtomic(Path(), std::span<const uint8_t>(bytes), false));
    Restart();
    Log::Capture cap;
    EXPECT_FALSE(db().Load());
    EXPECT_TRUE(cap.Contains(Log::Level::Error, "format version 9"));
    EXPECT_EQ(Gold(), "0");
    EXPECT_EQ(FileSystem::ReadWholeFile(Path() + ".bad-1")->at(4), 9);
}

TEST_F(SaveFiles, SaveOverAnUnreadFileKeepsItAsideRatherThanAsTheBackup) {
    SaveGold("100");
    SaveGold("200");
    ASSERT_TRUE(FileSystem::WriteFileAtomic(Path(), std::string_view("garbage"), false));
    Restart(); // no Load() in this run
    SaveGold("300");
    EXPECT_EQ(*FileSystem::ReadTextFile(Path() + ".bad-1"), "garbage");
    Restart();
    db().Load();
    EXPECT_EQ(Gold(), "300");
    // The backup is still the last good save before the garbage.
    std::filesystem::remove(Path());
    Restart();
    db().Load();
    EXPECT_EQ(Gold(), "100");
}

// A reset starts the next run as a new game; a main file lost by other means still falls back on
// the backup. The old files stay on disk for the player, under names no load reads.
TEST_F(SaveFiles, ResetStartsANewGameWhileALostMainFileStillFindsTheBackup) {
    SaveGold("100");
    SaveGold("200"); // data.bin = 200, data.bin.bak = 100
    ASSERT_TRUE(FileSystem::Exists(FileSystem::BackupPath(Path())));

    std::filesystem::remove(Path()); // gone by hand: the backup is the save
    Restart();
    EXPECT_TRUE(db().Load());
    EXPECT_EQ(Gold(), "100");

    SaveGold("300"); // data.bin = 300, data.bin.bak = 100
    db().Reset();
    EXPECT_FALSE(db().HasSaveFile());
    Restart();
    Log::Capture cap;
    EXPECT_FALSE(db().Load());
    EXPECT_EQ(Gold(), "0");
    EXPECT_TRUE(cap.lines().empty()); // a new game, as with no file at all

    // Both files were set aside, not deleted; a second reset keeps the first pair.
    SaveGold("400");
    SaveGold("500");
    db().Reset();
    std::vector<std::string> kept;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".hourly-") == std::string::npos) // kept through resets
            kept.push_back(e.path().filename().string());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"data.bin.bak.reset-1", "data.bin.bak.reset-2",
                                              "data.bin.reset-1", "data.bin.reset-2"}));
    auto goldIn = [&](const char* name) {
        auto bytes = FileSystem::ReadWholeFile(dir + "/" + name);
        auto text = bytes ? db().DumpSaveJson(*bytes) : std::nullopt;
        return text ? nlohmann::json::parse(*text)["tables"]["User"]["User 0"]["gold"].get<std::string>()
                    : std::string("unreadable");
    };
    EXPECT_EQ(goldIn("data.bin.reset-1"), "300");
    EXPECT_EQ(goldIn("data.bin.bak.reset-1"), "100");
    EXPECT_EQ(goldIn("data.bin.reset-2"), "500");
    EXPECT_EQ(goldIn("data.bin.bak.reset-2"), "400");
}

// A refused or failed read says nothing about the file: it may be the newest good save. It stays
// where it is, and nothing of this run (played on the backup) replaces it or its backup.
TEST_F(SaveFiles, AFileThatCannotBeReadIsLeftInPlaceAndNotSavedOver) {
    for (Op op : {Op::Open, Op::Read}) { // EACCES, EIO
        for (bool loadFirst : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "op " << int(op) << " load " << loadFirst);
            std::filesystem::remove_all(dir);
            Restart();
            SaveGold("100");
            SaveGold("200");
            const auto main = *FileSystem::ReadWholeFile(Path());
            const auto bak = *FileSystem::ReadWholeFile(FileSystem::BackupPath(Path()));
            Restart();
            FileSystem::Faults::FailNth(op, 1); // the first read of data.bin
            Log::Capture cap;
            if (loadFirst) {
                EXPECT_TRUE(db().Load());
                EXPECT_EQ(Gold(), "100"); // played on the backup
                EXPECT_TRUE(cap.Contains(Log::Level::Error, "cannot be read"));
            }
            E_User::GetEntity(0).f_gold("300");
            EXPECT_FALSE(db().Save());
            EXPECT_FALSE(db().Save()); // for the whole run
            FileSystem::Faults::Clear();
            EXPECT_FALSE(db().SaveProblem().empty());
            EXPECT_FALSE(cap.Contains(Log::Level::Info, "*** Save Complete! ***"));
            EXPECT_FALSE(FileSystem::Exists(Path() + ".bad-1"));
            EXPECT_EQ(*FileSystem::ReadWholeFile(Path()), main);
            EXPECT_EQ(*FileSystem::ReadWholeFile(FileSystem::BackupPath(Path())), bak);
            Restart(); // readable again: the newest save is there
            EXPECT_TRUE(db().Load());
            EXPECT_EQ(Gold(), "200");
        }
    }
}

TEST_F(SaveFiles, ABadBackupIsKeptAsideWhenUsedAndWhenAboutToBeReplaced) {
    for (bool mainLost : {true, false}) {
        SCOPED_TRACE(mainLost);
        std::filesystem::remove_all(dir);
        Restart();
        SaveGold("100");
        SaveGold("200");
        const std::string bak = FileSystem::BackupPath(Path());
        ASSERT_TRUE(FileSystem::WriteFileAtomic(bak, std::string_view("garbage"), false));
        if (mainLost) std::filesystem::remove(Path());
        Restart();
        Log::Capture cap;
        EXPECT_EQ(db().Load(), !mainLost);
        SaveGold("300");
        EXPECT_TRUE(cap.Contains(Log::Level::Error, bak + " ")) << "the bad backup is named";
        EXPECT_EQ(*FileSystem::ReadTextFile(bak + ".bad-1"), "garbage");
        if (mainLost) continue;
        // The backup is now the good save it replaced.
        std::filesystem::remove(Path());
        Restart();
        db().Load();
        EXPECT_EQ(Gold(), "200");
    }
}

// A backup that cannot be read is not replaced either; the save itself still goes through.
TEST_F(SaveFiles, AnUnreadableBackupIsLeftAloneAndTheSaveGoesThrough) {
    SaveGold("100");
    SaveGold("200");
    const auto bak = *FileSystem::ReadWholeFile(FileSystem::BackupPath(Path()));
    Restart();
    ASSERT_TRUE(db().Load());
    FileSystem::Faults::FailNth(Op::Open, 1); // the check of the backup before it is replaced
    SaveGold("300");
    FileSystem::Faults::Clear();
    SaveGold("400");
    EXPECT_EQ(*FileSystem::ReadWholeFile(FileSystem::BackupPath(Path())), bak);
    EXPECT_FALSE(FileSystem::Exists(FileSystem::BackupPath(Path()) + ".bad-1"));
    Restart();
    db().Load();
    EXPECT_EQ(Gold(), "400");
}

// A pipe or a device where the save should be must neither hang start-up nor fill memory.
TEST_F(SaveFiles, ASaveThatIsNotARegularFileIsKeptAsideAndTheBackupUsed) {
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo);
        std::filesystem::remove_all(dir);
        Restart();
        SaveGold("100");
        SaveGold("200");
        std::filesystem::remove(Path());
        if (fifo)
            ASSERT_EQ(::mkfifo(Path().c_str(), 0644), 0);
        else
            std::filesystem::create_symlink("/dev/zero", Path());
        Restart();
        EXPECT_TRUE(db().Load());
        EXPECT_EQ(Gold(), "100");
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(Path() + ".bad-1")));
        SaveGold("300");
        Restart();
        db().Load();
        EXPECT_EQ(Gold(), "300");
    }
}

// Leftover folders where the temporary files or the backup go do not stop the saves.
TEST_F(SaveFiles, FoldersInTheWayOfTheSaveFilesDoNotBlockSaving) {
    for (const char* suffix : {".tmp", ".bak.tmp", ".bak"}) {
        SCOPED_TRACE(suffix);
        std::filesystem::remove_all(dir);
        Restart();
        SaveGold("100");
        std::filesystem::remove_all(Path() + suffix);
        std::filesystem::create_directories(Path() + suffix + "/inside");
        SaveGold("200");
        SaveGold("300");
        Restart();
        db().Load();
        EXPECT_EQ(Gold(), "300");
        std::filesystem::remove(Path());
        Restart();
        db().Load();
        EXPECT_EQ(Gold(), "200");
        EXPECT_TRUE(std::filesystem::is_directory(Path() + suffix + ".bad-1/inside"));
    }
}

class FakeCloud final : public ICloudService {
  public:
    std::vector<uint8_t> stored;
    void Initialize() override {}
    void SignIn(Callback ok, Callback) override {
        if (ok) ok();
    }
    void SignOut() override {}
    void PostToLeaderBoard(std::string_view, int32_t) override {}
    void ShowLeaderboard() override {}
    void SaveToCloud(std::span<const uint8_t> data) override { stored.assign(data.begin(), data.end()); }
    void LoadFromCloud(LoadedCallback ok, Callback failed) override {
        if (stored.empty()) {
            if (failed) failed();
        } else if (ok) {
            ok(stored);
        }
    }
};

TEST_F(SaveFiles, CloudLoadRebuildsTheSharedRecordsInPlaceAndBlocksTheLocalLoad) {
    auto cloud = std::make_unique<FakeCloud>();
    FakeCloud* fake = cloud.get();
    CloudServiceManager::Instance().SetService(std::move(cloud));
    int succeeded = 0, failed = 0;
    db().LoadFromCloud([&] { ++succeeded; }, [&] { ++failed; });
    EXPECT_EQ(failed, 1); // nothing saved yet: counts as failed
    SaveGold("999");
    ASSERT_FALSE(fake->stored.empty());
    UserData& user = db().userData();
    user.gold(5);
    SaveGold("5"); // local file holds 5, cloud holds 5
    fake->stored.clear();
    E_User::GetEntity(0).f_gold("999");
    db().SaveToCloud(); // cloud: 999
    user.gold(1);
    db().LoadFromCloud([&] { ++succeeded; }, [&] { ++failed; });
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(user.gold(), 999); // the same record object, rebuilt over the loaded row
    EXPECT_FALSE(db().Load());   // the older local file is not read over it
    EXPECT_EQ(user.gold(), 999);
    CloudServiceManager::Instance().SetService(nullptr);
}

// The sign-in flow waits for one of the two answers to make its button clickable again.
TEST_F(SaveFiles, ACloudBlockTheStoreRefusesIsAnsweredAsAFailureAndChangesNothing) {
    SaveGold("700"); // the local file the start-up may still load
    auto cloud = std::make_unique<FakeCloud>();
    FakeCloud* fake = cloud.get();
    CloudServiceManager::Instance().SetService(std::move(cloud));
    E_User::GetEntity(0).f_gold("1");
    db().SaveToCloud();
    UserData& user = db().userData();
    for (auto broken : {std::vector<uint8_t>{'n', 'o', 'p', 'e'},
                        std::vector<uint8_t>(fake->stored.begin(), fake->stored.end() - 1)}) {
        fake->stored = broken;
        user.gold(42);
        int succeeded = 0, failed = 0;
        Log::Capture cap;
        db().LoadFromCloud([&] { ++succeeded; }, [&] { ++failed; });
        EXPECT_EQ(succeeded, 0);
        EXPECT_EQ(failed, 1);
        EXPECT_TRUE(cap.Contains(Log::Level::Error, "[DatabaseManager][LoadFromCloud]"));
        EXPECT_EQ(user.gold(), 42);
        EXPECT_FALSE(db().isAlreadyLoaded());
    }
    CloudServiceManager::Instance().SetService(nullptr);
    EXPECT_TRUE(db().Load()); // the local save still loads
    EXPECT_EQ(Gold(), "700");
}

TEST_F(SaveFiles, DumpAndReport) {
    db().userData().gold(*BigInteger::TryParse("123456789012345678901234567890"));
    db().userData().level(4);
    E_Armory::GetEntity(1).f_weapon(E_Sword::GetEntity(2));
    const auto block = store().SaveState();
    std::string error;
    auto text = db().DumpSaveJson(block, &error);
    ASSERT_TRUE(text) << error;
    auto j = nlohmann::json::parse(*text);
    EXPECT_EQ(j["tables"]["User"]["User 0"]["gold"], "123456789012345678901234567890");
    EXPECT_EQ(j["tables"]["User"]["User 0"]["level"], 4);
    EXPECT_EQ(j["tables"]["Armory"]["Slot 1"]["weapon"], "Sword 2");
    EXPECT_FALSE(j["tables"]["User"]["User 0"].contains("remainHealth2")); // content, not saved
    EXPECT_FALSE(db().DumpSaveJson(std::span(block).first(10), &error));
    EXPECT_FALSE(error.empty());
    auto report = db().PlayerReport();
    EXPECT_EQ(report["gold"], "123456789012345678901234567890");
    EXPECT_EQ(report["level"], 4);
    EXPECT_EQ(report["minorStageIdx"], 0);
}

// Saved text is not checked as UTF-8 (a bad number reads as 0 in play): the dump must still show
// the whole block, the bad bytes replaced.
TEST_F(SaveFiles, DumpShowsABlockWithInvalidUtf8InAText) {
    E_User::GetEntity(0).f_gold("12\xff\xfe");
    db().userData().level(3);
    const auto block = store().SaveState();
    std::string error;
    std::optional<std::string> text;
    ASSERT_NO_THROW(text = db().DumpSaveJson(block, &error));
    ASSERT_TRUE(text) << error;
    auto j = nlohmann::json::parse(*text);
    EXPECT_EQ(j["tables"]["User"]["User 0"]["gold"], "12\ufffd\ufffd");
    EXPECT_EQ(j["tables"]["User"]["User 0"]["level"], 3);
}

} // namespace
