// Edgefall: command line, backend choice and the frame loop.
#include "app/AnalyticsManager.h"
#include "core/NumberNotation.h"
#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "data/GameDatabase.h"
#include "data/SaveText.h"
#include "engine/Application.h"
#include "engine/DataFolderLock.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/WindowPrefs.h"
#include "engine/audio/AudioDevice.h"
#include "engine/gfx/MessageBox.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SdlRenderer.h"
#include "scenes/Autoplayer.h"
#include "scenes/DebugController.h"
#include "scenes/RunCsv.h"
#include "scenes/RunReport.h"
#include "scenes/Scenes.h"
#include "scenes/SignInWindow.h"
#include "scenes/TimeAway.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace {

using namespace edgefall;
namespace fs = std::filesystem;

constexpr float FIXED_STEP = 1.f / 60.f;
constexpr int SCREENSHOT_DRAWN_FRAMES = 30;
// Real time a window spends on catch-up frames before it draws the bar and reads its events.
constexpr double CATCH_UP_BUDGET = 0.012;
// The splash loads the save within its first frames; a start that never gets there plays on.
constexpr int START_FRAMES = 10;

// Set by SIGINT / SIGTERM / SIGHUP (a closed terminal); the loops read it and leave as a closed
// window does, so each of them saves.
volatile std::sig_atomic_t g_StopSignal = 0;
extern "C" void OnStopSignal(int) {
    g_StopSignal = 1;
}

bool StopRequested() {
    return g_StopSignal != 0 || Application::quitRequested();
}

struct Options {
    bool headless = false;
    std::optional<double> seconds;
    std::optional<uint64_t> seed;
    std::string dataDir;
    bool report = false;
    std::string dumpSave;
    std::string exportSave;
    std::string importSave;
    std::string lang;
    std::string notation; // a Notation::Name, checked after parsing
    std::string screenshot;
    std::optional<double> at;
    double autoplay = 0.0;
    std::string buy;  // how the autoplay spends: a rule's name (scenes::ParseBuyRule), or nothing
    std::string csv;  // the per-minute record of the run
    std::string show; // a screen opened at start
    bool debug = false;
    int restoreBackup = 0;
    bool listBackups = false;
    std::string cloudUrl, cloudUser;
    bool signIn = false;
    bool noTimeAway = false;
};

// CLI11's range check calls a word "not in range"; say first whether it is a number at all.
CLI::Validator NumberIn(double lo, double hi) {
    auto check = [lo, hi](std::string& text) -> std::string {
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size() || std::isnan(v))
            return fmt::format("Value {} is not a number", text);
        if (errno == ERANGE || v < lo || v > hi)
            return fmt::format("Value {} is not in range {} to {}", text, lo, hi);
        return {};
    };
    return CLI::Validator(check, fmt::format("NUMBER in [{} - {}]", lo, hi));
}

// A seed is a whole number from 0 up; CLI11 would wrap "-1" round to the largest one.
std::string CheckSeed(std::string& text) {
    if (!text.empty() && text[0] == '-')
        return fmt::format("Value {} is negative: a seed is 0 or more", text);
    uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || end != text.data() + text.size())
        return fmt::format("Value {} is not a whole number", text);
    if (ec == std::errc::result_out_of_range)
        return fmt::format("Value {} is not in range 0 to {}", text, std::numeric_limits<uint64_t>::max());
    return {};
}

// An empty name given on purpose (an unset shell variable) must not fall back to the defaults and
// play on the player's own save.
std::string CheckNotEmpty(std::string& text) {
    return text.empty() ? std::string("an empty name is not a file or folder name") : std::string();
}

std::string CheckPngName(std::string& text) {
    const bool png = text.size() > 4 && [&] {
        std::string ext = text.substr(text.size() - 4);
        for (char& c : ext)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return ext == ".png";
    }();
    return png ? std::string() : fmt::format("{} is not a .png file name (screenshots are PNG)", text);
}

int DumpSave(const std::string& path) {
    const auto bytes = FileSystem::ReadWholeFile(path);
    if (!bytes) {
        std::cerr << "edgefall: cannot read save file " << path << "\n";
        return 1;
    }
    std::string error;
    const auto json = DatabaseManager::Instance().DumpSaveJson(*bytes, &error);
    if (!json) {
        std::cerr << "edgefall: " << path << " is not a valid save: " << error << "\n";
        return 2;
    }
    std::cout << *json << "\n";
    return 0;
}

std::optional<std::string> PrepareDataFolder(const std::string& wanted);

// Read-only: works beside a running copy.
int ListBackups(const Options& o) {
    const std::optional<std::string> folder = PrepareDataFolder(o.dataDir);
    if (!folder) return 1;
    DatabaseManager::Instance().SetSaveFolder(*folder);
    const auto list = DatabaseManager::Instance().ListBackups();
    if (list.empty()) std::cout << "no save in " << *folder << "\n";
    for (const auto& b : list) {
        if (!b.error.empty())
            std::cout << fmt::format("{:<20} {:<16} unusable: {}\n", b.name, b.savedAt, b.error);
        else
            std::cout << fmt::format("{:<20} {:<16} level {} stage {}-{}\n", b.name, b.savedAt, b.level,
                                     b.majorStageIdx + 1, b.minorStageIdx + 1);
    }
    return 0;
}

// Rewrites data.bin: never while a copy plays on the folder, which would save over it again.
int RestoreBackup(const Options& o) {
    const std::optional<std::string> folder = PrepareDataFolder(o.dataDir);
    if (!folder) return 1;
    DataFolderLock lock(*folder);
    if (lock.status() == DataFolderLock::Status::InUse) {
        std::cerr << "edgefall: the data folder " << *folder
                  << " is in use by another copy of Edgefall; close it before restoring a backup\n";
        return 1;
    }
    DatabaseManager::Instance().SetSaveFolder(*folder);
    std::string error;
    if (!DatabaseManager::Instance().RestoreBackup(o.restoreBackup, &error)) {
        std::cerr << "edgefall: backup " << o.restoreBackup << " not restored: " << error << "\n";
        return 1;
    }
    std::cout << "restored data.bin.hourly-" << o.restoreBackup << " as data.bin; the previous data.bin is "
              << "data.bin.bak\n";
    return 0;
}

// The save as one line of text (FILE, or "-" for stdout). Reads only: works beside a running copy.
int ExportSave(const Options& o) {
    const std::optional<std::string> folder = PrepareDataFolder(o.dataDir);
    if (!folder) return 1;
    DatabaseManager::Instance().SetSaveFolder(*folder);
    const std::string path = DatabaseManager::Instance().SaveFilePath();
    const auto bytes = FileSystem::ReadWholeFile(path);
    if (!bytes) {
        std::cerr << "edgefall: no save to export: cannot read " << path << "\n";
        return 1;
    }
    std::string error;
    if (!GameDatabase::IsValidState(*bytes, &error)) {
        std::cerr << "edgefall: " << path << " is not a valid save: " << error << "\n";
        return 2;
    }
    const std::string line = SaveText::Encode(*bytes) + "\n";
    if (o.exportSave == "-") {
        std::cout << line;
        return 0;
    }
    if (!FileSystem::WriteFileAtomic(o.exportSave, std::string_view(line))) {
        std::cerr << "edgefall: cannot write " << o.exportSave << "\n";
        return 1;
    }
    return 0;
}

// Replaces data.bin by an exported line (FILE, or "-" for stdin), the save before kept as
// data.bin.before-import-<n>. Never while a copy plays on the folder; a bad line changes nothing.
int ImportSave(const Options& o) {
    std::string text;
    if (o.importSave == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        const auto bytes = FileSystem::ReadWholeFile(o.importSave);
        if (!bytes) {
            std::cerr << "edgefall: cannot read " << o.importSave << "\n";
            return 1;
        }
        text.assign(bytes->begin(), bytes->end());
    }
    std::string error;
    const auto block = SaveText::Decode(text, &error);
    if (!block) {
        std::cerr << "edgefall: " << o.importSave << " not imported: " << error << "\n";
        return 2;
    }
    const std::optional<std::string> folder = PrepareDataFolder(o.dataDir);
    if (!folder) return 1;
    DataFolderLock lock(*folder);
    if (lock.status() == DataFolderLock::Status::InUse) {
        std::cerr << "edgefall: the data folder " << *folder
                  << " is in use by another copy of Edgefall; close it before importing a save\n";
        return 1;
    }
    DatabaseManager::Instance().SetSaveFolder(*folder);
    std::string kept;
    if (!SaveText::ImportIntoFile(DatabaseManager::Instance().SaveFilePath(), *block, &kept, &error)) {
        std::cerr << "edgefall: not imported: " << error << "\n";
        return 1;
    }
    std::cout << "imported " << o.importSave << " as data.bin"
              << (kept.empty() ? std::string()
                               : "; the previous save is " + fs::path(kept).filename().string())
              << "\n";
    return 0;
}

// Without its authored tables the game would play on a store lacking their rows and save that over
// the player's good save: it stops first, naming the file, before any scene or save is touched.
bool ContentReadable(bool window) {
    const std::vector<std::string>& missing = GameDatabase::Instance().unreadableTables();
    if (missing.empty()) return true;
    const std::string file = fmt::format("{}/tables/{}.json", Resources::ContentRoot(), missing.front());
    const std::string why = fmt::format(
        "the game's content file {} is missing or cannot be read; Edgefall stops without touching "
        "your save (set EDGEFALL_CONTENT to the content folder, or reinstall)",
        file);
    Log::SetConsoleEnabled(false);
    Log::Error(why);
    Log::SetConsoleEnabled(true);
    std::cerr << "edgefall: " << why << "\n";
    if (window) gfx::ShowErrorMessage("Edgefall cannot start", why);
    return false;
}

int FramesFor(double seconds) {
    return std::max(0, int(std::lround(seconds / double(FIXED_STEP))));
}

// Fixed steps, as fast as the machine allows.
void RunFixed(Engine& engine, std::optional<int> frames, scenes::Autoplayer& autoplay,
              scenes::RunTimeline& timeline, scenes::RunCsv& csv) {
    for (int i = 0; !StopRequested() && (!frames || i < *frames); ++i) {
        autoplay.BeforeStep(FIXED_STEP);
        engine.Step(FIXED_STEP);
        timeline.Poll();
        csv.Poll();
    }
}

// The time the game was closed, played first. The splash's first frame loads the save, which
// decides; then fixed steps, untouched (no autoplay, the window's taps and keys held back), which
// a window leaves undrawn but for the bar, drawn after each CATCH_UP_BUDGET spent on them. A close or a
// signal stops it where it is: the save on the way out keeps the rest for the next start.
// Returns the ordinary frames stepped (those up to the load, at most `frames`).
int PlayTimeAway(Engine& engine, scenes::Autoplayer& autoplay, scenes::RunTimeline& timeline,
                 scenes::RunCsv& csv, bool window, std::optional<int> frames = std::nullopt) {
    auto& away = scenes::TimeAway::Instance();
    int ordinary = 0;
    for (; !away.decided() && ordinary < START_FRAMES && (!frames || ordinary < *frames) && !StopRequested();
         ++ordinary) {
        autoplay.BeforeStep(FIXED_STEP);
        engine.Step(FIXED_STEP);
        timeline.Poll();
        csv.Poll();
    }
    if (!away.catchingUp()) return ordinary;
    // The last frame is seen: it puts back what the unseen ones left for later.
    const auto unseen = [&engine, &away] { engine.SetUnseen(away.framesPlayed() + 1 < away.framesToPlay()); };
    if (window) {
        engine.SetInputHeld(true);
        engine.RunUndrawn(FIXED_STEP, CATCH_UP_BUDGET, [&away, &timeline, &csv, &unseen] {
            if (StopRequested() || !away.catchingUp()) return false;
            timeline.Poll();
            csv.Poll();
            unseen();
            return true;
        });
        engine.SetInputHeld(false);
    } else {
        while (away.catchingUp() && !StopRequested()) {
            unseen();
            engine.Step(FIXED_STEP);
            timeline.Poll();
            csv.Poll();
        }
    }
    engine.SetUnseen(false);
    if (away.catchingUp()) away.Stop();
    return ordinary;
}

// The window: real frame time, frames on the engine's fixed schedule.
void RunWindow(Engine& engine, scenes::Autoplayer& autoplay, scenes::RunTimeline& timeline,
               scenes::RunCsv& csv) {
    engine.Run([&autoplay, &timeline, &csv](float dt) {
        if (StopRequested()) return false;
        timeline.Poll();
        csv.Poll();
        autoplay.BeforeStep(dt);
        return true;
    });
}

// The data folder, made if missing. When it cannot be, one line says why: the engine logs each
// attempt on its way, and the player needs only the one.
std::optional<std::string> PrepareDataFolder(const std::string& wanted) {
    if (!wanted.empty()) Application::SetPersistentDataPath(wanted);
    Log::SetConsoleEnabled(false);
    std::string dir = Application::persistentDataPath();
    Log::SetConsoleEnabled(true);
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return dir;
    if (fs::exists(dir, ec)) {
        std::cerr << "edgefall: the data folder " << dir << " is a file, not a folder\n";
    } else {
        fs::create_directories(dir, ec); // failed already inside the engine: asked again for the reason
        std::cerr << "edgefall: cannot create the data folder " << dir << ": " << ec.message() << "\n";
    }
    return std::nullopt;
}

// A screenshot plays the game, and the game saves as it plays: it plays on a copy of the data
// folder, removed at the end, so the player's save never moves. The log and the two report files
// (only ever appended to, and long) stay behind.
class ScratchFolder {
  public:
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ec;
        if (!m_Path.empty()) fs::remove_all(m_Path, ec);
    }

    bool CopyFrom(const std::string& dir) {
        std::string name = (fs::temp_directory_path() / "edgefall-shot-XXXXXX").string();
        if (!::mkdtemp(name.data())) return false;
        m_Path = name;
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
            // A copy playing on the folder writes temporary files and renames them away while this
            // one reads it: those are not copied, and a file gone before its turn is skipped.
            std::error_code fileError;
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file(fileError) || ext == ".log" || ext == ".jsonl" || ext == ".lock" ||
                ext == ".tmp")
                continue;
            if (fs::copy_file(e.path(), m_Path / e.path().filename(), fileError)) continue;
            if (fileError == std::errc::no_such_file_or_directory) continue;
            return false;
        }
        return !ec;
    }
    std::string path() const { return m_Path.string(); }

  private:
    fs::path m_Path;
};

int Run(const Options& o) {
    const std::optional<std::string> folder = PrepareDataFolder(o.dataDir);
    if (!folder) return 1;
    const std::string& dataDir = *folder;
    Log::SetDebugEnabled(o.debug);
    Log::SetFile(FileSystem::Join(dataDir, "edgefall.log"));
    Log::Info(fmt::format("Edgefall starting; data folder {}", dataDir));

    // Two copies playing from one save would each overwrite what the other saved. A screenshot
    // plays on a copy and never saves here, so it neither takes the lock nor waits for it: it must
    // not keep the player's own game from starting.
    DataFolderLock lock;
    if (o.screenshot.empty()) {
        lock = DataFolderLock(dataDir);
        if (lock.status() == DataFolderLock::Status::InUse) {
            const std::string by =
                lock.holder() ? fmt::format(" (process {})", lock.holder()) : std::string();
            const std::string why = fmt::format(
                "the data folder {} is in use by another copy of Edgefall{}; close that one first, "
                "or give this one its own --data-dir",
                dataDir, by);
            Log::SetConsoleEnabled(false);
            Log::Error(why);
            std::cerr << "edgefall: " << why << "\n";
            return 1;
        }
        if (!lock.held())
            Log::Warning(
                fmt::format("Cannot lock the data folder ({}: {}); a second copy on it would not be noticed",
                            lock.path(), lock.error()));
    }

    if (!ContentReadable(!o.headless && o.screenshot.empty())) return 1;

    // Asked for by name, so stored in the player's own settings even for a screenshot.
    if (!o.lang.empty()) PlayerPrefs::SetString("LANGUAGE", o.lang);
    if (!o.notation.empty()) PlayerPrefs::SetString("NUMBER_NOTATION", o.notation);
    // The cloud account is stored as the sign-in window stores it; its password comes only from
    // EDGEFALL_CLOUD_PASSWORD, never from the command line (which every process list shows).
    if (!o.cloudUrl.empty()) PlayerPrefs::SetString(CLOUD_URL_KEY, o.cloudUrl);
    if (!o.cloudUser.empty()) PlayerPrefs::SetString(CLOUD_USER_KEY, o.cloudUser);
    ScratchFolder scratch;
    if (!o.screenshot.empty()) {
        if (!scratch.CopyFrom(dataDir)) {
            std::cerr << "edgefall: cannot copy the data folder " << dataDir << " for the screenshot\n";
            return 1;
        }
        Application::SetPersistentDataPath(scratch.path());
        PlayerPrefs::Unload();
        Log::Info(fmt::format("Screenshot: playing on a copy of the data folder, {}", scratch.path()));
    }
    Random::Seed(o.seed ? *o.seed : std::random_device{}());
    // A screenshot shows the moment --at asks for: it never plays the time away first.
    scenes::TimeAway::Instance().SetAllowed(!o.noTimeAway && o.screenshot.empty());
    // Fixed steps run faster than the clock: the wall clock follows game time there, so the
    // shop's waiting times pass as the game plays (from the moment of launch, as a player's would).
    // The time away played at start passed before launch, and is left out.
    if (o.headless || !o.screenshot.empty()) {
        const auto launch = std::chrono::system_clock::now();
        TimeUtil::Clock clock = [launch] {
            const double played = Time::timeAsDouble() - scenes::TimeAway::Instance().secondsCaughtUp();
            return launch + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                std::chrono::duration<double>(played));
        };
        TimeUtil::SetClock(clock);
        scenes::TimeAway::Instance().SetRealClock(std::move(clock));
    }
    if (o.autoplay > 0.0) Log::Info(fmt::format("Autoplay: {} taps a second on the field", o.autoplay));
    scenes::Autoplayer autoplay(o.autoplay);
    if (const auto rule = scenes::ParseBuyRule(o.buy)) autoplay.SetBuyRule(*rule);
    scenes::RunCsv csv;
    if (std::string error; !o.csv.empty() && !csv.Open(o.csv, &error)) {
        std::cerr << "edgefall: cannot write the run record " << o.csv << ": " << error << "\n";
        return 1;
    }
    if (!o.show.empty()) scenes::SetScreenAtStart(o.show);
    scenes::SetDebugPanelAtStart(o.debug);
    ConfigureCloudService(StoredCloudAccount());
    SignInWindowController::SignInAtStart(o.signIn);

    const bool screenshot = !o.screenshot.empty();
    std::unique_ptr<gfx::Renderer> renderer;
    if (screenshot) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        gfx::SdlRendererOptions ro;
        ro.assetsRoot = Resources::AssetsRoot();
        ro.offscreen = true;
        renderer = gfx::CreateSdlRenderer(ro);
        if (!renderer) {
            std::cerr << "edgefall: no offscreen renderer for the screenshot\n";
            return 1;
        }
    } else if (!o.headless) {
        // Without a display SDL falls back to its offscreen driver: a window nobody sees that runs
        // until killed. Offer only the drivers that show one, unless the player names a driver.
        if (const char* named = std::getenv("SDL_VIDEODRIVER"); !named || !*named)
            setenv("SDL_VIDEODRIVER", "x11,wayland,kmsdrm", 1);
        gfx::SdlRendererOptions ro;
        ro.assetsRoot = Resources::AssetsRoot();
        ro.place = WindowPrefs::Load(); // the window as it was closed
        if (ro.place) Screen::SetFullScreen(ro.place->fullScreen);
        renderer = gfx::CreateSdlRenderer(ro);
        if (!renderer) {
            const char* x11 = std::getenv("DISPLAY");
            const char* wayland = std::getenv("WAYLAND_DISPLAY");
            if ((!x11 || !*x11) && (!wayland || !*wayland))
                std::cerr << "edgefall: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                             "unset); use --headless, or --screenshot FILE.png --at SECONDS\n";
            else
                std::cerr << "edgefall: cannot open a window (try --headless)\n";
            return 1;
        }
    }
    std::unique_ptr<audio::AudioDevice> audio =
        (o.headless || screenshot) ? audio::CreateNullAudio() : audio::CreateSdlAudio();
    scenes::SetAudioDevice(audio.get());

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGHUP, OnStopSignal);

    int rc = 0;
    scenes::RunTimeline timeline;
    {
        Engine engine(renderer.get());
        scenes::RegisterGameScenes();
        SceneManager::LoadScene(scenes::SPLASH_SCENE);

        if (screenshot) {
            // The game never reads what is drawn: play undrawn up to the last half second, whose
            // frames warm the caches and draw the picture.
            const int frames = std::max(1, FramesFor(*o.at));
            const int undrawn = std::max(0, frames - SCREENSHOT_DRAWN_FRAMES);
            renderer->SetSuspended(true);
            RunFixed(engine, undrawn, autoplay, timeline, csv);
            renderer->SetSuspended(false);
            RunFixed(engine, frames - undrawn, autoplay, timeline, csv);
            if (!renderer->SavePng(o.screenshot)) {
                std::cerr << "edgefall: could not write " << o.screenshot << "\n";
                rc = 1;
            }
        } else if (o.headless) {
            if (!o.seconds)
                Log::Info("Headless with no --seconds: running until stopped (Ctrl+C or SIGTERM)");
            std::optional<int> frames;
            if (o.seconds) frames = FramesFor(*o.seconds);
            const int first = PlayTimeAway(engine, autoplay, timeline, csv, false, frames);
            if (frames) *frames -= first;
            RunFixed(engine, frames, autoplay, timeline, csv);
        } else {
            PlayTimeAway(engine, autoplay, timeline, csv, true);
            RunWindow(engine, autoplay, timeline, csv);
        }

        // Every way out pauses first, as going to the background does: that is when the game saves.
        // The game plays on while the window is unfocused, so a quit from that state pauses afresh
        // to save what was earned since.
        if (Application::isPaused()) Application::Pause(false);
        Application::Pause(true);
        if (g_StopSignal) Log::Info("Stopped by a signal");
        // The save just made may be on its way to the cloud: let what is in flight land, briefly.
        http::Client::Instance().Drain(3.0);
        if (o.report)
            std::cout << scenes::RunReport(timeline).dump(-1, ' ', false,
                                                          nlohmann::json::error_handler_t::replace)
                      << std::endl;
    }
    scenes::SetAudioDevice(nullptr);
    TimeUtil::SetClock({});
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Edgefall: an idle sword-fighting game for a portrait screen"};
    app.add_flag("--headless", o.headless, "No window and no sound; fixed 1/60 s steps, as fast as possible");
    app.add_option("--seconds", o.seconds, "Game seconds to run (headless; a screenshot stops at --at)")
        ->check(NumberIn(0.0, 1.0e7));
    app.add_option("--seed", o.seed, "Seed of the game's random generator")
        ->check(CLI::Validator(CheckSeed, "UINT64"));
    app.add_option("--data-dir", o.dataDir, "Folder of the save, settings and log")
        ->check(CLI::Validator(CheckNotEmpty, "DIR"));
    app.add_flag("--report", o.report, "Print the player's state as JSON on exit");
    auto* dump = app.add_option("--dump-save", o.dumpSave, "Print a save file as JSON and exit")
                     ->check(CLI::Validator(CheckNotEmpty, "FILE"));
    app.add_option("--lang", o.lang, "Store the language setting before start-up")
        ->transform(CLI::IsMember({"ENGLISH", "KOREAN"}, CLI::ignore_case)); // stored as spelt here
    app.add_option("--notation", o.notation,
                   "Store the number notation before start-up: letters, scientific, engineering or korean");
    auto* shot = app.add_option("--screenshot", o.screenshot, "Draw offscreen and save the frame at --at")
                     ->check(CLI::Validator(CheckNotEmpty, "FILE"))
                     ->check(CLI::Validator(CheckPngName, "FILE.png"));
    auto* at =
        app.add_option("--at", o.at, "Game time of the screenshot, seconds")->check(NumberIn(0.0, 1.0e7));
    shot->needs(at);
    at->needs(shot);
    app.add_option("--autoplay", o.autoplay, "Taps on the field per second")->check(NumberIn(0.0, 1000.0));
    app.add_option("--buy", o.buy,
                   "How the autoplay spends, every game second: greedy takes the free offers and the gold "
                   "pack, then buys the cheapest affordable upgrade; forge-first buys a forge upgrade "
                   "whenever one is affordable and the armory only when none is; armory-first the reverse; "
                   "these three play the dungeon and take level rewards doubled. none buys nothing, not "
                   "even free offers, and never enters the dungeon (level-ups closed with their first "
                   "button)")
        ->check(CLI::IsMember({"none", "greedy", "forge-first", "armory-first"}));
    app.add_option("--csv", o.csv,
                   "Write a row every game minute to FILE: t,stage,level,gold,rubies,dps,bossesCleared,"
                   "bossesFailed,failStreak (dps: hit damage over the last minute / 60; big numbers as "
                   "decimal integers)")
        ->check(CLI::Validator(CheckNotEmpty, "FILE"));
    app.add_option("--show", o.show, "Open a screen at start")
        ->check(CLI::IsMember({"forge", "armory", "shop", "book", "dungeon", "settings", "statistics",
                               "levelup", "unlock", "tutorial", "debug", "dungeon-result", "leaderboard",
                               "cloud-choice", "away", "catching-up"}));
    app.add_flag("--debug", o.debug, "Debug lines in the log and on the console, and the debug panel (F12)");
    auto* restore =
        app.add_option("--restore-backup", o.restoreBackup,
                       "Copy hourly backup N (1 newest .. 5) over the save, keeping it as data.bin.bak, "
                       "and exit")
            ->check(CLI::Range(1, DatabaseManager::HOURLY_BACKUP_COUNT));
    app.add_option("--cloud-url", o.cloudUrl, "Store the cloud server's address (http:// or https://)")
        ->check(CLI::Validator(
            [](std::string& url) {
                return IsCloudAddress(url) ? std::string()
                                           : std::string("a cloud address begins with http:// or https://");
            },
            "URL"));
    app.add_option("--cloud-user", o.cloudUser, "Store the cloud user name")
        ->check(CLI::Validator(CheckNotEmpty, "NAME"));
    app.add_flag("--sign-in", o.signIn,
                 "Press Sign In at start with the stored account (password: EDGEFALL_CLOUD_PASSWORD)");
    app.add_flag("--no-time-away", o.noTimeAway,
                 "Start plainly, without first playing the time the game was closed");
    auto* list = app.add_flag("--list-backups", o.listBackups, "Show the save and its backups, and exit");
    auto* exportSave = app.add_option("--export-save", o.exportSave,
                                      "Write the save as one line of text to FILE (- for stdout), and exit")
                           ->check(CLI::Validator(CheckNotEmpty, "FILE"));
    auto* importSave = app.add_option("--import-save", o.importSave,
                                      "Replace the save by an exported line from FILE (- for stdin), keeping "
                                      "it as data.bin.before-import-N, and exit")
                           ->check(CLI::Validator(CheckNotEmpty, "FILE"));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A command line that cannot be run exits 2, as usage errors do; --help still exits 0.
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (!o.notation.empty()) {
        std::string name = o.notation;
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (!Notation::FromName(name)) {
            std::cerr << "edgefall: --notation: " << o.notation
                      << " is not one of letters, scientific, engineering, korean\n";
            return 2;
        }
        o.notation = std::move(name);
    }
    if (dump->count() > 0) return DumpSave(o.dumpSave);
    if (list->count() > 0) return ListBackups(o);
    if (restore->count() > 0) return RestoreBackup(o);
    if (exportSave->count() > 0) return ExportSave(o);
    if (importSave->count() > 0) return ImportSave(o);
    return Run(o);
}
