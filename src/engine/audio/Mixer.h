#pragma once
// The engine's own mix of the channel groups, rendered into interleaved stereo floats. The sound
// device runs it on its audio thread; an offline device renders it on demand, so a test can hear
// a busy minute in a fraction of a second.
//
// The groups are summed in float, so nothing clips inside the sum. The master first takes 6 dB of
// headroom: the swings alone (six voices at full share) overlap to several times full scale, and
// without it the limiter would hold most of a fever down. A peak limiter then keeps what is left
// of a pile-up under its ceiling. No fixed headroom alone could: twenty-nine voices at once would
// need -29 dB, and ordinary play would be barely audible.
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace edgefall::audio {

// Decoded samples, interleaved stereo at the mixer's rate. Owned by the device; the mixer only
// points at them, so the audio thread never frees memory.
struct MixClip {
    const float* samples = nullptr;
    std::size_t frames = 0;
};

class Mixer final {
  public:
    static constexpr int MAX_GROUPS = 16;
    static constexpr int DEFAULT_GROUP_VOICES = 2;
    // -1 dBFS: room for the device's own conversion to round without touching full scale.
    static constexpr float DEFAULT_CEILING = 0.891f;
    static constexpr float RELEASE_SECONDS = 0.12f;
    static constexpr float MASTER_GAIN = 0.5f;

    explicit Mixer(int sampleRate);

    // A group's number of simultaneous sounds; only the first call for a group counts (later
    // ones with another count return false).
    bool ConfigureGroup(int group, int voices);
    int groupVoices(int group) const;

    // A full group cuts its own oldest sound, never another group's.
    void Play(int group, const MixClip* clip, float volume, bool loop);
    void Stop(int group);
    void StopAll();
    // Stops every voice playing clip (before the device frees or replaces it).
    void StopClip(const MixClip* clip);

    void SetGroupVolume(int group, float volume);
    float groupVolume(int group) const;
    int playingCount(int group) const;

    // Writes frames stereo frames (2 × frames floats); every sample stays within the ceiling.
    void Render(float* out, std::size_t frames);

    // The limiter's present gain (1 when idle); for tests and the debug panel.
    float limiterGain() const;
    float ceiling() const { return m_Ceiling; }

    static bool ValidGroup(int group) { return group >= 0 && group < MAX_GROUPS; }

  private:
    struct Voice {
        const MixClip* clip = nullptr;
        std::size_t position = 0;
        float volume = 1.f;
        bool loop = false;
        std::uint64_t started = 0; // order of starting, to find the oldest
    };
    struct Group {
        int first = 0;
        int count = 0;
        float volume = 1.f;
    };

    void ConfigureLocked(int group, int voices);

    mutable std::mutex m_Mutex;
    std::array<Group, MAX_GROUPS> m_Groups{};
    std::vector<Voice> m_Voices; // grows only when a group is configured
    std::uint64_t m_Started = 0;
    float m_Ceiling = DEFAULT_CEILING;
    float m_Release;
    float m_Gain = 1.f;
};

} // namespace edgefall::audio
