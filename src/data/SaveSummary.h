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
    // Less than this much more game played is the same game a few saves apart, not progress.
    static constexpr double AHEAD_PLAY_SECONDS = 60.0;

    int level = 0;
    int maxMajorStageIdx = 0; // the furthest stage reached
    int majorStageIdx = 0;
    int minorStageIdx = 0;
    std::string gold = "0"; // decimal
    double playTime = 0;    // seconds of game played
    double savedAtMs = 0;   // TimeUtil milliseconds of the save; 0 in a save from before it was kept
    // "YYYY-MM-DD HH:MM" of the file or the server's copy, for a save that does not say when it was
    // made; empty when unknown.
    std::string savedAt;
};

// nullopt with *error set when the block is not a valid save.
std::optional<SaveSummary> SummarizeSave(const GameDatabase& db, std::span<const uint8_t> block,
                                         std::string* error = nullptr);

// Whether the local game has something the other would lose: a further stage reached, a higher
// level, a later stage now, or clearly more game played. Gold alone never counts: it is spent and
// won back all the time.
bool IsAhead(const SaveSummary& local, const SaveSummary& other);

// "YYYY-MM-DD HH:MM" in local time of a TimeUtil stamp (milliseconds); empty for 0.
std::string SavedAtText(double savedAtMs);

} // namespace edgefall
