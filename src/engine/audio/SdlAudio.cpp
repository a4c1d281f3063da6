#include "engine/Log.h"
#include "engine/StringHash.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <set>
#include <spdlog/fmt/fmt.h>
#include <unordered_map>

namespace edgefall::audio {
namespace {

constexpr int RATE = 44100;
constexpr int CHANNELS = 2;
constexpr int CHUNK_FRAMES = 1024;
constexpr int BYTES_PER_FRAME = CHANNELS * int(sizeof(float));

// SDL_mixer decodes WAV and OGG into the device's format; the mixing is ours. Clips are decoded
// to float stereo, so the groups sum without clipping and our limiter sees the true peaks (the
// mixer's own channels would add in 16 bits and saturate before any post-mix hook could help).
class SdlAudio final : public OfflineAudio {
  public:
    explicit SdlAudio(bool live) : m_Live(live), m_Mixer(RATE) {
        // Mixer channels stay at 0: every sound goes through the hook.
        if (m_Live) Mix_HookMusic(&SdlAudio::Hook, this);
    }

    ~SdlAudio() override {
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio(); // no callback runs after this, so the clips can go
        for (auto& [id, clip] : m_Clips)
            Mix_FreeChunk(clip.chunk);
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // False when no device can be opened; the caller falls back to silence.
    static bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(fmt::format("audio: no sound ({}); playing silently", SDL_GetError()));
            return false;
        }
        Mix_Init(MIX_INIT_OGG);
        // No format changes allowed: SDL converts for the card, the mix always sees float stereo.
        if (Mix_OpenAudioDevice(RATE, AUDIO_F32SYS, CHANNELS, CHUNK_FRAMES, nullptr, 0) != 0) {
            Log::Warning(
                fmt::format("audio: cannot open the sound device ({}); playing silently", Mix_GetError()));
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(0);
        return true;
    }

    int sampleRate() const override { return RATE; }
    void Render(float* stereo, std::size_t frames) override { m_Mixer.Render(stereo, frames); }
    float limiterGain() const override { return m_Mixer.limiterGain(); }

    void ConfigureGroup(int group, int channels) override {
        if (!ValidGroup(group)) return;
        if (!m_Mixer.ConfigureGroup(group, channels))
            Log::Warning(
                fmt::format("audio: group {} already has {} channels", group, m_Mixer.groupVoices(group)));
    }

    bool LoadClip(std::string_view id, const std::string& path) override {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            Log::Error(fmt::format("audio: cannot load clip '{}' from {}: {}", id, path, Mix_GetError()));
            return false;
        }
        Loaded loaded{chunk, MixClip{reinterpret_cast<const float*>(chunk->abuf),
                                     std::size_t(chunk->alen) / BYTES_PER_FRAME}};
        if (auto it = m_Clips.find(id); it != m_Clips.end()) {
            m_Mixer.StopClip(&it->second.clip); // nothing may point at the old samples
            Mix_FreeChunk(it->second.chunk);
            it->second = loaded;
        } else {
            m_Clips.emplace(std::string(id), loaded);
        }
        return true;
    }

    bool HasClip(std::string_view id) const override { return m_Clips.find(id) != m_Clips.end(); }

    void PlayOneShot(int group, std::string_view id, float volume) override {
        Play(group, id, volume, false);
    }
    void PlayLoop(int group, std::string_view id, float volume) override { Play(group, id, volume, true); }

    void Stop(int group) override {
        if (ValidGroup(group)) m_Mixer.Stop(group);
    }
    void StopAll() override { m_Mixer.StopAll(); }

    void SetGroupVolume(int group, float volume) override {
        if (ValidGroup(group)) m_Mixer.SetGroupVolume(group, volume);
    }
    float groupVolume(int group) const override { return m_Mixer.groupVolume(group); }
    bool IsPlaying(int group) const override { return playingCount(group) > 0; }
    int playingCount(int group) const override { return m_Mixer.playingCount(group); }

  private:
    struct Loaded {
        Mix_Chunk* chunk = nullptr;
        MixClip clip;
    };

    static void SDLCALL Hook(void* self, Uint8* stream, int bytes) {
        static_cast<SdlAudio*>(self)->m_Mixer.Render(reinterpret_cast<float*>(stream),
                                                     std::size_t(bytes / BYTES_PER_FRAME));
    }

    static bool ValidGroup(int group) {
        if (Mixer::ValidGroup(group)) return true;
        Log::Error(fmt::format("audio: channel group {} out of range", group));
        return false;
    }

    void Play(int group, std::string_view id, float volume, bool loop) {
        if (!ValidGroup(group)) return;
        const auto it = m_Clips.find(id);
        if (it == m_Clips.end()) {
            if (m_Reported.emplace(id).second) Log::Error(fmt::format("audio: no clip '{}'", id));
            return;
        }
        m_Mixer.Play(group, &it->second.clip, volume, loop);
    }

    bool m_Live;
    Mixer m_Mixer;
    // Node-based: a clip's address stays put while others are added.
    std::unordered_map<std::string, Loaded, StringHash, std::equal_to<>> m_Clips;
    std::set<std::string, std::less<>> m_Reported;
};

} // namespace

std::unique_ptr<AudioDevice> CreateSdlAudio() {
    if (!SdlAudio::Open()) return std::make_unique<NullAudio>(false);
    return std::make_unique<SdlAudio>(true);
}

std::unique_ptr<OfflineAudio> CreateOfflineSdlAudio() {
    if (!SdlAudio::Open()) return nullptr;
    return std::make_unique<SdlAudio>(false);
}

} // namespace edgefall::audio
