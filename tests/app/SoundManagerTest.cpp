#include "app/SoundManager.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/NullAudio.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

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
