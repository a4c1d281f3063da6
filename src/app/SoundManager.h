#pragma once
// The one sound player of the main scene. Effects are named by lower-case ids looked up in five
// tables and played on seven channels, each with its own share of the volume. Throttled sounds
// share a budget of voices and each throttled id has a cap on its own copies, so a burst of hits
// stays a few voices; interface sounds and the sword's swing and fix bypass the throttle.
#include "engine/Component.h"
#include "engine/SceneInstance.h"
#include "engine/StringHash.h"
#include "engine/audio/AudioDevice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace edgefall {

template <class V> using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

// A clip known to the audio device, with its length (the throttle gives its voice back then).
struct SoundClip {
    std::string id;
    float length = 0.f;
};

// One of the seven sound channels: an audio device group and the volume last given to it.
struct SoundSource {
    int group = -1;
    float volume = 1.f;
    bool exists() const { return group >= 0; }
};

// Budget and per-id counts; pure bookkeeping, no audio.
class SoundThrottle final {
  public:
    static constexpr int32_t DEFAULT_BUDGET = 5;
    static constexpr int32_t NO_LIMIT = -1;

    int32_t playableSoundCount() const { return m_PlayableSoundCount; }
    // Copies of a throttled id now sounding; 0 for an id never registered.
    int32_t playCount(std::string_view key) const;
    bool IsRegistered(std::string_view key) const {
        return m_SoundPlayCount.find(key) != m_SoundPlayCount.end();
    }

    // Whether one more copy of key may sound under its own limit. An unknown id is registered
    // with a count of 0, so a limit of 0 never lets a throttled sound through.
    bool IsPlayableEach(std::string_view key, int32_t maxPlayCount);
    // Takes one unit of the budget and, when key is given, one copy of key. Returns the stable
    // key storage (null for none) to hand back to GiveBack.
    const std::string* Take(std::string_view key);
    void GiveBack(const std::string* key);

  private:
    int32_t m_PlayableSoundCount = DEFAULT_BUDGET;
    StringMap<int32_t> m_SoundPlayCount;
};

class SoundManager final : public Component {
  public:
    enum Channel : int {
        BGM = 0,
        PLAYER = 1,
        PLAYER_IMPACTED = 2,
        MINION_IMPACTED = 3,
        ENEMY = 4,
        ENEMY_IMPACTED = 5,
        ETC_SFX = 6,
        CHANNEL_COUNT = 7,
    };

    static constexpr float m_MaxBGMVolume = 0.25f;
    static constexpr float m_MaxPlayerImpactedVolume = 0.3f;
    static constexpr float m_MaxMinionImpactVolume = 0.65f;
    static constexpr float m_MaxEnemySFXVolume = 0.4f;
    static constexpr float m_MaxEnemyImpactedVolume = 0.8f;
    static constexpr int EXPLOSION_VARIANTS = 5;

    // The scene's manager (looked up on first use, again after it was destroyed); null, with an
    // error line, when the scene has none.
    static SoundManager* Instance();

    // ---- Set up by the scene builder (inspector fields). ----
    audio::AudioDevice* m_Device = nullptr; // null: a silent device of its own
    SoundSource m_BGMSoundSource{BGM};
    SoundSource m_PlayerSoundSource{PLAYER};
    SoundSource m_PlayerImpactedSoundSource{PLAYER_IMPACTED};
    SoundSource m_MinionImpactedSoundSource{MINION_IMPACTED};
    SoundSource m_EnemySoundSource{ENEMY};
    SoundSource m_EnemyImpactedSoundSource{ENEMY_IMPACTED};
    SoundSource m_EtcSFXSource{ETC_SFX};
    bool m_LoopBGM = true;

    StringMap<SoundClip> m_PlayerSoundDic;
    StringMap<SoundClip> m_EnemySoundDic;
    StringMap<SoundClip> m_UISoundDic;
    StringMap<SoundClip> m_ImpactSoundDic;
    StringMap<SoundClip> m_BGMDic;
    std::vector<SoundClip> m_Explosion;

    // Loads "<dir>/<id>.wav" for every id the game plays into the five tables and the explosion
    // list. A clip that cannot be read is logged once and stays silent.
    void LoadClips(const std::string& soundDir);
    // Adds one clip to a table (the length is read from the file's header).
    SoundClip AddClip(StringMap<SoundClip>& table, std::string_view key, const std::string& path);

    // Creation: picks the device, sets up the channel groups and applies the stored settings.
    void Awake() override;
    void OnDestroy() override;

    // ---- Effects ----
    void PlayPlayerEffect(std::string_view key, int32_t maxPlayCount, bool alwaysPlayable);
    void PlayEnemyEffect(std::string_view key, int32_t maxPlayCount);
    void PlayUIEffect(std::string_view key, int32_t maxPlayCount);
    void PlayImpact(std::string_view key, int32_t maxPlayCount, bool alwaysPlayable);
    void PlayMinionImpact(std::string_view key, int32_t maxPlayCount, bool alwaysPlayable);
    void PlayEnemyImpact(std::string_view key, int32_t maxPlayCount, bool alwaysPlayable);
    void PlayEnemyImpact(const SoundClip& clip);
    void PlayButtonClick();
    void PlayButtonClickLevelUp();
    void PlayButtonClickUpgrade();
    void PlayExplosionSound();
    // The shared step of every effect operation.
    void PlayEffectSound(SoundSource& channel, const StringMap<SoundClip>& table, std::string_view key,
                         int32_t maxPlayCount, bool alwaysPlayable);

    // ---- Music ----
    void PlayBGM(std::string_view key);
    void StopBGM();
    const std::string& currPlayingBGM() const { return m_CurrPlayingBGM; }

    // ---- Volume: 1 (on) or 0 (off), times each channel's share. ----
    void ChangeBGMVolume(float volume);
    void ChangeSFXVolume(float volume);
    // "BGM_ON" and "SFX_ON": 1 (or absent) is on, anything else off.
    void ApplySoundSetting();

    const SoundThrottle& throttle() const { return m_Throttle; }
    audio::AudioDevice& device() { return *m_Device; }

  private:
    void PlayWithTimer(float length, const std::string* key);
    void ConfigureChannel(SoundSource& source, int voices);
    // Once per device: groups, then the shares and switches (ApplySoundSetting).
    void SetUpDevice();

    static inline SceneInstance<SoundManager> _instance{"SoundManager"};

    SoundThrottle m_Throttle;
    std::string m_CurrPlayingBGM;
    std::string m_BGMClipOnChannel; // the clip the music channel holds
    std::string m_KeyBuffer;        // lower-cased key, reused so a hit allocates nothing
    std::unique_ptr<audio::AudioDevice> m_OwnDevice;
    audio::AudioDevice* m_SetUpDevice = nullptr; // the device whose groups are set up
};

// Seconds of a PCM WAV file from its header; 0 when it cannot be read.
float WavLengthSeconds(const std::string& path);

} // namespace edgefall
