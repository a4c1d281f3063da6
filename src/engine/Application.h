#pragma once
// Process-wide application state: data folder, frame rate, quality, device language, pause,
// quit, and opening web addresses.
#include <functional>
#include <string>
#include <string_view>

namespace edgefall {

enum class SystemLanguage { English, Korean, Other };

class Application final {
  public:
    // $XDG_DATA_HOME/edgefall, else ~/.local/share/edgefall, unless set; created on demand.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string dir);

    static int targetFrameRate() { return s_TargetFrameRate; }
    // <= 0: no limit beyond the display.
    static void SetTargetFrameRate(int fps) { s_TargetFrameRate = fps; }
    static int qualityLevel() { return s_QualityLevel; }
    static void SetQualityLevel(int level) { s_QualityLevel = level; }

    // From LC_ALL, LC_MESSAGES, then LANG ("ko*" is Korean, "en*" English, "C"/unset English).
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage language); // tests and --lang
    static void ResetSystemLanguage();                      // read the environment again

    // Opens the address with the desktop's handler (xdg-open, the address as one argument, no
    // shell). Only http, https and mailto addresses, and file:// addresses of existing pages
    // (.html, .htm, .md, .txt); false (and a log line) otherwise.
    static bool OpenURL(std::string_view url);
    // Tests replace the spawner.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    static bool isPaused() { return s_Paused; }
    // On a change, calls OnApplicationPause(paused) on every active component of the loaded scene.
    static void Pause(bool paused);

    static void Quit() { s_QuitRequested = true; }
    static bool quitRequested() { return s_QuitRequested; }
    static void ResetQuit() { s_QuitRequested = false; }

  private:
    static inline int s_TargetFrameRate = 60;
    static inline int s_QualityLevel = 1;
    static inline bool s_Paused = false;
    static inline bool s_QuitRequested = false;
};

} // namespace edgefall
