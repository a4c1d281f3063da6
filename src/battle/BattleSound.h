#pragma once
// The sounds the swords and the battle ask for, behind a small seam: the main scene's
// SoundManager by default, a recorder in tests. Ids with a random number come from fixed tables,
// so a hit builds no strings.
#include <cstdint>
#include <string_view>

namespace edgefall {

class IBattleSound {
  public:
    virtual ~IBattleSound() = default;
    // Player table on the player's sounds channel.
    virtual void PlayPlayerEffect(std::string_view key, int32_t maxPlayCount, bool alwaysPlayable) = 0;
    // Hits table on the player's hits channel.
    virtual void PlayImpact(std::string_view key, int32_t maxPlayCount, bool alwaysPlayable) = 0;
    // Interface table on the interface channel.
    virtual void PlayUIEffect(std::string_view key, int32_t maxPlayCount) = 0;
};

namespace BattleSound {

inline constexpr int32_t NO_LIMIT = -1;
inline constexpr std::string_view UNLOCK = "unlock";

// The player in use: the one set, else the scene's SoundManager.
IBattleSound& Get();
// Null goes back to the SoundManager.
void Set(IBattleSound* player);

// "sword_swing_1" .. "sword_swing_5"; n is clamped into range.
std::string_view SwordSwing(int n);
// "hit_1" .. "hit_3".
std::string_view Hit(int n);
// "fix_1" .. "fix_5".
std::string_view Fix(int n);

} // namespace BattleSound

} // namespace edgefall
