/*
 * Connects the ranking button to ShowLeaderboard, which turns the stored damage record into a
 * 32-bit score, posts it and then opens the board. A record of zero counts as none and ends in a
 * toast.
 */
#include "ui/LeaderboardController.h"

#include "core/BigInteger.h"
#include "data/CloudServiceManager.h"
#include "data/DatabaseManager.h"
#include "engine/Button.h"
#include "ui/Toast.h"

#include <limits>

namespace edgefall {

void LeaderboardController::Awake() {
    if (!m_LeaderboardButton) return;
    // The listener holds a weak handle, so a click after this component is gone does nothing.
    Handle<LeaderboardController> weak = this;
    m_LeaderboardButton->onClick.AddListener([weak] {
        if (weak) weak->ShowLeaderboard();
    });
}

void LeaderboardController::ShowLeaderboard() {
    const BigInteger& record = DatabaseManager::Instance().maxDamageDungeonData().record();
    if (record == BigInteger(0)) {
        Toast::ShowWithLocalizationKey(TOAST_NO_RECORD);
        return;
    }
    CloudServiceManager::Instance().PoseToMaxDamageLeaderBoard(ScoreOf(record));
    CloudServiceManager::Instance().ShowLeaderboard();
}

int32_t LeaderboardController::ScoreOf(const BigInteger& record) {
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    // Both range checks come before the cast: a record of 3,000,000,000 gives 2,147,483,647, and a
    // negative one gives 0.
    if (record > BigInteger(top)) return top;
    if (record < BigInteger(0)) return 0;
    return int32_t(record.ToInt64());
}

} // namespace edgefall
