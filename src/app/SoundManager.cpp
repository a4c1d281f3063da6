/*
 * Plays effects and music by clip id on audio device groups. A keyed effect request is
 * lower-cased, checked against a shared voice budget and a cap per id, looked up in its table and
 * sent to its channel's group; unless it bypasses the throttle, it takes a voice that a tween
 * gives back after the clip's length. Clips must be loaded before the first request, since a key
 * absent from its table is only logged. Music stays outside the budget and remembers its key, so a
 * repeated request does not restart it.
 */
#include "app/SoundManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Tween.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace edgefall {

namespace {

// Lower-cases into a reused buffer; the buffer keeps its capacity, so steady play allocates nothing.
std::string_view ToLower(std::string_view key, std::string& buffer) {
    // The returned view points into buffer, so it holds only until the buffer is next changed.
    buffer.assign(key);
    for (char& c : buffer)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return buffer;
}

// Builds the value from single bytes, lowest first, as WAV stores it, so the host's byte order and
// the pointer's alignment do not matter: 10 B1 02 00 gives 0x0002B110, which is 176400.
uint32_t ReadU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

// ---------------------------------------------------------------- SoundThrottle

int32_t SoundThrottle::playCount(std::string_view key) const {
    auto it = m_SoundPlayCount.find(key);
    return it == m_SoundPlayCount.end() ? 0 : it->second;
}

// With a cap of 2, an id passes at counts 0 and 1 and is refused at 2 until GiveBack lowers the
// count. This answers for the id's own cap alone: the caller tests the budget, and the count goes
// up only in Take.
bool SoundThrottle::IsPlayableEach(std::string_view key, int32_t maxPlayCount) {
    auto it = m_SoundPlayCount.find(key);
    if (it != m_SoundPlayCount.end()) return it->second < maxPlayCount || maxPlayCount == NO_LIMIT;
    m_SoundPlayCount.emplace(std::string(key), 0);
    return maxPlayCount > 0 || maxPlayCount == NO_LIMIT;
}

// Lowers the budget without checking it, so callers make sure first that a unit is left. Each Take
// needs one GiveBack with the returned pointer, or the voice stays taken. An empty key costs a
// voice but counts for no id.
const std::string* SoundThrottle::Take(std::string_view key) {
    --m_PlayableSoundCount;
    if (key.empty()) return nullptr;
    auto it = m_SoundPlayCount.find(key);
    if (it == m_SoundPlayCount.end()) it = m_SoundPlayCount.emplace(std::string(key), 0).first;
    ++it->second;
    return &it->first; // node keys stay put while the map grows
}

void SoundThrottle::GiveBack(const std::string* key) {
    if (key) {
        auto it = m_SoundPlayCount.find(*key);
        if (it != m_SoundPlayCount.end()) --it->second;
    }
    ++m_PlayableSoundCount;
}

// ---------------------------------------------------------------- WAV header

float WavLengthSeconds(const std::string& path) {
    // Walks the chunks up to "data" and divides its size by the byte rate from "fmt ", which must
    // therefore come first: 176400 bytes at 88200 bytes per second give 2 seconds. OGG music stops
    // at the RIFF test with 0; PlayBGM does not use the length.
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0.f;
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), 12)) return 0.f;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return 0.f;
    uint32_t byteRate = 0;
    // The bound ends the walk on a file with a long run of other chunks; after 64 the length is 0.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) return 0.f;
        const uint32_t size = ReadU32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return 0.f;
            byteRate = ReadU32(fmt + 8);
            // Skips the rest of the chunk after the 16 bytes read, plus the pad byte that RIFF
            // puts after an odd size: a size of 18 leaves 2 bytes to skip.
            in.seekg(std::streamoff(size - 16 + (size & 1u)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            return byteRate ? float(double(size) / double(byteRate)) : 0.f;
        } else {
            in.seekg(std::streamoff(size + (size & 1u)), std::ios::cur);
        }
    }
    return 0.f;
}

// ---------------------------------------------------------------- SoundManager

SoundManager* SoundManager::Instance() {
    return _instance.Get();
}

void SoundManager::Awake() {
    SetUpDevice();
}

void SoundManager::SetUpDevice() {
    if (!m_Device) {
        m_OwnDevice = audio::CreateNullAudio();
        m_Device = m_OwnDevice.get();
    }
    // Awake and LoadClips both come here, so a device already set up is left alone. One given
    // after Awake made the silent one differs from m_SetUpDevice and gets its groups and volumes
    // now.
    if (m_Device == m_SetUpDevice) return;
    m_SetUpDevice = m_Device;
    ConfigureChannel(m_BGMSoundSource, 1);
    ConfigureChannel(m_PlayerSoundSource, 6);
    ConfigureChannel(m_PlayerImpactedSoundSource, 5);
    ConfigureChannel(m_MinionImpactedSoundSource, 4);
    ConfigureChannel(m_EnemySoundSource, 4);
    ConfigureChannel(m_EnemyImpactedSoundSource, 5);
    ConfigureChannel(m_EtcSFXSource, 4);
    // The manager takes its shares and the stored switches itself: a channel left at full volume
    // plays music at four times its share and hits at three.
    ApplySoundSetting();
}

void SoundManager::OnDestroy() {
    if (m_Device && m_BGMSoundSource.exists()) m_Device->Stop(m_BGMSoundSource.group);
}

void SoundManager::ConfigureChannel(SoundSource& source, int voices) {
    if (source.exists()) m_Device->ConfigureGroup(source.group, voices);
}

SoundClip SoundManager::AddClip(StringMap<SoundClip>& table, std::string_view key, const std::string& path) {
    SoundClip clip;
    clip.id = std::string(key);
    if (m_Device) m_Device->LoadClip(clip.id, path); // a failure is logged once by the device
    clip.length = WavLengthSeconds(path);
    table[clip.id] = clip;
    return clip;
}

void SoundManager::LoadClips(const std::string& soundDir) {
    SetUpDevice(); // the device may have been given after Awake
    // Effects are WAV; the music is compressed (OGG), so take whichever of the two is there.
    auto path = [&](std::string_view id) {
        const std::filesystem::path base = std::filesystem::path(soundDir) / std::string(id);
        std::filesystem::path file = base;
        file += ".wav";
        if (!std::filesystem::exists(file)) {
            std::filesystem::path ogg = base;
            ogg += ".ogg";
            if (std::filesystem::exists(ogg)) file = ogg;
        }
        return file.string();
    };
    auto add = [&](StringMap<SoundClip>& table, std::string_view id) { AddClip(table, id, path(id)); };
    for (int i = 1; i <= 5; ++i)
        add(m_PlayerSoundDic, "sword_swing_" + std::to_string(i));
    for (int i = 1; i <= 5; ++i)
        add(m_PlayerSoundDic, "fix_" + std::to_string(i));
    for (int i = 1; i <= 3; ++i)
        add(m_ImpactSoundDic, "hit_" + std::to_string(i));
    add(m_EnemySoundDic, "disappear");
    for (const char* id : {"coin_collect", "ui_click", "ui_click_upgrade", "unlock", "ui_level_up"})
        add(m_UISoundDic, id);
    add(m_BGMDic, "normal_stage");
    add(m_BGMDic, "boss_stage");
    m_Explosion.clear();
    // Explosions are picked by index, not by key, so the table entry AddClip makes is thrown away
    // and only the returned copy is kept.
    StringMap<SoundClip> scratch;
    for (int i = 1; i <= EXPLOSION_VARIANTS; ++i) {
        const std::string id = "explosion_" + std::to_string(i);
        m_Explosion.push_back(AddClip(scratch, id, path(id)));
    }
}

void SoundManager::PlayEffectSound(SoundSource& channel, const StringMap<SoundClip>& table,
                                   std::string_view key, int32_t maxPlayCount, bool alwaysPlayable) {
    // Hours played in seconds would pour every one of their hits into the speakers at once.
    if (Engine::unseen()) return;
    key = ToLower(key, m_KeyBuffer);
    // The per-id check runs whenever the budget allows, bypassing sounds included: it registers the id.
    const bool playable =
        (m_Throttle.playableSoundCount() >= 1 && m_Throttle.IsPlayableEach(key, maxPlayCount)) ||
        alwaysPlayable;
    if (!playable) return;
    // A key with no clip may be registered by now but has taken no voice, as Take runs only after
    // the lookup succeeds.
    auto it = table.find(key);
    if (it == table.end()) {
        Log::Warning(std::string("키 ").append(key).append("에 해당하는 효과음 없음"));
        return;
    }
    const SoundClip& clip = it->second;
    // Bypassing sounds neither take nor return a voice, so they play even with the budget at 0 and
    // leave it untouched for the throttled ones.
    if (!alwaysPlayable) PlayWithTimer(clip.length, m_Throttle.Take(key));
    if (m_Device && channel.exists()) m_Device->PlayOneShot(channel.group, clip.id, 1.f);
}

// key is the pointer Take returned into the throttle's own map, not the caller's view: m_KeyBuffer
// may hold another id by the time the callback runs. A length of 0, as from an unreadable header,
// adds no wait before the voice returns.
void SoundManager::PlayWithTimer(float length, const std::string* key) {
    // A tween interval, so the voice comes back after the clip's length of game time.
    Sequence(this).AppendInterval(length).AppendCallback([this, key] { m_Throttle.GiveBack(key); });
}

void SoundManager::PlayPlayerEffect(std::string_view key, int32_t maxPlayCount, bool alwaysPlayable) {
    PlayEffectSound(m_PlayerSoundSource, m_PlayerSoundDic, key, maxPlayCount, alwaysPlayable);
}

void SoundManager::PlayEnemyEffect(std::string_view key, int32_t maxPlayCount) {
    PlayEffectSound(m_EnemySoundSource, m_EnemySoundDic, key, maxPlayCount, false);
}

void SoundManager::PlayUIEffect(std::string_view key, int32_t maxPlayCount) {
    PlayEffectSound(m_EtcSFXSource, m_UISoundDic, key, maxPlayCount, true);
}

void SoundManager::PlayImpact(std::string_view key, int32_t maxPlayCount, bool alwaysPlayable) {
    PlayEffectSound(m_PlayerImpactedSoundSource, m_ImpactSoundDic, key, maxPlayCount, alwaysPlayable);
}

void SoundManager::PlayMinionImpact(std::string_view key, int32_t maxPlayCount, bool /*alwaysPlayable*/) {
    PlayEffectSound(m_MinionImpactedSoundSource, m_ImpactSoundDic, key, maxPlayCount, false);
}

void SoundManager::PlayEnemyImpact(std::string_view key, int32_t maxPlayCount, bool /*alwaysPlayable*/) {
    PlayEffectSound(m_EnemyImpactedSoundSource, m_ImpactSoundDic, key, maxPlayCount, false);
}

void SoundManager::PlayEnemyImpact(const SoundClip& clip) {
    if (m_Device && m_EnemyImpactedSoundSource.exists())
        m_Device->PlayOneShot(m_EnemyImpactedSoundSource.group, clip.id, 1.f);
}

void SoundManager::PlayButtonClick() {
    PlayEffectSound(m_EtcSFXSource, m_UISoundDic, "ui_click", SoundThrottle::NO_LIMIT, true);
}

void SoundManager::PlayButtonClickLevelUp() {
    // The text takes six chars with its terminator, and index 4 is the digit, so a draw of 3 makes
    // "fix_3".
    char key[8] = "fix_0";
    key[4] = char('0' + Random::Range(1, 5));
    PlayEffectSound(m_PlayerSoundSource, m_PlayerSoundDic, key, SoundThrottle::NO_LIMIT, true);
}

void SoundManager::PlayButtonClickUpgrade() {
    PlayEffectSound(m_EtcSFXSource, m_UISoundDic, "unlock", SoundThrottle::NO_LIMIT, true);
}

void SoundManager::PlayExplosionSound() {
    const int idx = Random::Range(0, EXPLOSION_VARIANTS - 1);
    if (m_Throttle.playableSoundCount() <= 0) return;
    if (idx >= int(m_Explosion.size())) return; // the scene gave fewer variants than expected
    const SoundClip& clip = m_Explosion[size_t(idx)];
    // The empty key takes a voice without a count per id, so explosions are held back by the
    // budget alone.
    PlayWithTimer(clip.length, m_Throttle.Take({}));
    if (m_Device && m_EnemyImpactedSoundSource.exists())
        m_Device->PlayOneShot(m_EnemyImpactedSoundSource.group, clip.id, 1.f);
}

void SoundManager::PlayBGM(std::string_view key) {
    if (key == m_CurrPlayingBGM) return;
    auto it = m_BGMDic.find(key);
    if (it == m_BGMDic.end()) {
        Log::Error(std::string("키 ").append(key).append("에 해당하는 효과음 없음"));
        return;
    }
    if (it->second.id == m_BGMClipOnChannel) return;
    m_BGMClipOnChannel = it->second.id;
    if (m_Device && m_BGMSoundSource.exists()) {
        // The group was set up with one voice, so the old track is stopped before the new one
        // starts.
        m_Device->Stop(m_BGMSoundSource.group);
        if (m_LoopBGM)
            m_Device->PlayLoop(m_BGMSoundSource.group, it->second.id, 1.f);
        else
            m_Device->PlayOneShot(m_BGMSoundSource.group, it->second.id, 1.f);
    }
    m_CurrPlayingBGM = std::string(key);
}

void SoundManager::StopBGM() {
    if (m_Device && m_BGMSoundSource.exists()) m_Device->Stop(m_BGMSoundSource.group);
}

void SoundManager::ChangeBGMVolume(float volume) {
    if (!m_BGMSoundSource.exists()) return;
    // volume is the switch, not the final level: 1 sets the group to 0.25, and 0 mutes it.
    m_BGMSoundSource.volume = volume * m_MaxBGMVolume;
    if (m_Device) m_Device->SetGroupVolume(m_BGMSoundSource.group, m_BGMSoundSource.volume);
}

void SoundManager::ChangeSFXVolume(float volume) {
    // The player and etc channels take the switch as it is, while the others are scaled: 1 puts
    // enemy impacts at 0.8 and minion impacts at 0.65.
    auto set = [this](SoundSource& s, float v) {
        if (!s.exists()) return;
        s.volume = v;
        if (m_Device) m_Device->SetGroupVolume(s.group, v);
    };
    set(m_PlayerSoundSource, volume);
    set(m_PlayerImpactedSoundSource, volume * m_MaxPlayerImpactedVolume);
    set(m_MinionImpactedSoundSource, volume * m_MaxMinionImpactVolume);
    set(m_EnemySoundSource, volume * m_MaxEnemySFXVolume);
    set(m_EnemyImpactedSoundSource, volume * m_MaxEnemyImpactedVolume);
    set(m_EtcSFXSource, volume);
}

void SoundManager::ApplySoundSetting() {
    ChangeBGMVolume(PlayerPrefs::GetInt("BGM_ON", 1) == 1 ? 1.f : 0.f);
    ChangeSFXVolume(PlayerPrefs::GetInt("SFX_ON", 1) == 1 ? 1.f : 0.f);
}

} // namespace edgefall
