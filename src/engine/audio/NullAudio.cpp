/*
 * Stands in for a sound device by bookkeeping alone. Load, play, stop and volume calls are
 * appended to a list when recording is on, and the ids of loaded clips are kept in a set. Each
 * group has a count of running loops, which is what playingCount reports; one-shots leave it alone
 * and so never show as playing.
 */
#include "engine/audio/NullAudio.h"

#include "engine/Log.h"

#include <algorithm>
#include <filesystem>
#include <spdlog/fmt/fmt.h>

namespace edgefall::audio {
namespace {

bool ValidGroup(int group) {
    if (group >= 0 && group < AudioDevice::MAX_GROUPS) return true;
    Log::Error(fmt::format("audio: channel group {} out of range", group));
    return false;
}

} // namespace

void NullAudio::ConfigureGroup(int group, int channels) {
    if (!ValidGroup(group)) return;
    m_Channels[size_t(group)] = std::max(1, channels);
}

bool NullAudio::LoadClip(std::string_view id, const std::string& path) {
    // Recorded before the file is checked, so a failed load is in the list too. The check asks
    // only whether a regular file exists; its contents are not read.
    Record(CallKind::LoadClip, -1, id, 0.f);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error(fmt::format("audio: cannot load clip '{}' from {}", id, path));
        return false;
    }
    m_Clips.emplace(id);
    return true;
}

void NullAudio::Record(CallKind kind, int group, std::string_view id, float volume) {
    if (m_Record) m_Calls.push_back({kind, group, std::string(id), volume});
}

bool NullAudio::HasClip(std::string_view id) const {
    return m_Clips.find(id) != m_Clips.end();
}

bool NullAudio::Known(std::string_view id) {
    if (HasClip(id)) return true;
    // emplace tells whether the id was new, so an unknown id is logged once.
    if (m_Reported.emplace(id).second) Log::Error(fmt::format("audio: no clip '{}'", id));
    return false;
}

void NullAudio::PlayOneShot(int group, std::string_view id, float volume) {
    if (!ValidGroup(group)) return;
    Record(CallKind::OneShot, group, id, volume);
    Known(id);
}

void NullAudio::PlayLoop(int group, std::string_view id, float volume) {
    if (!ValidGroup(group)) return;
    Record(CallKind::Loop, group, id, volume);
    if (!Known(id)) return;
    // A group that was never configured counts as having two channels. The count stops at the
    // capacity: a third loop on two channels leaves it at 2.
    const int capacity = m_Channels[size_t(group)] > 0 ? m_Channels[size_t(group)] : 2;
    m_Loops[size_t(group)] = std::min(m_Loops[size_t(group)] + 1, capacity);
}

void NullAudio::Stop(int group) {
    if (!ValidGroup(group)) return;
    Record(CallKind::Stop, group, {}, 0.f);
    m_Loops[size_t(group)] = 0;
}

void NullAudio::StopAll() {
    Record(CallKind::StopAll, -1, {}, 0.f);
    m_Loops.fill(0);
}

void NullAudio::SetGroupVolume(int group, float volume) {
    if (!ValidGroup(group)) return;
    // The list keeps the volume as passed; only the stored one is clamped.
    Record(CallKind::SetVolume, group, {}, volume);
    m_Volumes[size_t(group)] = std::clamp(volume, 0.f, 1.f);
}

float NullAudio::groupVolume(int group) const {
    return group >= 0 && group < MAX_GROUPS ? m_Volumes[size_t(group)] : 0.f;
}

bool NullAudio::IsPlaying(int group) const {
    return playingCount(group) > 0;
}

int NullAudio::playingCount(int group) const {
    return group >= 0 && group < MAX_GROUPS ? m_Loops[size_t(group)] : 0;
}

std::unique_ptr<AudioDevice> CreateNullAudio() {
    return std::make_unique<NullAudio>(false);
}

} // namespace edgefall::audio
