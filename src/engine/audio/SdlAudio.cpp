#include "engine/Log.h"
#include "engine/StringHash.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <array>
#include <set>
#include <spdlog/fmt/fmt.h>
#include <unordered_map>
#include <vector>

namespace edgefall::audio {
namespace {

constexpr int DEFAULT_GROUP_CHANNELS = 2;

int MixVolume(float v) {
    return std::clamp(int(v * float(MIX_MAX_VOLUME) + 0.5f), 0, MIX_MAX_VOLUME);
}

class SdlAudio final : public AudioDevice {
  public:
    ~SdlAudio() override {
        Mix_HaltChannel(-1);
        for (auto& [id, chunk] : m_Clips)
            Mix_FreeChunk(chunk);
        Mix_CloseAudio();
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
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            Log::Warning(
                fmt::format("audio: cannot open the sound device ({}); playing silently", Mix_GetError()));
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(0);
        return true;
    }

    void ConfigureGroup(int group, int channels) override {
        if (!ValidGroup(group)) return;
        Group& g = m_Groups[size_t(group)];
        channels = std::max(1, channels);
        if (g.count > 0) {
            if (g.count != channels)
                Log::Warning(fmt::format("audio: group {} already has {} channels", group, g.count));
            return;
        }
        g.first = m_NextChannel;
        g.count = channels;
        m_NextChannel += channels;
        Mix_AllocateChannels(m_NextChannel);
        m_ClipVolume.resize(size_t(m_NextChannel), 1.f);
        Mix_GroupChannels(g.first, g.first + g.count - 1, group);
    }

    bool LoadClip(std::string_view id, const std::string& path) override {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            Log::Error(fmt::format("audio: cannot load clip '{}' from {}: {}", id, path, Mix_GetError()));
            return false;
        }
        if (auto it = m_Clips.find(id); it != m_Clips.end()) {
            Mix_FreeChunk(it->second); // halts the channels still playing it
            it->second = chunk;
        } else {
            m_Clips.emplace(std::string(id), chunk);
        }
        return true;
    }

    bool HasClip(std::string_view id) const override { return m_Clips.find(id) != m_Clips.end(); }

    void PlayOneShot(int group, std::string_view id, float volume) override { Play(group, id, volume, 0); }
    void PlayLoop(int group, std::string_view id, float volume) override { Play(group, id, volume, -1); }

    void Stop(int group) override {
        if (ValidGroup(group) && m_Groups[size_t(group)].count > 0) Mix_HaltGroup(group);
    }
    void StopAll() override { Mix_HaltChannel(-1); }

    void SetGroupVolume(int group, float volume) override {
        if (!ValidGroup(group)) return;
        Group& g = m_Groups[size_t(group)];
        g.volume = std::clamp(volume, 0.f, 1.f);
        for (int ch = g.first; ch < g.first + g.count; ++ch)
            Mix_Volume(ch, MixVolume(m_ClipVolume[size_t(ch)] * g.volume));
    }

    float groupVolume(int group) const override {
        return group >= 0 && group < MAX_GROUPS ? m_Groups[size_t(group)].volume : 0.f;
    }

    bool IsPlaying(int group) const override { return playingCount(group) > 0; }

    int playingCount(int group) const override {
        if (group < 0 || group >= MAX_GROUPS) return 0;
        const Group& g = m_Groups[size_t(group)];
        int n = 0;
        for (int ch = g.first; ch < g.first + g.count; ++ch)
            n += Mix_Playing(ch) ? 1 : 0;
        return n;
    }

  private:
    struct Group {
        int first = 0;
        int count = 0;
        float volume = 1.f;
    };

    static bool ValidGroup(int group) {
        if (group >= 0 && group < MAX_GROUPS) return true;
        Log::Error(fmt::format("audio: channel group {} out of range", group));
        return false;
    }

    void Play(int group, std::string_view id, float volume, int loops) {
        if (!ValidGroup(group)) return;
        const auto it = m_Clips.find(id);
        if (it == m_Clips.end()) {
            if (m_Reported.emplace(id).second) Log::Error(fmt::format("audio: no clip '{}'", id));
            return;
        }
        Group& g = m_Groups[size_t(group)];
        if (g.count == 0) ConfigureGroup(group, DEFAULT_GROUP_CHANNELS);
        // A full group cuts its own oldest sound.
        int ch = Mix_GroupAvailable(group);
        if (ch < 0) {
            ch = Mix_GroupOldest(group);
            if (ch < 0) ch = g.first;
            Mix_HaltChannel(ch);
        }
        m_ClipVolume[size_t(ch)] = std::clamp(volume, 0.f, 1.f);
        Mix_Volume(ch, MixVolume(m_ClipVolume[size_t(ch)] * g.volume));
        if (Mix_PlayChannel(ch, it->second, loops) < 0)
            Log::Warning(fmt::format("audio: cannot play '{}': {}", id, Mix_GetError()));
    }

    std::array<Group, MAX_GROUPS> m_Groups{};
    int m_NextChannel = 0;
    std::vector<float> m_ClipVolume;
    std::unordered_map<std::string, Mix_Chunk*, StringHash, std::equal_to<>> m_Clips;
    std::set<std::string, std::less<>> m_Reported;
};

} // namespace

std::unique_ptr<AudioDevice> CreateSdlAudio() {
    if (!SdlAudio::Open()) return std::make_unique<NullAudio>(false);
    return std::make_unique<SdlAudio>();
}

} // namespace edgefall::audio
