/*
 * Sums playing clips into stereo floats and limits the result. The voices share one vector, and a
 * group holds a range of it by first index and count, set once and then kept. Play, Stop and the
 * volume setters change voices and groups while Render reads and advances them, so one mutex
 * guards both. A voice is free when its clip is null; Render frees a one-shot itself at its end.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace edgefall::audio {

// The share of the remaining gap that the gain closes per frame. At 44100 Hz, 0.12 s is 5292
// frames, giving about 0.00019, so some 37% of the gap is left after that time. The max keeps a
// rate of zero from dividing by zero.
Mixer::Mixer(int sampleRate)
    : m_Release(1.f - std::exp(-1.f / (RELEASE_SECONDS * float(std::max(1, sampleRate))))) {}

bool Mixer::ConfigureGroup(int group, int voices) {
    if (!ValidGroup(group)) return false;
    std::lock_guard lock(m_Mutex);
    const Group& g = m_Groups[size_t(group)];
    if (g.count > 0) return g.count == std::max(1, voices);
    ConfigureLocked(group, voices);
    return true;
}

// The caller already holds m_Mutex. Growing the vector may move the voices, so groups keep
// indices, and a Voice pointer must not be held across this call.
void Mixer::ConfigureLocked(int group, int voices) {
    Group& g = m_Groups[size_t(group)];
    g.first = int(m_Voices.size());
    g.count = std::max(1, voices);
    m_Voices.resize(m_Voices.size() + size_t(g.count));
}

int Mixer::groupVoices(int group) const {
    if (!ValidGroup(group)) return 0;
    std::lock_guard lock(m_Mutex);
    return m_Groups[size_t(group)].count;
}

void Mixer::Play(int group, const MixClip* clip, float volume, bool loop) {
    if (!ValidGroup(group) || !clip || clip->frames == 0) return;
    std::lock_guard lock(m_Mutex);
    if (m_Groups[size_t(group)].count == 0) ConfigureLocked(group, DEFAULT_GROUP_VOICES);
    const Group& g = m_Groups[size_t(group)];
    Voice* chosen = nullptr;
    // The first free voice wins; with none free, the one with the smallest start number is cut.
    for (int i = g.first; i < g.first + g.count; ++i) {
        Voice& v = m_Voices[size_t(i)];
        if (!v.clip) {
            chosen = &v;
            break;
        }
        if (!chosen || v.started < chosen->started) chosen = &v;
    }
    chosen->clip = clip;
    chosen->position = 0;
    chosen->volume = std::clamp(volume, 0.f, 1.f);
    chosen->loop = loop;
    chosen->started = ++m_Started;
}

void Mixer::Stop(int group) {
    if (!ValidGroup(group)) return;
    std::lock_guard lock(m_Mutex);
    const Group& g = m_Groups[size_t(group)];
    for (int i = g.first; i < g.first + g.count; ++i)
        m_Voices[size_t(i)].clip = nullptr;
}

void Mixer::StopAll() {
    std::lock_guard lock(m_Mutex);
    for (Voice& v : m_Voices)
        v.clip = nullptr;
}

void Mixer::StopClip(const MixClip* clip) {
    std::lock_guard lock(m_Mutex);
    for (Voice& v : m_Voices)
        if (v.clip == clip) v.clip = nullptr;
}

void Mixer::SetGroupVolume(int group, float volume) {
    if (!ValidGroup(group)) return;
    std::lock_guard lock(m_Mutex);
    m_Groups[size_t(group)].volume = std::clamp(volume, 0.f, 1.f);
}

float Mixer::groupVolume(int group) const {
    if (!ValidGroup(group)) return 0.f;
    std::lock_guard lock(m_Mutex);
    return m_Groups[size_t(group)].volume;
}

int Mixer::playingCount(int group) const {
    if (!ValidGroup(group)) return 0;
    std::lock_guard lock(m_Mutex);
    const Group& g = m_Groups[size_t(group)];
    int n = 0;
    for (int i = g.first; i < g.first + g.count; ++i)
        n += m_Voices[size_t(i)].clip ? 1 : 0;
    return n;
}

float Mixer::limiterGain() const {
    std::lock_guard lock(m_Mutex);
    return m_Gain;
}

void Mixer::Render(float* out, std::size_t frames) {
    std::fill(out, out + 2 * frames, 0.f);
    std::lock_guard lock(m_Mutex);
    for (const Group& g : m_Groups) {
        for (int i = g.first; i < g.first + g.count; ++i) {
            Voice& v = m_Voices[size_t(i)];
            if (!v.clip) continue;
            const float gain = v.volume * g.volume * MASTER_GAIN;
            std::size_t done = 0;
            while (done < frames && v.clip) {
                // A 100-frame loop at position 90, asked for 256 frames, adds 10, 100, 100 and 46.
                // Play refuses clips of zero frames, since a looping one would never advance here.
                const std::size_t n = std::min(frames - done, v.clip->frames - v.position);
                const float* src = v.clip->samples + 2 * v.position;
                float* dst = out + 2 * done;
                // A silent voice still moves on, so a volume raised later finds the sound where it
                // would have been.
                if (gain > 0.f)
                    for (std::size_t k = 0; k < 2 * n; ++k)
                        dst[k] += src[k] * gain;
                done += n;
                v.position += n;
                if (v.position >= v.clip->frames) {
                    v.position = 0;
                    if (!v.loop) v.clip = nullptr;
                }
            }
        }
    }
    // Instant attack, so no sample ever passes the ceiling; a smooth release, so the level comes
    // back without pumping on every hit.
    for (std::size_t f = 0; f < frames; ++f) {
        float* s = out + 2 * f;
        const float peak = std::max(std::fabs(s[0]), std::fabs(s[1]));
        // One gain serves both sides, which keeps the stereo balance. A peak of 1.782 against a
        // ceiling of 0.891 gives 0.5.
        const float target = peak > m_Ceiling ? m_Ceiling / peak : 1.f;
        if (target < m_Gain)
            m_Gain = target;
        else
            m_Gain += (target - m_Gain) * m_Release;
        s[0] *= m_Gain;
        s[1] *= m_Gain;
    }
}

} // namespace edgefall::audio
