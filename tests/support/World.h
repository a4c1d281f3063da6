#pragma once
// Test fixture: a headless engine with an empty active scene "Test", a fresh data folder and a
// seeded generator. Step frames with a fixed 1/60 s; never sleeps, never reads the clock.
//
//     TEST_F(WorldTest, EnemyDiesAfterTwoSeconds) {
//         auto* enemy = world.Add<Enemy>("Enemy");
//         world.StepSeconds(2.f);
//         EXPECT_FALSE(handle);
//     }
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace edgefall::testing {

class World {
  public:
    static constexpr float STEP = 1.f / 60.f;

    explicit World(gfx::Renderer* renderer = nullptr, uint64_t seed = 1) {
        static std::atomic<int> counter{0};
        m_DataDir = (std::filesystem::temp_directory_path() /
                     ("edgefall-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                        .string();
        std::filesystem::remove_all(m_DataDir);
        Application::SetPersistentDataPath(m_DataDir);
        PlayerPrefs::Unload();
        Application::ResetQuit();
        Random::Seed(seed);
        m_Engine = std::make_unique<Engine>(renderer);
        SceneManager::Register("Test", [](Scene&) {});
        SceneManager::LoadScene("Test");
    }
    ~World() {
        m_Engine.reset();
        PlayerPrefs::Unload();
        std::error_code ec;
        std::filesystem::remove_all(m_DataDir, ec);
    }

    Engine& engine() { return *m_Engine; }
    Scene& scene() { return *SceneManager::activeScene(); }
    const std::string& dataDir() const { return m_DataDir; }

    void Step(int frames = 1, float dt = STEP) {
        for (int i = 0; i < frames; ++i)
            m_Engine->Step(dt);
    }
    // Enough fixed steps to cover the seconds (rounded to the nearest frame count).
    void StepSeconds(float seconds, float dt = STEP) { Step(int(std::lround(seconds / dt)), dt); }
    // Loads a registered scene through the frame's end-of-frame switch.
    void Load(const std::string& name) {
        SceneManager::LoadScene(name);
        Step();
    }

    GameObject* Create(std::string name = "Object", Transform* parent = nullptr) {
        return GameObject::Create(std::move(name), parent);
    }
    // A new object holding one component of kind T.
    template <class T, class... Args> T* Add(std::string name = "Object", Args&&... args) {
        return Create(std::move(name))->template AddComponent<T>(std::forward<Args>(args)...);
    }

  private:
    std::string m_DataDir;
    std::unique_ptr<Engine> m_Engine;
};

class WorldTest : public ::testing::Test {
  protected:
    World world;
};

} // namespace edgefall::testing
