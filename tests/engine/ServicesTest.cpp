/*
 * Covers the services around a game: content files, system language, opening addresses, the data
 * folder and the log file. Much of what is tested is static state shared by the whole process, so
 * tests set what they need and put settings back before they end. Files are written to temporary
 * folders and read back from disk, and the opener for web addresses is replaced by a recorder.
 */
#include "support/World.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace edgefall {
namespace {

using testing::WorldTest;

class ResourcesTest : public WorldTest {
  protected:
    // Builds a small content folder inside the world's data folder, with one file in a subfolder
    // and one at the top, then points Resources at it.
    void SetUp() override {
        root = world.dataDir() + "/content";
        std::filesystem::create_directories(root + "/Localization");
        std::ofstream(root + "/Localization/localization_en.json") << "{\"A\":\"b\"}";
        std::ofstream(root + "/notes.txt") << "plain";
        Resources::SetContentRoot(root);
    }
    // The content root outlives the fixture and must not keep pointing at this test's folder.
    void TearDown() override { Resources::SetContentRoot(""); }
    std::string root;
};

TEST_F(ResourcesTest, LoadsByPathWithTheExtensionAdded) {
    EXPECT_EQ(Resources::LoadText("Localization/localization_en"), "{\"A\":\"b\"}");
    // The same file is found by its bare name and by its full name.
    EXPECT_EQ(Resources::LoadText("notes"), "plain");
    EXPECT_EQ(Resources::LoadText("notes.txt"), "plain");
    EXPECT_EQ(Resources::LoadText("Localization/localization_xx"), std::nullopt);
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheContentFolder) {
    // Steps up at the front, steps up from a subfolder, an absolute path, a trailing step up and
    // an empty path. Even "a/..", which would end at the content folder itself, is refused.
    for (const char* bad : {"../secret", "Localization/../../etc/passwd", "/etc/passwd", "a/..", ""}) {
        Log::Capture log;
        EXPECT_EQ(Resources::LoadText(bad), std::nullopt) << bad;
        EXPECT_TRUE(log.Contains(Log::Level::Error, "refused")) << bad;
    }
    EXPECT_EQ(Resources::LoadText("..notes"), std::nullopt)
        << "a name starting with dots is allowed, just missing";
}

TEST(ApplicationTest, SystemLanguageFollowsTheLocaleVariables) {
    struct Case {
        const char *all, *messages, *lang;
        SystemLanguage expected;
    };
    // The columns are LC_ALL, LC_MESSAGES and LANG, and the first one that is set wins: in the
    // fourth row en_GB beats two Korean values. An unlisted language gives Other, while nothing
    // set, or "C", gives English.
    const Case cases[] = {
        {nullptr, nullptr, "ko_KR.UTF-8", SystemLanguage::Korean},
        {nullptr, nullptr, "en_US.UTF-8", SystemLanguage::English},
        {nullptr, "ko_KR.UTF-8", "en_US.UTF-8", SystemLanguage::Korean},
        {"en_GB.UTF-8", "ko_KR.UTF-8", "ko_KR.UTF-8", SystemLanguage::English},
        {nullptr, nullptr, "fr_FR.UTF-8", SystemLanguage::Other},
        {nullptr, nullptr, nullptr, SystemLanguage::English},
        {nullptr, nullptr, "C", SystemLanguage::English},
    };
    // A null entry removes the variable, so values left by the previous row or by the machine
    // cannot leak into this one.
    auto set = [](const char* name, const char* v) { v ? setenv(name, v, 1) : unsetenv(name); };
    for (const Case& c : cases) {
        set("LC_ALL", c.all);
        set("LC_MESSAGES", c.messages);
        set("LANG", c.lang);
        Application::ResetSystemLanguage();
        EXPECT_EQ(Application::systemLanguage(), c.expected) << (c.lang ? c.lang : "unset");
    }
    // An explicit choice beats the environment, which at this point still says "C".
    Application::SetSystemLanguage(SystemLanguage::Korean);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Korean);
    Application::ResetSystemLanguage();
}

TEST(ApplicationTest, OpenUrlPassesOnlyWebAddressesAsOneArgument) {
    std::vector<std::string> opened;
    // Stands in for the system's opener, so nothing is launched. It refers to the local list and
    // must be removed before that list goes away.
    Application::SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    // Shell characters must arrive unchanged, as part of one argument.
    EXPECT_TRUE(Application::OpenURL("https://example.com/terms?a=1&b=$(reboot)"));
    Log::Capture log;
    // Another scheme, something that looks like an option, and a web address with a line break:
    // each is refused with one error and never reaches the opener.
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenURL("-h"));
    EXPECT_FALSE(Application::OpenURL(std::string("https://x\n--help")));
    EXPECT_EQ(log.Count(Log::Level::Error), 3u);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/terms?a=1&b=$(reboot)"}));
    Application::SetUrlOpener(nullptr);
}

TEST(ApplicationTest, DataFolderIsCreatedOnDemand) {
    const std::string dir = (std::filesystem::temp_directory_path() / "edgefall-app-test/nested").string();
    // Removes both folder levels, so the path has to be created with its parent.
    std::filesystem::remove_all(std::filesystem::path(dir).parent_path());
    Application::SetPersistentDataPath(dir);
    EXPECT_EQ(Application::persistentDataPath(), dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::filesystem::remove_all(std::filesystem::path(dir).parent_path());
}

// Debug chatter must not fill the player's log file; a debug run and the tests still see it.
TEST_F(WorldTest, DebugLinesReachTheLogFileOnlyWhenEnabled) {
    const std::string path = world.dataDir() + "/debug.log";
    // The capture sees debug lines whether or not they go to the file, which the last check relies
    // on.
    Log::Capture capture;
    Log::SetConsoleEnabled(false);
    Log::SetFile(path);
    Log::Debug("quiet line");
    Log::SetDebugEnabled(true);
    Log::Debug("loud line");
    Log::SetDebugEnabled(false);
    // Debug lines may still sit in a buffer; a warning is written through to disk and takes them
    // along.
    Log::Warning("flush");
    Log::SetFile("");
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("quiet line"), std::string::npos);
    EXPECT_NE(text.find("loud line"), std::string::npos);
    EXPECT_TRUE(capture.Contains(Log::Level::Debug, "quiet line"));
}

// A killed game never reaches the logger's own flush: an info line (a save, a stop) must be on
// disk as soon as it is written, not when a buffer fills.
TEST_F(WorldTest, InfoLinesAndAboveAreOnDiskAtOnce) {
    const std::string path = world.dataDir() + "/flush.log";
    Log::SetConsoleEnabled(false);
    Log::SetFile(path);
    // Opens the file anew on each call, so it sees what has reached the file and not what the
    // logger still holds.
    const auto onDisk = [&path] {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    Log::Info("saved line");
    // Read before the next line is logged and while the logger still has the file, so neither a
    // later write nor closing can hide a late flush.
    const std::string afterInfo = onDisk();
    Log::Warning("warned line");
    const std::string afterWarning = onDisk();
    Log::SetFile("");
    Log::SetConsoleEnabled(true);
    EXPECT_NE(afterInfo.find("saved line"), std::string::npos);
    EXPECT_NE(afterWarning.find("warned line"), std::string::npos);
}

} // namespace
} // namespace edgefall
