#include "engine/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace edgefall::audio {
namespace {

// A one-second 16-bit mono tone.
void WriteWav(const std::filesystem::path& path) {
    constexpr std::uint32_t RATE = 22050;
    std::vector<std::int16_t> samples(RATE);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(8000.0 * std::sin(double(i) * 440.0 * 6.283185307 / RATE));
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(RATE);
    u32(RATE * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Dir = std::filesystem::path(::testing::TempDir()) /
                (std::string("edgefall_audio_") + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Dir);
        m_Wav = (m_Dir / "tone.wav").string();
        WriteWav(m_Wav);
        std::ofstream(m_Dir / "junk.wav") << "not audio";
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    std::filesystem::path m_Dir;
    std::string m_Wav;
};

TEST_F(AudioTest, NullDeviceRecordsWhatWouldHavePlayed) {
    NullAudio audio;
    Log::Capture log;
    EXPECT_TRUE(audio.LoadClip("coin_collect", m_Wav));
    EXPECT_FALSE(audio.LoadClip("missing", (m_Dir / "nope.ogg").string()));
    audio.PlayOneShot(2, "coin_collect", 0.5f);
    audio.PlayLoop(0, "coin_collect", 1.f);
    EXPECT_FALSE(audio.IsPlaying(2)); // a one-shot has no length here
    EXPECT_TRUE(audio.IsPlaying(0));
    audio.SetGroupVolume(0, 2.f);
    EXPECT_FLOAT_EQ(audio.groupVolume(0), 1.f);
    audio.Stop(0);
    EXPECT_FALSE(audio.IsPlaying(0));

    ASSERT_EQ(audio.calls().size(), 6u);
    EXPECT_EQ(audio.calls()[2].kind, NullAudio::CallKind::OneShot);
    EXPECT_EQ(audio.calls()[2].group, 2);
    EXPECT_EQ(audio.calls()[2].id, "coin_collect");
    EXPECT_FLOAT_EQ(audio.calls()[2].volume, 0.5f);
    EXPECT_EQ(audio.calls()[5].kind, NullAudio::CallKind::Stop);
    EXPECT_EQ(log.Count(Log::Level::Error), 1u); // the missing file
}

// Both devices: unknown ids and bad groups log once and play nothing.
TEST_F(AudioTest, UnknownClipsLogOncePerIdOnEveryDevice) {
    std::unique_ptr<AudioDevice> devices[] = {std::make_unique<NullAudio>(), CreateSdlAudio()};
    for (auto& audio : devices) {
        Log::Capture log;
        for (int i = 0; i < 3; ++i) {
            audio->PlayOneShot(1, "nope", 1.f);
            audio->PlayLoop(1, "nope", 1.f);
            audio->PlayOneShot(1, "other", 1.f);
        }
        EXPECT_EQ(log.Count(Log::Level::Error), 2u);
        EXPECT_FALSE(audio->IsPlaying(1));
        audio->PlayOneShot(99, "nope", 1.f);
        audio->PlayOneShot(-1, "nope", 1.f);
        EXPECT_EQ(audio->playingCount(99), 0);
        EXPECT_EQ(audio->groupVolume(-1), 0.f);
    }
}

TEST_F(AudioTest, SdlDeviceGroupsCutTheirOwnOldestSound) {
    auto audio = CreateSdlAudio();
    ASSERT_EQ(dynamic_cast<NullAudio*>(audio.get()), nullptr) << "the dummy driver should open";
    Log::Capture log;
    EXPECT_TRUE(audio->LoadClip("bgm", m_Wav));
    EXPECT_TRUE(audio->LoadClip("hit", m_Wav));
    EXPECT_FALSE(audio->LoadClip("junk", (m_Dir / "junk.wav").string()));
    EXPECT_FALSE(audio->HasClip("junk"));
    EXPECT_EQ(log.Count(Log::Level::Error), 1u);

    audio->ConfigureGroup(0, 1);
    audio->ConfigureGroup(3, 2);
    audio->PlayLoop(0, "bgm", 1.f);
    for (int i = 0; i < 5; ++i)
        audio->PlayLoop(3, "hit", 1.f);
    EXPECT_EQ(audio->playingCount(0), 1); // the effects did not steal the music's channel
    EXPECT_EQ(audio->playingCount(3), 2);

    audio->SetGroupVolume(3, 0.25f);
    EXPECT_FLOAT_EQ(audio->groupVolume(3), 0.25f);
    audio->Stop(3);
    EXPECT_FALSE(audio->IsPlaying(3));
    EXPECT_TRUE(audio->IsPlaying(0));
    // A group never configured gets channels on first use.
    audio->PlayLoop(5, "hit", 1.f);
    EXPECT_TRUE(audio->IsPlaying(5));
    audio->StopAll();
    EXPECT_FALSE(audio->IsPlaying(0));
    EXPECT_FALSE(audio->IsPlaying(5));
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnv {
  public:
    void Set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        m_Saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it)
            if (it->second)
                setenv(it->first, it->second->c_str(), 1);
            else
                unsetenv(it->first);
    }

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_Saved;
};

// Eight loud groups at once through the real device thread, recorded by SDL's disk driver: the
// output is our float mix, held under the limiter's ceiling instead of running into full scale.
TEST_F(AudioTest, SdlDeviceOutputStaysUnderTheCeilingOnTheDiskDriver) {
    const std::filesystem::path raw = m_Dir / "out.raw";
    std::vector<float> samples;
    std::uintmax_t skipped = 0;
    {
        ScopedEnv env;
        env.Set("SDL_AUDIODRIVER", "disk");
        env.Set("SDL_DISKAUDIOFILE", raw.string());
        env.Set("SDL_DISKAUDIODELAY", "0"); // as fast as the thread can mix, not in real time
        auto audio = CreateSdlAudio();
        ASSERT_EQ(dynamic_cast<NullAudio*>(audio.get()), nullptr) << "the disk driver should open";
        ASSERT_TRUE(audio->LoadClip("tone", m_Wav));
        for (int group = 0; group < 8; ++group)
            audio->PlayLoop(group, "tone", 1.f); // 8 × 0.24 at half gain: about 0.98 before the limiter
        // The device thread writes on its own, and on a busy machine it may write a second of
        // silence before the loops are in: only what it writes after them is looked at.
        constexpr std::uintmax_t WANTED = 44100u * 2u * sizeof(float);
        std::error_code ec;
        skipped = std::filesystem::file_size(raw, ec);
        if (ec) skipped = 0;
        skipped -= skipped % sizeof(float);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::filesystem::file_size(raw, ec) < skipped + WANTED &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        audio.reset(); // closes the file
    }
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), skipped + 44100u * 2u * sizeof(float));
    samples.resize((bytes.size() - skipped) / sizeof(float));
    std::memcpy(samples.data(), bytes.data() + skipped, samples.size() * sizeof(float));
    float peak = 0.f;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, Mixer::DEFAULT_CEILING + 1e-4f);
    EXPECT_GT(peak, 0.8f); // the tones were mixed, and the limiter only took the top off
}

TEST_F(AudioTest, WithoutADeviceTheSdlFactoryFallsBackToSilence) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    Log::Capture log;
    auto audio = CreateSdlAudio();
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(audio);
    EXPECT_NE(dynamic_cast<NullAudio*>(audio.get()), nullptr);
    EXPECT_EQ(log.Count(Log::Level::Warning), 1u);
    EXPECT_TRUE(audio->LoadClip("hit", m_Wav));
    audio->PlayOneShot(0, "hit", 1.f); // silently
}

} // namespace
} // namespace edgefall::audio
