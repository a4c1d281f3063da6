/*
 * Routes battle sound requests to a replaceable player and turns numbers into sound ids. Get
 * returns the player given to Set, or else a built-in one that forwards to the SoundManager.
 */
#include "battle/BattleSound.h"

#include "app/SoundManager.h"

#include <algorithm>
#include <array>

namespace edgefall {
namespace {

// Looks the manager up on every call instead of keeping it, so a request made while there is none
// is dropped silently.
class SceneSoundPlayer final : public IBattleSound {
  public:
    void PlayPlayerEffect(std::string_view key, int32_t maxPlayCount, bool alwaysPlayable) override {
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlayPlayerEffect(key, maxPlayCount, alwaysPlayable);
    }
    void PlayImpact(std::string_view key, int32_t maxPlayCount, bool alwaysPlayable) override {
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlayImpact(key, maxPlayCount, alwaysPlayable);
    }
    void PlayUIEffect(std::string_view key, int32_t maxPlayCount) override {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayUIEffect(key, maxPlayCount);
    }
};

SceneSoundPlayer g_ScenePlayer;
IBattleSound* g_Player = nullptr;

constexpr std::array<std::string_view, 5> SWING = {"sword_swing_1", "sword_swing_2", "sword_swing_3",
                                                   "sword_swing_4", "sword_swing_5"};
constexpr std::array<std::string_view, 3> HIT = {"hit_1", "hit_2", "hit_3"};
constexpr std::array<std::string_view, 5> FIX = {"fix_1", "fix_2", "fix_3", "fix_4", "fix_5"};

// Clamps n to 1..N, then shifts it to a zero-based index: with three ids, 0 gives the first and 9
// the third. The views refer to string literals, so they stay valid.
template <size_t N> std::string_view Pick(const std::array<std::string_view, N>& ids, int n) {
    return ids[size_t(std::clamp(n, 1, int(N)) - 1)];
}

} // namespace

namespace BattleSound {

IBattleSound& Get() {
    return g_Player ? *g_Player : g_ScenePlayer;
}
// The pointer is stored without ownership, so the player must stay alive until another one or null
// is set.
void Set(IBattleSound* player) {
    g_Player = player;
}

std::string_view SwordSwing(int n) {
    return Pick(SWING, n);
}
std::string_view Hit(int n) {
    return Pick(HIT, n);
}
std::string_view Fix(int n) {
    return Pick(FIX, n);
}

} // namespace BattleSound

} // namespace edgefall
