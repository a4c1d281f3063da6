/*
 * Reads the player's figures out of a save block and compares two such readings, leaving the store
 * as it is. SummarizeSave has the database dump the block as JSON and picks fields from the first
 * User row. IsAhead then weighs two summaries, and SavedAtText turns a summary's time stamp into
 * text.
 */
#include "data/SaveSummary.h"

#include "data/GameDatabase.h"

#include <ctime>
#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>
#include <tuple>

namespace edgefall {

std::optional<SaveSummary> SummarizeSave(const GameDatabase& db, std::span<const uint8_t> block,
                                         std::string* error) {
    auto fail = [error](std::string why) -> std::optional<SaveSummary> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    try {
        std::string why;
        const std::optional<std::string> dump = db.DumpState(block, &why);
        if (!dump) return fail(why);
        // With exceptions off, bad JSON gives a discarded value, which the is_object test below
        // turns away.
        const nlohmann::json doc = nlohmann::json::parse(*dump, nullptr, false);
        if (!doc.is_object() || !doc.contains("tables") || !doc["tables"].is_object() ||
            !doc["tables"].contains("User") || !doc["tables"]["User"].is_object() ||
            doc["tables"]["User"].empty())
            return fail("no player record");
        // The document is const, where operator[] needs an existing key; the contains and empty
        // tests above must come first.
        const nlohmann::json& user = doc["tables"]["User"].begin().value();
        if (!user.is_object()) return fail("no player record");
        SaveSummary s;
        // A missing key gives 0, but a value of the wrong type throws, which the catch below turns
        // into an error.
        s.level = user.value("level", 0);
        s.maxMajorStageIdx = user.value("maxMajorStageIdx", 0);
        s.majorStageIdx = user.value("majorStageIdx", 0);
        s.minorStageIdx = user.value("minorStageIdx", 0);
        if (user.contains("gold") && user["gold"].is_string()) s.gold = user["gold"].get<std::string>();
        auto number = [&user](const char* name) {
            return user.contains(name) && user[name].is_number() ? user[name].get<double>() : 0.0;
        };
        s.playTime = number("playTime");
        s.savedAtMs = number("savedAt");
        return s;
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
}

// Not a strict order: each of two saves can be ahead of the other, one by level and one by stage.
// Stages compare major first, so (3, 1) is later than (2, 9).
bool IsAhead(const SaveSummary& local, const SaveSummary& other) {
    // Any one of them is progress the other copy would lose.
    return local.maxMajorStageIdx > other.maxMajorStageIdx || local.level > other.level ||
           std::tie(local.majorStageIdx, local.minorStageIdx) >
               std::tie(other.majorStageIdx, other.minorStageIdx) ||
           local.playTime > other.playTime + SaveSummary::AHEAD_PLAY_SECONDS;
}

std::string SavedAtText(double savedAtMs) {
    // Written as a negation so that NaN gives empty text too.
    if (!(savedAtMs > 0)) return {};
    // A stamp counts the local clock from 2015-01-01 00:00 local, so the clock reading is that
    // moment read in local time plus the stamp.
    constexpr std::time_t EPOCH_2015_UTC = 1420070400;
    std::tm epoch{};
    std::time_t e = EPOCH_2015_UTC;
    if (!localtime_r(&e, &epoch)) return {};
    const std::time_t t = std::time_t(EPOCH_2015_UTC + epoch.tm_gmtoff + int64_t(savedAtMs / 1000.0));
    std::tm tm{};
    // The zone offset is already added to t, so it is split as UTC; localtime_r would add it
    // twice.
    if (!gmtime_r(&t, &tm)) return {};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min);
}

} // namespace edgefall
