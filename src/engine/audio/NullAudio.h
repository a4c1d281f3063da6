#pragma once
// The headless sound device: nothing is heard, every call is recorded so tests can check what
// would have played. Clips must still exist on disk, so missing files are reported headless too.
#include "engine/audio/AudioDevice.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace edgefall::audio {

class NullAudio final : public AudioDevice {
  public:
    enum class CallKind { LoadClip, OneShot, Loop, Stop, StopAll, SetVolume };
    struct Call {
        CallKind kind;
        int group = -1;
        std::string id;
        float volume = 0.f;
    };

    // recordCalls: tests keep the call list; headless runs leave it off so it cannot grow for hours.
    explicit NullAudio(bool recordCalls = true) : m_Record(recordCalls) {}

    void ConfigureGroup(int group, int channels) override;
    bool LoadClip(std::string_view id, const std::string& path) override;
    bool HasClip(std::string_view id) const override;
    void PlayOneShot(int group, std::string_view id, float volume) override;
    void PlayLoop(int group, std::string_view id, float volume) override;
    void Stop(int group) override;
    void StopAll() override;
    void SetGroupVolume(int group, float volume) override;
    float groupVolume(int group) const override;
    bool IsPlaying(int group) const override;
    int playingCount(int group) const override;

    const std::vector<Call>& calls() const { return m_Calls; }
    void ClearCalls() { m_Calls.clear(); }

  private:
    bool Known(std::string_view id);
    void Record(CallKind kind, int group, std::string_view id, float volume);

    bool m_Record;
    std::vector<Call> m_Calls;
    std::set<std::string, std::less<>> m_Clips;
    std::set<std::string, std::less<>> m_Reported;
    std::array<float, MAX_GROUPS> m_Volumes = [] {
        std::array<float, MAX_GROUPS> v{};
        v.fill(1.f);
        return v;
    }();
    std::array<int, MAX_GROUPS> m_Loops{};
    std::array<int, MAX_GROUPS> m_Channels{};
};

} // namespace edgefall::audio
