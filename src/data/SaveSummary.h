#pragma once
// What a player needs to tell two saved games apart, read from a save block without loading it:
// the cloud copy and this computer's game are compared before either replaces the other.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace edgefall {

class GameDatabase;

struct SaveSummary {
    int level = 0;
    int maxMajorStageIdx = 0; // the furthest stage reached
    int majorStageIdx = 0;
    int minorStageIdx = 0;
    std::string gold = "0"; // decimal
    std::string savedAt;    // "YYYY-MM-DD HH:MM" when the caller knows it; empty otherwise
};

// nullopt with *error set when the block is not a valid save.
std::optional<SaveSummary> SummarizeSave(const GameDatabase& db, std::span<const uint8_t> block,
                                         std::string* error = nullptr);

// Whether the local game has something the other would lose: a further stage reached, a higher
// level, or a later stage now. Gold alone never counts: it is spent and won back all the time.
bool IsAhead(const SaveSummary& local, const SaveSummary& other);

} // namespace edgefall
