#pragma once
// The main screen's Ranking button: posts the max-damage record and opens the service's board.
#include "engine/Component.h"

#include <cstdint>

namespace edgefall {

class BigInteger;
class Button;

class LeaderboardController final : public Component {
  public:
    static constexpr const char* TOAST_NO_RECORD = "TOAST_LEADERBOARD_STAGE5";

    // Set in the scene; nothing below uses them.
    Button* m_LeaderboardButton = nullptr;
    Component* m_StageController = nullptr;

    void Awake() override; // creation: the button calls ShowLeaderboard
    // No record yet: a toast, nothing posted or opened. Otherwise the record is posted (as a
    // 32-bit score) and the board opened.
    void ShowLeaderboard();

    // The board takes 32-bit scores; a record above that posts as the largest one rather than
    // wrapping round to a small or negative number.
    static int32_t ScoreOf(const BigInteger& record);
};

} // namespace edgefall
