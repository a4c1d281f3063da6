#pragma once
// Sound output: clips by id played on channel groups. A group is a small integer the game picks
// (one per sound channel of the game); each group owns a few mixer channels, so a busy group
// cuts its own oldest sound and never another group's.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace edgefall::audio {

class AudioDevice {
  public:
    static constexpr int MAX_GROUPS = 16;

    virtual ~AudioDevice() = default;

    // Gives a group its number of simultaneous sounds (default 2 on first use). Call before playing.
    virtual void ConfigureGroup(int group, int channels) = 0;
    // WAV or OGG. False (and one log line) when the file cannot be read; playing the id is then silent.
    virtual bool LoadClip(std::string_view id, const std::string& path) = 0;
    virtual bool HasClip(std::string_view id) const = 0;

    // volume 0..1, multiplied by the group volume. Unknown ids log once per id and play nothing.
    virtual void PlayOneShot(int group, std::string_view id, float volume) = 0;
    // Loops until Stop(group).
    virtual void PlayLoop(int group, std::string_view id, float volume) = 0;
    virtual void Stop(int group) = 0;
    virtual void StopAll() = 0;

    // 0..1; applies to sounds already playing too.
    virtual void SetGroupVolume(int group, float volume) = 0;
    virtual float groupVolume(int group) const = 0;

    virtual bool IsPlaying(int group) const = 0;
    virtual int playingCount(int group) const = 0;
};

// Decodes and mixes like the sound device, but nothing drives the mix: it is rendered on demand,
// as fast as the caller likes (tests hear a busy minute in a fraction of a second).
class OfflineAudio : public AudioDevice {
  public:
    virtual int sampleRate() const = 0;
    // frames stereo frames, interleaved floats, the master's limiter applied.
    virtual void Render(float* stereo, std::size_t frames) = 0;
    // The master limiter's gain after the last render (1: not limiting).
    virtual float limiterGain() const = 0;
};

// Silent; one-shots end at once, loops play until stopped. (Tests construct NullAudio, which
// also records the calls.)
std::unique_ptr<AudioDevice> CreateNullAudio();
// Opens the sound device; with none (no sound card, CI) logs a warning and returns the null device.
std::unique_ptr<AudioDevice> CreateSdlAudio();
// The same decoding and mix, rendered on demand; null (with a warning) when SDL has no audio at all.
std::unique_ptr<OfflineAudio> CreateOfflineSdlAudio();

} // namespace edgefall::audio
