// A save file that cannot be read is left alone and not written over in that run; the main
// screen tells the player so when it opens, and again every minute.
#include "scenes/MainSceneController.h"
#include "scenes/Scenes.h"

#include "app/LocalizationManager.h"
#include "data/DatabaseManager.h"
#include "engine/FileSystem.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "support/FreshGame.h"
#include "support/World.h"
#include "ui/Toast.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace edgefall {
namespace {

// Loads the main scene twice against a temporary folder, first with a readable save and then with
// a file open that is made to fail, and compares the toast with the localized warning. The fixture
// creates the folder before the test saves into it, and on the way out clears injected faults and
// resets the game before deleting it.
class SaveProblemTest : public ::testing::Test {
  protected:
    SaveProblemTest() {
        testing::ResetGameState();
        scenes::RegisterGameScenes();
        // The process id keeps test processes that run side by side out of each other's folder.
        dir =
            (std::filesystem::temp_directory_path() / ("edgefall-saveproblem-" + std::to_string(::getpid())))
                .string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        DatabaseManager::Instance().SetSaveFolder(dir);
    }
    ~SaveProblemTest() override {
        FileSystem::Faults::Clear();
        testing::ResetGameState();
        std::filesystem::remove_all(dir);
    }
    std::string ToastText() {
        Toast* toast = world.scene().FindObjectOfType<Toast>(true);
        return toast && toast->m_Text ? toast->m_Text->text : std::string();
    }
    std::string dir;
    testing::World world;
};

TEST_F(SaveProblemTest, AnUnreadableSaveIsToldAtTheStartAndEveryMinute) {
    const std::string warning = LocalizationManager::Instance().Text("TOAST_SAVE_UNREADABLE");
    // ToastText gives an empty string when there is no toast, so an empty warning would match it
    // in the readable pass.
    ASSERT_FALSE(warning.empty());
    for (bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable);
        ASSERT_TRUE(DatabaseManager::Instance().Save());
        DatabaseManager::Instance().ResetForTests();
        DatabaseManager::Instance().SetSaveFolder(dir);
        // Armed after Save and cleared before the scene loads, so the fault can only hit Load.
        if (unreadable) FileSystem::Faults::FailNth(FileSystem::Faults::Op::Open, 1);
        DatabaseManager::Instance().Load();
        FileSystem::Faults::Clear();
        world.Load("1.Main");
        world.StepSeconds(1.f);
        EXPECT_EQ(ToastText() == warning, unreadable);
        // 1 + 59 seconds reach the 60 second mark.
        world.StepSeconds(59.f);
        EXPECT_EQ(ToastText() == warning, unreadable); // the reminder
    }
}

} // namespace
} // namespace edgefall
