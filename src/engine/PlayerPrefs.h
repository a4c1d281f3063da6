#pragma once
// The key-value settings store: int, float and string values in "settings.json" in the
// persistent-data folder. Loaded on first use; every change is written through at once (the
// settings change rarely). The file stays readable JSON and carries a checksum of its values, so a
// changed bit is refused rather than read as another setting. A missing, empty, corrupted or foreign
// file never stops the game: it is logged, the previous good file ("settings.json.bak") is tried,
// then defaults, and the bad file is kept aside as "settings.json.bad-<n>" before anything replaces
// it (a bad backup likewise, before a save replaces it). A file that cannot be read at all is left
// where it is and not saved over in that run. An older file without a checksum is read as it is and
// rewritten with one.
#include <optional>
#include <string>
#include <string_view>

namespace edgefall {

class PlayerPrefs final {
  public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the file; false (and an error line) when the write failed, the old file stays.
    static bool Save();

    // Forgets what is in memory; the next use reads the file again (tests, a new data folder).
    static void Unload();
    static std::string FilePath();

    // A settings file's text read as a start-up reads it, and the text a save writes for the values
    // read; nullopt, with the reason in *why, for a file the game refuses. Tools and fuzzing.
    static std::optional<std::string> Rewrite(std::string_view fileText, std::string* why = nullptr);
};

} // namespace edgefall
