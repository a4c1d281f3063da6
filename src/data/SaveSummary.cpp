#include "data/SaveSummary.h"

#include "data/GameDatabase.h"

#include <nlohmann/json.hpp>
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
        const nlohmann::json doc = nlohmann::json::parse(*dump, nullptr, false);
        if (!doc.is_object() || !doc.contains("tables") || !doc["tables"].is_object() ||
            !doc["tables"].contains("User") || !doc["tables"]["User"].is_object() ||
            doc["tables"]["User"].empty())
            return fail("no player record");
        const nlohmann::json& user = doc["tables"]["User"].begin().value();
        if (!user.is_object()) return fail("no player record");
        SaveSummary s;
        s.level = user.value("level", 0);
        s.maxMajorStageIdx = user.value("maxMajorStageIdx", 0);
        s.majorStageIdx = user.value("majorStageIdx", 0);
        s.minorStageIdx = user.value("minorStageIdx", 0);
        if (user.contains("gold") && user["gold"].is_string()) s.gold = user["gold"].get<std::string>();
        return s;
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
}

bool IsAhead(const SaveSummary& local, const SaveSummary& other) {
    // Any one of them is progress the other copy would lose.
    return local.maxMajorStageIdx > other.maxMajorStageIdx || local.level > other.level ||
           std::tie(local.majorStageIdx, local.minorStageIdx) >
               std::tie(other.majorStageIdx, other.minorStageIdx);
}

} // namespace edgefall
