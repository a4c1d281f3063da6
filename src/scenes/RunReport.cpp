/*
 * Gathers the state of a run into one JSON object. RunTimeline is polled during the run and
 * compares the RunStats counters with the values it last saw, turning changes into streaks,
 * milestone times and samples. RunReport is called when a report is wanted: it starts from the
 * database's player report and adds sections from the helpers here, the run's counters, the
 * timeline, the settings and the cloud service. Big amounts are written as decimal text, which
 * keeps every digit where a JSON number might be rounded. Stage indices count from 0 in the data
 * and are written from 1 in the timeline.
 */
#include "scenes/RunReport.h"

#include "core/RunStats.h"
#include "core/TimeUtil.h"
#include "data/ArmoryData.h"
#include "data/CloudServiceManager.h"
#include "data/DatabaseManager.h"
#include "data/DungeonData.h"
#include "data/EnemyData.h"
#include "data/ForgeData.h"
#include "data/StatisticsData.h"
#include "data/SwordData.h"
#include "data/UserData.h"
#include "data/WebDavCloudService.h"
#include "dungeon/DungeonController.h"
#include "dungeon/DungeonTicketButton.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "scenes/SettingController.h"
#include "scenes/TimeAway.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace edgefall::scenes {
namespace {

// The same eight levels as in ForgeLevelsReport, under short names. A new forge level has to be
// added to both.
nlohmann::json ForgeReport(const ForgeData& f) {
    return {
        {"spawnAxe", f.spawnAxeLevel()},     {"criticalProp", f.criticalPropLevel()},
        {"fastAttack", f.fastAttackLevel()}, {"monsterInc", f.monsterIncLevel()},
        {"fastFix", f.fastFixLevel()},       {"spawnAxeDuration", f.spawnAxeDurationLevel()},
        {"axeDamage", f.axeDamageLevel()},   {"additionalGold", f.additionalGoldLevel()},
    };
}

// The forge's levels by the id of the row that sells each.
nlohmann::json ForgeLevelsReport(const ForgeData& f) {
    // Two ids are easily confused: SPAWN_AXE carries the duration level, while UPGRADE_SPAWN_AXE
    // carries the spawn level.
    return {
        {"CRITICAL_UPGRADE", f.criticalPropLevel()},
        {"UPGRADE_DAMAGE_AXE", f.axeDamageLevel()},
        {"UPGRADE_ADDITIONAL_GOLD", f.additionalGoldLevel()},
        {"UPGRADE_SPAWN_AXE", f.spawnAxeLevel()},
        {"FAST_ATTACK_TIME", f.fastAttackLevel()},
        {"MONSTER_INC", f.monsterIncLevel()},
        {"FAST_FIX", f.fastFixLevel()},
        {"SPAWN_AXE", f.spawnAxeDurationLevel()},
    };
}

// The lifetime statistics: each source's damage and gold totals as decimal text ("slot0" for the
// sword of armory slot 0, ..., "axes", "touch", "boxes", "fever", "boosts"), then the counts.
nlohmann::json StatisticsReport() {
    auto& db = DatabaseManager::Instance();
    StatisticsData& stats = db.statisticsData();
    const UserData& user = db.userData();
    // Runs before any figure is read and hands over the current stage and the highest major stage.
    // Building the report therefore calls into the statistics object and does not merely read it.
    stats.Sync(user.majorStageIdx(), user.minorStageIdx(), user.maxMajorStageIdx());
    nlohmann::json sources = nlohmann::json::object();
    // Armory slots beyond MAX_SLOTS have no statistics row, so the count is capped.
    const int slots = std::min<int>(int(db.armoryData().size()), StatSource::MAX_SLOTS);
    for (int s = 0; s < StatSource::COUNT; ++s) {
        // Skips the rows of slots the armory does not have. With 3 slots, rows 0 to 2 are kept, 3
        // up to the one before AXES are left out, and those from AXES on are kept.
        if (s >= slots && s < StatSource::AXES) continue;
        std::string key = StatSource::RowName(s);
        std::erase(key, ' ');
        // Lowers just the first letter, after the spaces are gone, so "Slot 0" would become
        // "slot0". The cast matters because tolower is undefined for negative char values. The
        // name must not be empty, and two names that shorten to the same key would overwrite each
        // other.
        key[0] = char(std::tolower(static_cast<unsigned char>(key[0])));
        sources[key] = {{"damage", stats.damage(s).ToString()}, {"gold", stats.gold(s).ToString()}};
    }
    return {
        {"sources", std::move(sources)},          {"kills", stats.kills().ToString()},
        {"bossesCleared", stats.bossesCleared()}, {"bossesFailed", stats.bossesFailed()},
        {"bestStage", stats.bestStage()},         {"dungeonRuns", stats.dungeonRuns()},
        {"timePlayed", db.userData().playTime()},
    };
}

// One entry per slot, in armory order. Some values appear under two keys, open with unlocked and
// grade with weaponGrade, so a change to one must be made to its twin. A slot without a weapon
// gets an empty weapon name.
nlohmann::json ArmoryReport(std::vector<ArmoryData>& slots) {
    nlohmann::json out = nlohmann::json::array();
    for (const ArmoryData& slot : slots) {
        out.push_back({
            {"open", slot.isUnlocked()},
            {"grade", slot.weapon().index()},
            {"bonusPoints", slot.bonusDamageFactor() + slot.bonusAttackSpeedFactor()},
            {"slot", slot.index()},
            {"unlocked", slot.isUnlocked()},
            {"weaponGrade", slot.weapon().index()},
            {"weapon", slot.weapon() ? slot.weapon().name() : std::string()},
            {"level", slot.level()},
            {"bonusDamageFactor", slot.bonusDamageFactor()},
            {"bonusAttackSpeedFactor", slot.bonusAttackSpeedFactor()},
            {"priceGain", slot.priceGain()},
        });
    }
    return out;
}

} // namespace

// Works on differences from the last poll, so several fails in one step still count in full. Fails
// are handled before clears: if both changed since the last poll, the fails first lengthen the
// streak and may set the record, then the clear resets it.
void RunTimeline::Poll() {
    const double t = Time::timeAsDouble();
    const RunStats& run = RunStats::Current();
    if (run.bossesFailed != m_Failed) {
        m_Streak += run.bossesFailed - m_Failed;
        m_Failed = run.bossesFailed;
        // Strictly greater, so a later streak of equal length does not replace the stage recorded
        // for the first one.
        if (m_Streak > m_LongestStreak) {
            m_LongestStreak = m_Streak;
            m_LongestStreakMajor = DatabaseManager::Instance().userData().majorStageIdx();
        }
    }
    if (run.bossesCleared != m_Cleared) {
        m_Cleared = run.bossesCleared;
        m_Streak = 0;
    }
    // The optional is tested for presence, not for its value, so even a time of 0 counts as set
    // and is not overwritten. The time is that of the poll that noticed the clear.
    if (!m_FirstStage && run.stagesCleared > 0) m_FirstStage = t;
    if (!m_FirstBoss && run.bossesCleared > 0) m_FirstBoss = t;
    // A long step yields one sample, not one for each mark it passed. If t jumps from 50 to 700, a
    // single sample is taken at 700 and the next falls due at 900.
    if (t >= m_NextSample) {
        m_Samples.push_back(Sample(t));
        m_NextSample = NextSampleAfter(t);
    }
    const int major = DatabaseManager::Instance().userData().maxMajorStageIdx();
    // Adds one entry per major stage gained, so the list position still tells the stage after a
    // jump: going from index 0 to 2 in one poll writes the same second twice. A lower value adds
    // nothing, and a player who starts at index 3 gets three entries at the first poll.
    for (; m_MajorReached < major; ++m_MajorReached)
        m_MajorAt.push_back(std::lround(t));
}

nlohmann::json RunTimeline::ToJson() const {
    nlohmann::json out;
    // A milestone not reached becomes a JSON null, so its key is still present.
    auto at = [](std::optional<double> v) { return v ? nlohmann::json(*v) : nlohmann::json(); };
    out["firstStageClearedAt"] = at(m_FirstStage);
    out["firstBossClearedAt"] = at(m_FirstBoss);
    // Game second at which major stage i + 2 was first reached (stage 1 is there at start).
    out["majorStageReachedAt"] = m_MajorAt;
    out["longestFailStreak"] = m_LongestStreak;
    // 0 means there was no fail at all; real stages start at 1.
    out["longestFailStreakStage"] = m_LongestStreak ? m_LongestStreakMajor + 1 : 0;
    nlohmann::json samples = nlohmann::json::array();
    for (const nlohmann::json& s : m_Samples)
        samples.push_back(s);
    // A closing sample of the present moment is added to the output but not stored, so calling
    // this again does not pile up extra samples. It can repeat the second of a stored sample taken
    // in the same frame.
    samples.push_back(Sample(Time::timeAsDouble()));
    out["samples"] = std::move(samples);
    return out;
}

// The half second of slack skips a mark that is about to fall due, so two samples do not land
// almost together: after 60.0 comes 300, but after 299.7 comes 600.
double RunTimeline::NextSampleAfter(double t) {
    for (double s : {60.0, 300.0, 600.0, 900.0, 1800.0, 2700.0, 3600.0})
        if (s > t + 0.5) return s;
    // Past the table, the next full hour: for t = 3600 the floor gives 1, plus 1 makes 2, hence
    // 7200.
    return (std::floor((t + 0.5) / 3600.0) + 1.0) * 3600.0;
}

nlohmann::json RunTimeline::Sample(double t) const {
    auto& db = DatabaseManager::Instance();
    UserData& user = db.userData();
    const RunStats& run = RunStats::Current();
    // Stays 0 when no unlocked slot holds a weapon, which reads the same as a best weapon of index
    // 0.
    int topGrade = 0;
    for (const ArmoryData& slot : db.armoryData())
        if (slot.isUnlocked() && slot.weapon()) topGrade = std::max(topGrade, slot.weapon().index());
    return {
        {"t", std::lround(t)},
        {"topGrade", topGrade},
        {"majorStage", user.majorStageIdx() + 1},
        {"maxMajorStage", user.maxMajorStageIdx() + 1},
        {"minorStage", user.minorStageIdx() + 1},
        {"level", user.level()},
        {"exp", user.exp()},
        {"gold", user.gold().ToString()},
        {"ruby", user.ruby().ToString()},
        {"bossesCleared", run.bossesCleared},
        {"bossesFailed", run.bossesFailed},
        {"longestFailStreak", m_LongestStreak},
        {"goldSpent", run.goldSpent.ToString()},
    };
}

// The keys below are assigned onto the player report, so a key it already has is replaced.
nlohmann::json RunReport(const RunTimeline& timeline) {
    auto& db = DatabaseManager::Instance();
    nlohmann::json report = db.PlayerReport();
    report["forge"] = ForgeReport(db.forgeData());
    report["forgeLevels"] = ForgeLevelsReport(db.forgeData());
    report["armory"] = ArmoryReport(db.armoryData());
    int swordsMet = 0, enemiesMet = 0;
    for (const SwordData& sword : db.EntitiesToSwordDataList())
        swordsMet += sword.isUnlocked() ? 1 : 0;
    for (const EnemyData& enemy : db.EntitiesToEnemyDataList())
        enemiesMet += enemy.isUnlocked() ? 1 : 0;
    report["bookSwordsMet"] = swordsMet;
    report["bookEnemiesMet"] = enemiesMet;
    report["dungeonRecord"] = db.maxDamageDungeonData().record().ToString();
    // Tickets held now, from the stored moment as the tab would count them.
    if (const DungeonController* dungeon = FindObjectOfType<DungeonController>(true)) {
        report["tickets"] = dungeon->CurrentTickets();
    } else {
        // Milliseconds until the last ticket is back, zero or negative once that moment has
        // passed. The regeneration interval is multiplied by 1000 to match, and the tickets still
        // growing are taken from the maximum.
        const double remaining =
            db.maxDamageDungeonData().allTicketsRegenTime() - TimeUtil::CurrentMilliseconds();
        report["tickets"] =
            DungeonTicketButton::DEFAULT_MAX_TICKETS -
            DungeonTicketButton::GrowingCount(remaining, DungeonTicketButton::DEFAULT_REGEN_INTERVAL * 1000.0,
                                              DungeonTicketButton::DEFAULT_MAX_TICKETS);
    }
    // These counts belong to this run. The statistics section has some of the same key names, such
    // as bossesCleared, but takes them from StatisticsData.
    const RunStats& run = RunStats::Current();
    report["stagesCleared"] = run.stagesCleared;
    report["bossesCleared"] = run.bossesCleared;
    report["bossesFailed"] = run.bossesFailed;
    report["rebirths"] = run.rebirths;
    report["kills"] = run.kills;
    report["hits"] = run.hits;
    report["criticals"] = run.criticals;
    report["touches"] = run.touches;
    report["feverCount"] = run.feverCount;
    report["levelUps"] = run.levelUps;
    report["dungeonRuns"] = run.dungeonRuns; // this run's, played to the end of their time
    // Created empty first, so a run without purchases reports an empty object and not a missing
    // key.
    report["purchases"] = nlohmann::json::object();
    for (const auto& [kind, count] : run.purchases)
        report["purchases"][kind] = count;
    report["goldSpent"] = run.goldSpent.ToString();
    report["rubiesSpent"] = run.rubiesSpent.ToString();
    report["timeline"] = timeline.ToJson();
    report["statistics"] = StatisticsReport();
    report["settings"] = SettingController::Report();
    // The offline service has no account and sends nothing: signed out, nothing counted.
    const WebDavCloudService* server = CloudServiceManager::Instance().webDav();
    // The server pointer may be null, so it is tested before each of the three reads.
    report["signedIn"] = server && server->isSignedIn();
    report["cloudSaves"] = server ? server->counters().saves : 0;
    report["cloudFailures"] = server ? server->counters().failures : 0;
    report["timeAway"] = TimeAway::Instance().ReportJson();
    report["gameSeconds"] = Time::timeAsDouble();
    report["frames"] = Time::frameCount();
    return report;
}

} // namespace edgefall::scenes
