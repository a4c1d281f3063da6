// The records over the game database's rows: fields filled from the row, setters writing through.
#include "core/IntegerUtil.h"
#include "data/ArmoryData.h"
#include "data/DungeonData.h"
#include "data/EnemyData.h"
#include "data/ForgeData.h"
#include "data/ShopData.h"
#include "data/StageData.h"
#include "data/SwordData.h"
#include "data/UserData.h"
#include "engine/Log.h"
#include "engine/Tween.h"

#include <charconv>
#include <spdlog/fmt/fmt.h>

namespace edgefall {
namespace {

// Amounts that can outgrow an int or a double, such as gold, prices, rewards and sword damage, are
// kept in the rows as text and read through here; WriteBig is the way back.
BigInteger ReadBig(const std::string& text) {
    return IntegerUtil::Parse(text);
}

// Reads a number kept as text. Empty text gives 0 without a log; text that is not wholly a number
// is logged and also gives 0, so a caller cannot tell these cases from a stored zero.
double ReadNumber(const std::string& text) {
    if (text.empty()) return 0.0;
    double d = 0.0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointer is checked too: "1.5e3" gives 1500, while "12x" stops after "12" and is refused.
    // Leading spaces are refused as well.
    if (ec != std::errc() || p != text.data() + text.size()) {
        Log::Error(fmt::format("Unable to convert the string '{}' to a number.", text));
        return 0.0;
    }
    return d;
}

// The storage text goes straight into the row, so one reused buffer serves every write.
std::string_view WriteBig(const BigInteger& v) {
    // The view returned points into this buffer and holds only until the next call, so a setter
    // must hand it to the row at once and never keep it or hold two of them.
    static std::string buffer;
    IntegerUtil::Convert(v, "", buffer);
    return buffer;
}

} // namespace

// ---- UserData ------------------------------------------------------------------------------

UserData::UserData(E_User e) : e_User(e) {
    if (e.IsNull()) Log::Error("[UserData] there is no User row");
    // The fields are filled directly and not through the setters, so building the record writes
    // nothing back to the row.
    m_Level = e.f_level();
    m_Exp = e.f_exp();
    m_Gold = ReadBig(e.f_gold());
    m_Ruby = ReadBig(e.f_ruby());
    m_SwordIdx = e.f_swordIdx();
    m_MajorStageIdx = e.f_majorStageIdx();
    m_MinorStageIdx = e.f_minorStageIdx();
    m_MaxMajorStageIdx = e.f_maxMajorStageIdx();
    // Kept as the row's text and not parsed here, unlike gold and ruby.
    m_EnemyRemainHealth = e.f_remainHealth();
    m_PlayTime = e.f_playTime();
    m_SavedAt = e.f_savedAt();
}

// The pattern of the setters below: the record's field and the row change together. The save block
// is built from the store's rows, so a field changed without its row would be right on screen and
// missing from the save.
void UserData::level(int v) {
    m_Level = v;
    e_User.f_level(v);
}
void UserData::exp(int v) {
    m_Exp = v;
    e_User.f_exp(v);
}
void UserData::gold(const BigInteger& v) {
    m_Gold = v;
    e_User.f_gold(WriteBig(v));
}
void UserData::ruby(const BigInteger& v) {
    m_Ruby = v;
    e_User.f_ruby(WriteBig(v));
}
void UserData::swordIdx(int v) {
    m_SwordIdx = v;
    e_User.f_swordIdx(v);
}
// Sets only the current major stage. The minor stage and the furthest stage have setters of their
// own, and a caller that moves the player must call those too where they change.
void UserData::majorStageIdx(int v) {
    m_MajorStageIdx = v;
    e_User.f_majorStageIdx(v);
}
void UserData::minorStageIdx(int v) {
    m_MinorStageIdx = v;
    e_User.f_minorStageIdx(v);
}
// Stored as given: it is not compared with the old maximum or with majorStageIdx, so the caller
// decides when the furthest stage rises.
void UserData::maxMajorStageIdx(int v) {
    m_MaxMajorStageIdx = v;
    e_User.f_maxMajorStageIdx(v);
}
// Copied by pointer and length because a view need not end in a zero. The text is not checked
// here.
void UserData::enemyRemainHealth(std::string_view v) {
    m_EnemyRemainHealth.assign(v.data(), v.size());
    e_User.f_remainHealth(v);
}
void UserData::playTime(double v) {
    m_PlayTime = v;
    e_User.f_playTime(v);
}
// In milliseconds; SummarizeSave reads this value back from a save block to show when the save was
// made.
void UserData::savedAt(double v) {
    m_SavedAt = v;
    e_User.f_savedAt(v);
}

// ---- ForgeData -----------------------------------------------------------------------------

ForgeData::ForgeData(E_Forge e) : e_Forge(e) {
    if (e.IsNull()) Log::Error("[ForgeData] there is no Forge row");
    // Levels other than the axe grade start at 1, so 0 or a negative number from the row becomes
    // 1, while 4 stays 4.
    auto atLeastOne = [](int v) { return v > 0 ? v : 1; };
    m_SpawnAxeLevel = e.f_spawnAxeLevel(); // 0 is the first grade: read as stored
    // These seven go through the setters on purpose of the write: a raised level lands in the row
    // as well as in the field. Building a ForgeData therefore changes the store, which building a
    // UserData does not.
    criticalPropLevel(atLeastOne(e.f_criticalPropLevel()));
    fastAttackLevel(atLeastOne(e.f_fastAttackLevel()));
    monsterIncLevel(atLeastOne(e.f_monsterIncLevel()));
    fastFixLevel(atLeastOne(e.f_fastFixLevel()));
    spawnAxeDurationLevel(atLeastOne(e.f_spawnAxeDurationLevel()));
    axeDamageLevel(atLeastOne(e.f_axeDamageLevel()));
    additionalGoldLevel(atLeastOne(e.f_additionalGoldLevel()));
}

// One name makes both the method and the row accessor: prop spawnAxeLevel calls
// e_Forge.f_spawnAxeLevel. The two must be spelled alike, and only the field is given separately.
#define EF_FORGE_SETTER(prop, field)                                                                         \
    void ForgeData::prop(int v) {                                                                            \
        field = v;                                                                                           \
        e_Forge.f_##prop(v);                                                                                 \
    }
// No setter here clamps its value; the lower bound of 1 is applied only in the constructor.
EF_FORGE_SETTER(spawnAxeLevel, m_SpawnAxeLevel)
EF_FORGE_SETTER(criticalPropLevel, m_CriticalPropLevel)
EF_FORGE_SETTER(fastAttackLevel, m_FastAttackLevel)
EF_FORGE_SETTER(monsterIncLevel, m_MonsterIncLevel)
EF_FORGE_SETTER(fastFixLevel, m_FastFixLevel)
EF_FORGE_SETTER(spawnAxeDurationLevel, m_SpawnAxeDurationLevel)
EF_FORGE_SETTER(axeDamageLevel, m_AxeDamageLevel)
EF_FORGE_SETTER(additionalGoldLevel, m_AdditionalGoldLevel)
#undef EF_FORGE_SETTER

// ---- ShopData ------------------------------------------------------------------------------

ShopData::ShopData(E_Shop e) : e_Shop(e) {
    if (e.IsNull()) Log::Error("[ShopData] there is no Shop row");
    // Only the purchase times come from the row. The boost flags in m_Flags are not read here, so
    // a running boost does not survive in the store.
    m_BuyPressAttackTime = e.f_buyPressAttackTime();
    m_BuyGoldBoostTime = e.f_buyGoldBoostTime();
    m_BuyExpBoostTime = e.f_buyExpBoostTime();
    m_BuyRubyGetTime = e.f_buyRubyGetTime();
    m_BuyResetSkillCooltimeTime = e.f_buyResetSkillCooltimeTime();
}

// The copy gets a Flags object of its own holding the same values. Copying the pointer instead
// would make a boost started on one record show on the other. The row handle still names the same
// row, so setters of both records write to one place.
ShopData::ShopData(const ShopData& o)
    : e_Shop(o.e_Shop), m_Flags(std::make_shared<Flags>(*o.m_Flags)),
      m_BuyPressAttackTime(o.m_BuyPressAttackTime), m_BuyGoldBoostTime(o.m_BuyGoldBoostTime),
      m_BuyExpBoostTime(o.m_BuyExpBoostTime), m_BuyRubyGetTime(o.m_BuyRubyGetTime),
      m_BuyResetSkillCooltimeTime(o.m_BuyResetSkillCooltimeTime) {}

ShopData& ShopData::operator=(const ShopData& o) {
    // Without this check a self-assignment would swap the Flags object for a new one, and timers
    // already running would no longer find the flag they have to clear.
    if (this == &o) return *this;
    e_Shop = o.e_Shop;
    // A new object, not a shared pointer, as in the copy constructor. Once nothing else holds the
    // old object, timers started on it find nothing to lock and do nothing.
    m_Flags = std::make_shared<Flags>(*o.m_Flags);
    m_BuyPressAttackTime = o.m_BuyPressAttackTime;
    m_BuyGoldBoostTime = o.m_BuyGoldBoostTime;
    m_BuyExpBoostTime = o.m_BuyExpBoostTime;
    m_BuyRubyGetTime = o.m_BuyRubyGetTime;
    m_BuyResetSkillCooltimeTime = o.m_BuyResetSkillCooltimeTime;
    return *this;
}

// Records the time only. The boost itself is switched on by ActivePressAttack, so a purchase that
// should do both needs both calls.
void ShopData::buyPressAttackTime(double v) {
    m_BuyPressAttackTime = v;
    e_Shop.f_buyPressAttackTime(v);
}
void ShopData::buyGoldBoostTime(double v) {
    m_BuyGoldBoostTime = v;
    e_Shop.f_buyGoldBoostTime(v);
}
void ShopData::buyExpBoostTime(double v) {
    m_BuyExpBoostTime = v;
    e_Shop.f_buyExpBoostTime(v);
}
void ShopData::buyRubyGetTime(double v) {
    m_BuyRubyGetTime = v;
    e_Shop.f_buyRubyGetTime(v);
}
void ShopData::buyResetSkillCooltimeTime(double v) {
    m_BuyResetSkillCooltimeTime = v;
    e_Shop.f_buyResetSkillCooltimeTime(v);
}

// Timers hold the flags weakly: a record dropped before its timer ends is never touched.
#define EF_SHOP_BOOST(method, flag, duration)                                                                \
    void ShopData::method() {                                                                                \
        m_Flags->flag = true;                                                                                \
        DelayedCall(float(duration), [weak = std::weak_ptr<Flags>(m_Flags)] {                                \
            if (auto f = weak.lock()) f->flag = false;                                                       \
        });                                                                                                  \
    }
// Each line defines a method that sets its flag at once and has DelayedCall clear it after the
// given duration. The flag lives in memory only; nothing is written to the row.
EF_SHOP_BOOST(ActivePressAttack, pressAttack, pressAttackDuration)
EF_SHOP_BOOST(ActiveGoldBoost, goldBoost, goldBoostDuration)
EF_SHOP_BOOST(ActiveExpBoost, expBoost, expBoostDuration)
#undef EF_SHOP_BOOST

// ---- ArmoryData ----------------------------------------------------------------------------

ArmoryData::ArmoryData(EntityBase entity) {
    // Building and re-pointing a record share one path, so a field added to UpdateData is filled
    // in both cases.
    UpdateData(entity);
}

// Points this record at another Armory row and reads all its fields again. A null row or a row of
// another table leaves a default record, so no value of the previous row lingers.
void ArmoryData::UpdateData(EntityBase entity) {
    // EntityBase can name a row of any table, so the table is checked before the handle is rebuilt
    // as E_Armory; the null test comes first and ends the check early.
    if (entity.IsNull() || entity.tableId() != TableId::Armory) {
        Log::Error("[ArmoryData] the row does not convert to E_Armory");
        *this = ArmoryData();
        return;
    }
    e_ArmoryWeapon = E_Armory(entity.table(), entity.index());
    m_Index = entity.index();
    m_IsUnlocked = e_ArmoryWeapon.f_isUnlocked();
    m_UnlockPrice = ReadBig(e_ArmoryWeapon.f_unlockPrice());
    m_UnlockLevel = e_ArmoryWeapon.f_unlockLevel();
    m_Weapon = e_ArmoryWeapon.f_weapon();
    m_Level = e_ArmoryWeapon.f_level();
    m_BonusDamageFactor = e_ArmoryWeapon.f_bonusDamageFactor();
    m_BonusAttackSpeedFactor = e_ArmoryWeapon.f_bonusAttackSpeedFactor();
    m_PriceGain = e_ArmoryWeapon.f_priceGain();
}

void ArmoryData::isUnlocked(bool v) {
    m_IsUnlocked = v;
    e_ArmoryWeapon.f_isUnlocked(v);
}
// Stores a reference to a Sword row, not the sword's figures; those come from a SwordInfo built on
// that row.
void ArmoryData::weapon(const E_Sword& v) {
    m_Weapon = v;
    e_ArmoryWeapon.f_weapon(v);
}
void ArmoryData::level(int v) {
    m_Level = v;
    e_ArmoryWeapon.f_level(v);
}
void ArmoryData::bonusDamageFactor(int v) {
    m_BonusDamageFactor = v;
    e_ArmoryWeapon.f_bonusDamageFactor(v);
}
void ArmoryData::bonusAttackSpeedFactor(int v) {
    m_BonusAttackSpeedFactor = v;
    e_ArmoryWeapon.f_bonusAttackSpeedFactor(v);
}
void ArmoryData::priceGain(int v) {
    m_PriceGain = v;
    e_ArmoryWeapon.f_priceGain(v);
}

// ---- DungeonData ---------------------------------------------------------------------------

DungeonData::DungeonData(EntityBase entity) {
    // Unlike ArmoryData::UpdateData there is nothing to reset here: the object is new, so
    // returning early leaves its fields at their defaults.
    if (entity.IsNull() || entity.tableId() != TableId::Dungeon) {
        Log::Error("[DungeonData] the row cannot be cast to E_Dungeon");
        return;
    }
    e_Dungeon = E_Dungeon(entity.table(), entity.index());
    m_TicketsCount = e_Dungeon.f_tickectsCount();
    m_AllTicketsRegenTime = e_Dungeon.f_allTicketsRegenTime();
    m_Record = ReadBig(e_Dungeon.f_record());
}

void DungeonData::ticketsCount(int v) {
    m_TicketsCount = v;
    e_Dungeon.f_tickectsCount(v);
}
void DungeonData::allTicketsRegenTime(double v) {
    m_AllTicketsRegenTime = v;
    e_Dungeon.f_allTicketsRegenTime(v);
}
void DungeonData::record(const BigInteger& v) {
    e_Dungeon.f_record(WriteBig(v));
    m_Record = v;
}

// ---- content records -----------------------------------------------------------------------

SwordInfo::SwordInfo(const E_Sword& sword)
    : index(sword.index()), nameKey(sword.f_nameKey()), descKey(sword.f_descKey()), icon(sword.f_icon()),
      prefab(sword.f_prefab()), trailEffect(sword.f_trailEffect()), damage(ReadBig(sword.f_damage())),
      goldPerAttack(ReadBig(sword.f_goldPerAttack())), attackDelay(sword.f_attackDelay()),
      touchAttackDelay(sword.f_touchAttackDelay()), isDouble(sword.f_isDouble()),
      upgradePrice(ReadBig(sword.f_upgradePrice())) {}

// Splits the row in two: info is a copy of the authored content, while the unlocked flag is the
// player's part and keeps the row handle for writing back.
SwordData::SwordData(E_Sword e) : info(e), e_Sword(e), m_IsUnlocked(e.f_isUnlocked()) {}

void SwordData::isUnlocked(bool v) {
    m_IsUnlocked = v;
    e_Sword.f_isUnlocked(v);
}

EnemyInfo::EnemyInfo(const E_Enemy& enemy)
    : index(enemy.index()), nameKey(enemy.f_nameKey()), descKey(enemy.f_descKey()), icon(enemy.f_icon()),
      prefab(enemy.f_prefab()) {}

EnemyData::EnemyData(E_Enemy e) : info(e), e_Enemy(e), m_IsUnlocked(e.f_isUnlocked()) {}

// Writes the row and this record only. Other EnemyData objects of the same enemy, such as those
// inside a StageInfo, keep the flag they read when they were built.
void EnemyData::isUnlocked(bool v) {
    m_IsUnlocked = v;
    e_Enemy.f_isUnlocked(v);
}

namespace {
// Builds a record for each enemy of a group, in the group's order. The column name serves only the
// log text.
std::vector<EnemyData> GroupRecords(const E_EnemySet& group, const E_Stage& stage, const char* column) {
    std::vector<EnemyData> out;
    // A null group is not asked for its enemies and counts as having no list.
    if (auto enemies = group.IsNull() ? std::nullopt : group.f_Enemies()) {
        out.reserve(enemies->size());
        for (const E_Enemy& e : *enemies)
            out.emplace_back(e);
    }
    // One test covers a null group, a group without a list and an empty list. It logs and still
    // returns, so callers must cope with an empty vector.
    if (out.empty())
        Log::Error(
            fmt::format("[StageInfo] stage \"{}\" has no enemies in its {} group", stage.name(), column));
    return out;
}
} // namespace

StageInfo::StageInfo(const E_Stage& stage) {
    normalEnemies = GroupRecords(stage.f_normalEnemy(), stage, "normalEnemy");
    // Health is read as a double, while the rewards are read as whole BigInteger amounts;
    // malformed health is logged and becomes 0.
    normalHealth = ReadNumber(stage.f_normalHealth());
    normalRewardGold = ReadBig(stage.f_normalRewardGold());
    normalRewardRuby = ReadBig(stage.f_normalRewardRuby());
    // A single boss takes precedence: the bossEnemies group is read only when bossEnemy is null. A
    // stage with a single boss therefore leaves bossEnemies empty and logs nothing about it.
    if (E_Enemy boss = stage.f_bossEnemy())
        bossEnemy = EnemyData(boss);
    else
        bossEnemies = GroupRecords(stage.f_bossEnemies(), stage, "bossEnemies");
    bossHealth = ReadNumber(stage.f_bossHealth());
    bossRewardGold = ReadBig(stage.f_bossRewardGold());
    bossRewardRuby = ReadBig(stage.f_bossRewardRuby());
    bgPrefab = stage.f_backgroundPrefab();
}

// Building info also builds the records of the stage's enemies, so this costs more than the other
// records.
StageData::StageData(E_Stage e)
    : info(e), e_Stage(e), m_MinorStage(e.f_minorStage()), m_IsCleared(e.f_isCleared()) {}

void StageData::minorStage(int v) {
    m_MinorStage = v;
    e_Stage.f_minorStage(v);
}
void StageData::isCleared(bool v) {
    m_IsCleared = v;
    e_Stage.f_isCleared(v);
}

} // namespace edgefall
