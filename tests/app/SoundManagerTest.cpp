#include "app/SoundManager.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudio.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace edgefall {
namespace {

using audio::NullAudio;
using testing::World;

// A silent mono 8 kHz 8-bit PCM file of the given length.
void WriteWav(const std::string& path, float seconds) {
    const uint32_t rate = 8000;
    const uint32_t samples = uint32_t(seconds * float(rate));
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate); // byte rate
    u16(1);
    u16(8);
    out.write("data", 4);
    u32(samples);
    for (uint32_t i = 0; i < samples; ++i)
        out.put(char(128));
}

class SoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Dir = std::filesystem::path(world.dataDir()) / "sound";
        std::filesystem::create_directories(m_Dir);
        for (const char* id : {"hit_1", "hit_2", "hit_3", "disappear", "ui_click", "unlock", "sword_swing_1",
                               "normal_stage", "boss_stage"})
            WriteWav((m_Dir / (std::string(id) + ".wav")).string(), 0.5f);
        sound = world.Add<SoundManager>("SoundManager");
        sound->m_Device = &device; // before Awake's channel set-up would be ideal; set up again below
        sound->Awake();
        sound->LoadClips(m_Dir.string());
        device.ClearCalls();
    }

    int OneShots(std::string_view id = {}) const {
        int n = 0;
        for (const auto& c : device.calls())
            if (c.kind == NullAudio::CallKind::OneShot && (id.empty() || c.id == id)) ++n;
        return n;
    }
    int Loops() const {
        int n = 0;
        for (const auto& c : device.calls())
            n += c.kind == NullAudio::CallKind::Loop ? 1 : 0;
        return n;
    }

    NullAudio device; // outlives the scene, whose sound manager stops the music
    World world;
    SoundManager* sound = nullptr;
    std::filesystem::path m_Dir;
};

TEST(WavLength, ReadsTheDataChunkOverTheByteRate) {
    const auto path = (std::filesystem::temp_directory_path() / "edgefall-wav-length.wav").string();
    WriteWav(path, 0.25f);
    EXPECT_NEAR(WavLengthSeconds(path), 0.25f, 1e-4f);
    EXPECT_EQ(WavLengthSeconds(path + ".missing"), 0.f);
    std::filesystem::remove(path);
}

TEST_F(SoundManagerTest, SharedBudgetDropsTheSixthAndComesBackAfterTheClips) {
    // Two ids, three copies each: no id reaches its own limit of 5.
    for (int i = 0; i < 3; ++i) {
        sound->PlayImpact("hit_1", 5, false);
        sound->PlayImpact("hit_2", 5, false);
    }
    EXPECT_EQ(OneShots(), 5);
    EXPECT_EQ(sound->throttle().playableSoundCount(), 0);
    world.StepSeconds(0.6f);
    EXPECT_EQ(sound->throttle().playableSoundCount(), 5);
    EXPECT_EQ(sound->throttle().playCount("hit_1"), 0);
    sound->PlayImpact("hit_1", 5, false);
    EXPECT_EQ(OneShots(), 6);
}

// Time played unseen at full speed (the time away at start) is not heard either: its hits would
// all sound at once. The budget is left as it was.
TEST_F(SoundManagerTest, UnseenFramesMakeNoSoundAndTheFirstSeenOneDoes) {
    world.engine().SetUnseen(true);
    for (int i = 0; i < 3; ++i)
        sound->PlayImpact("hit_1", 5, false);
    sound->PlayPlayerEffect("sword_swing_1", 5, true);
    EXPECT_EQ(OneShots(), 0);
    EXPECT_EQ(sound->throttle().playableSoundCount(), 5);
    world.engine().SetUnseen(false);
    sound->PlayImpact("hit_1", 5, false);
    EXPECT_EQ(OneShots("hit_1"), 1);
}

TEST_F(SoundManagerTest, PerIdLimitsCapCopies) {
    struct Case {
        const char* id;
        int limit;
        int requests;
        int expected;
    };
    for (Case c : {Case{"hit_3", 5, 6, 5}, Case{"disappear", 3, 4, 3}, Case{"hit_2", 0, 2, 0}}) {
        device.ClearCalls();
        for (int i = 0; i < c.requests; ++i) {
            if (std::string_view(c.id) == "disappear")
                sound->PlayEnemyEffect(c.id, c.limit);
            else
                sound->PlayImpact(c.id, c.limit, false);
        }
        EXPECT_EQ(OneShots(c.id), c.expected) << c.id;
        world.StepSeconds(0.6f);
    }
}

TEST_F(SoundManagerTest, BypassPlaysWithoutBudgetAndKeysAreLowerCased) {
    for (int i = 0; i < 5; ++i)
        sound->PlayMinionImpact("HIT_1", -1, true); // the flag is ignored here
    EXPECT_EQ(sound->throttle().playableSoundCount(), 0);
    EXPECT_EQ(OneShots("hit_1"), 5);
    sound->PlayUIEffect("Ui_Click", -1);
    sound->PlayPlayerEffect("sword_swing_1", 5, true);
    sound->PlayEnemyImpact("hit_2", -1, true);
    EXPECT_EQ(OneShots("ui_click"), 1);
    EXPECT_EQ(OneShots("sword_swing_1"), 1);
    EXPECT_EQ(OneShots("hit_2"), 0); // throttled, and the budget is spent
}

TEST_F(SoundManagerTest, UnknownEffectWarnsAndKeepsTheBudget) {
    Log::Capture capture;
    sound->PlayImpact("hit_9", 5, false);
    EXPECT_TRUE(capture.Contains(Log::Level::Warning, "키 hit_9에 해당하는 효과음 없음"));
    EXPECT_EQ(sound->throttle().playableSoundCount(), 5);
    EXPECT_EQ(OneShots(), 0);
}

TEST_F(SoundManagerTest, MusicStartsOnceAndAnUnknownIdKeepsIt) {
    sound->PlayBGM("normal_stage");
    sound->PlayBGM("normal_stage");
    EXPECT_EQ(Loops(), 1);
    Log::Capture capture;
    sound->PlayBGM("no_such_music");
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "키 no_such_music에 해당하는 효과음 없음"));
    EXPECT_EQ(sound->currPlayingBGM(), "normal_stage");
    sound->StopBGM();
    sound->PlayBGM("normal_stage"); // the id now playing is kept after a stop
    EXPECT_EQ(Loops(), 1);
    sound->PlayBGM("boss_stage");
    EXPECT_EQ(Loops(), 2);
}

TEST_F(SoundManagerTest, SettingsMuteEffectsAndKeepMusicShare) {
    PlayerPrefs::SetInt("SFX_ON", 0);
    sound->ApplySoundSetting(); // "BGM_ON" absent: on
    EXPECT_FLOAT_EQ(device.groupVolume(SoundManager::BGM), 0.25f);
    for (int ch = SoundManager::PLAYER; ch < SoundManager::CHANNEL_COUNT; ++ch)
        EXPECT_FLOAT_EQ(device.groupVolume(ch), 0.f) << ch;
    PlayerPrefs::SetInt("SFX_ON", 1);
    PlayerPrefs::SetInt("BGM_ON", 2); // anything but 1 is off
    sound->ApplySoundSetting();
    EXPECT_FLOAT_EQ(device.groupVolume(SoundManager::BGM), 0.f);
    EXPECT_FLOAT_EQ(device.groupVolume(SoundManager::PLAYER_IMPACTED), 0.3f);
    EXPECT_FLOAT_EQ(device.groupVolume(SoundManager::MINION_IMPACTED), 0.65f);
    EXPECT_FLOAT_EQ(device.groupVolume(SoundManager::ENEMY), 0.4f);
    EXPECT_FLOAT_EQ(device.groupVolume(SoundManager::ENEMY_IMPACTED), 0.8f);
    EXPECT_FLOAT_EQ(device.groupVolume(SoundManager::ETC_SFX), 1.f);
}

// Nobody else applies the shares or the stored switches: the manager must have them in force as
// soon as it has its device, whichever of the two comes first.
TEST_F(SoundManagerTest, SharesAndStoredSwitchesAreInForceFromTheStart) {
    struct Case {
        int bgmOn; // -1: never stored
        int sfxOn;
        float music;
        float effects; // on: each effect channel at its share
    };
    const std::array<float, SoundManager::CHANNEL_COUNT> shares = {0.25f, 1.f, 0.3f, 0.65f, 0.4f, 0.8f, 1.f};
    for (const Case c : {Case{-1, -1, 0.25f, 1.f}, Case{1, 0, 0.25f, 0.f}, Case{2, 1, 0.f, 1.f}}) {
        auto store = [](const char* key, int v) {
            if (v < 0)
                PlayerPrefs::DeleteKey(key);
            else
                PlayerPrefs::SetInt(key, v);
        };
        store("BGM_ON", c.bgmOn);
        store("SFX_ON", c.sfxOn);
        for (bool deviceFirst : {true, false}) {
            NullAudio fresh;
            SoundManager* manager = nullptr;
            if (deviceFirst) { // as the scene builds it: the device is given before Awake
                manager = world.Add<SoundManager>("Other");
                manager->m_Device = &fresh;
                manager->Awake();
            } else { // Awake ran on its own device; the real one came with the clips
                manager = world.Add<SoundManager>("Other");
                manager->m_Device = &fresh;
                manager->LoadClips(m_Dir.string());
            }
            const std::string what = "BGM_ON " + std::to_string(c.bgmOn) + ", SFX_ON " +
                                     std::to_string(c.sfxOn) +
                                     (deviceFirst ? ", device first" : ", device with the clips");
            EXPECT_FLOAT_EQ(fresh.groupVolume(SoundManager::BGM), c.music) << what;
            for (int ch = SoundManager::PLAYER; ch < SoundManager::CHANNEL_COUNT; ++ch)
                EXPECT_FLOAT_EQ(fresh.groupVolume(ch), c.effects * shares[size_t(ch)])
                    << what << ", channel " << ch;
            Destroy(manager->gameObject());
            manager->m_Device = nullptr; // the recorder goes before the object does
            world.Step();
        }
    }
}

// The mixed output of a busy fever minute, rendered through the engine's own sound device from
// the game's clips. Before the shares were applied and the master limited, every channel played
// at full volume and the sum of overlapping hits ran into full scale.
TEST(SoundMix, ABusyFeverMinuteStaysUnderFullScaleAtAModestLevel) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto device = audio::CreateOfflineSdlAudio(); // outlives the scene, whose manager stops the music
    ASSERT_TRUE(device) << "the dummy audio driver should open";
    World world;
    SoundManager* sound = world.Add<SoundManager>("SoundManager");
    sound->m_Device = device.get();
    {
        Log::Capture quiet; // every clip the game plays is in the assets; nothing may be missing
        sound->LoadClips(std::string(EDGEFALL_SOURCE_DIR) + "/assets/sound");
        ASSERT_EQ(quiet.Count(Log::Level::Error), 0u);
    }
    sound->PlayBGM("normal_stage");

    // Fever: eight swords swing whenever free at an attack tick (every 0.1 s), a swing taking
    // 0.6 s and landing a critical 0.15 s in; ten taps a second strike with the touch sword (a hit,
    // no swing); every tenth swing wears a sword out and it is fixed; enemies fall every 0.4 s and
    // each stage clear (every 3 s) brings three coins.
    constexpr int SWORDS = 8, FPS = 60, SECONDS = 60;
    const std::array<std::string, 5> swings = {"sword_swing_1", "sword_swing_2", "sword_swing_3",
                                               "sword_swing_4", "sword_swing_5"};
    const std::array<std::string, 5> fixes = {"fix_1", "fix_2", "fix_3", "fix_4", "fix_5"};
    std::array<int, SWORDS> busyUntil{}, hitAt{}, swingsLeft{};
    hitAt.fill(-1);
    for (int s = 0; s < SWORDS; ++s) {
        busyUntil[size_t(s)] = Random::Range(0, 30); // the staggered first swings
        swingsLeft[size_t(s)] = Random::Range(1, 10);
    }

    const std::size_t framesPerStep = std::size_t(device->sampleRate() / FPS);
    std::vector<float> buffer(2 * framesPerStep);
    double sumSquares = 0.0;
    float peak = 0.f;
    std::size_t samples = 0, fullScale = 0, limitedSteps = 0;
    for (int frame = 0; frame < SECONDS * FPS; ++frame) {
        for (int s = 0; s < SWORDS; ++s) {
            const size_t i = size_t(s);
            if (frame % 6 == 0 && frame >= busyUntil[i]) {
                sound->PlayPlayerEffect(swings[size_t(Random::Range(0, 4))], 5, true);
                hitAt[i] = frame + 9;
                busyUntil[i] = frame + 36;
                if (--swingsLeft[i] == 0) { // worn out: a second to refill, then the fix
                    swingsLeft[i] = 10;
                    busyUntil[i] += 60;
                }
            }
            if (hitAt[i] == frame) sound->PlayImpact("hit_3", 5, false);
            if (busyUntil[i] == frame + 1 && swingsLeft[i] == 10)
                sound->PlayPlayerEffect(fixes[size_t(Random::Range(0, 4))], -1, true);
        }
        if (frame % 6 == 3) sound->PlayImpact("hit_3", 5, false); // a tap
        if (frame % 24 == 11) sound->PlayEnemyEffect("disappear", 3);
        if (frame % 180 >= 120 && frame % 180 < 132 && frame % 6 == 0)
            sound->PlayUIEffect("coin_collect", -1);
        world.Step();

        device->Render(buffer.data(), framesPerStep);
        for (float v : buffer) {
            const float a = std::fabs(v);
            peak = std::max(peak, a);
            sumSquares += double(v) * double(v);
            fullScale += a >= 32767.f / 32768.f ? 1 : 0;
        }
        samples += buffer.size();
        limitedSteps += device->limiterGain() < 0.9f ? 1 : 0;
    }
    const double rms = std::sqrt(sumSquares / double(samples));
    const std::string figures = "peak " + std::to_string(peak) + ", rms " + std::to_string(rms) + ", " +
                                std::to_string(limitedSteps) + " of " + std::to_string(SECONDS * FPS) +
                                " steps limited";
    EXPECT_EQ(fullScale, 0u) << figures;
    EXPECT_LE(peak, audio::Mixer::DEFAULT_CEILING + 1e-4f) << figures;
    // Heard, but at the level the shares and the headroom give (about -14 dBFS here); with every
    // channel at full volume the limiter would hold the mix down most of the time and it would
    // still be louder.
    EXPECT_GT(rms, 0.1) << figures;
    EXPECT_LT(rms, 0.23) << figures;
    EXPECT_LT(limitedSteps, std::size_t(SECONDS * FPS / 3)) << figures;
}

TEST_F(SoundManagerTest, MissingClipIsSilentAndInstanceFindsTheManager) {
    EXPECT_EQ(SoundManager::Instance(), sound);
    // explosion clips were not written: the device reported them at load, playing is silent.
    sound->PlayExplosionSound();
    EXPECT_EQ(sound->throttle().playableSoundCount(), 4);
    world.Step();
    EXPECT_EQ(sound->throttle().playableSoundCount(), 5); // no length known: given back at once
}

} // namespace
} // namespace edgefall
