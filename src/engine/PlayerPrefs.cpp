#include "engine/PlayerPrefs.h"

#include "engine/Crc32.h"

#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include <map>
#include <optional>
#include <variant>

namespace edgefall {
namespace {

constexpr const char* FILE_NAME = "settings.json";
constexpr const char* FORMAT = "edgefall-settings";
// 2 added the checksum. A version 1 file (none) is still read, and is rewritten with one at once.
constexpr int VERSION = 2;
constexpr int LEGACY_VERSION = 1;

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

struct State {
    bool loaded = false;
    std::string path; // the file the values came from
    Values values;
    bool fileGood = false;      // the file on disk was read back or written by this run
    bool backupChecked = false; // the backup was read this run (or is known good) before replacing it
    std::string saveProblem;    // set when the file on disk cannot be read: this run does not save
};

State& state() {
    static State s;
    return s;
}

nlohmann::json ValuesJson(const Values& values) {
    nlohmann::json vals = nlohmann::json::object();
    for (const auto& [key, v] : values) {
        if (auto* i = std::get_if<int>(&v))
            vals[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&v))
            vals[key] = {{"type", "float"}, {"value", *f}};
        else
            vals[key] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
    }
    return vals;
}

// Taken over the values as they were understood, not over the file's text: layout and spacing
// may change by hand, but any bit that changes a value is caught.
std::string Checksum(const Values& values) {
    const std::string canonical =
        ValuesJson(values).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return fmt::format("{:08x}", Crc32(canonical));
}

// Parses one settings file; nullopt when it is not a good settings file of ours.
std::optional<Values> Parse(std::string_view text, std::string& why, bool* legacy = nullptr) {
    if (text.empty()) {
        why = "empty";
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        why = "not valid JSON";
        return std::nullopt;
    }
    // Each member's type is checked before it is read: a wrong one would throw out of start-up.
    if (!j.is_object() || !j.contains("format") || j["format"] != FORMAT || !j.contains("values") ||
        !j["values"].is_object()) {
        why = "not a settings file";
        return std::nullopt;
    }
    const int version = j["version"].is_number_integer() ? j["version"].get<int>() : 0;
    if (version != VERSION && version != LEGACY_VERSION) {
        why = "of an unknown version";
        return std::nullopt;
    }
    Values out;
    for (auto& [key, entry] : j["values"].items()) {
        if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") ||
            !entry["type"].is_string()) {
            why = "holding a malformed entry \"" + key + "\"";
            return std::nullopt;
        }
        const std::string type = entry["type"];
        const auto& v = entry["value"];
        if (type == "int" && v.is_number_integer()) {
            const auto n = v.get<long long>();
            if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(INT32_MAX)
                                       : (n < INT32_MIN || n > INT32_MAX)) {
                why = "holding an out-of-range int \"" + key + "\"";
                return std::nullopt;
            }
            out[key] = int(n);
        } else if (type == "float" && v.is_number()) {
            // Past the float range it would be held as infinity and written as null, which the next
            // start refuses.
            const double d = v.get<double>();
            if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) {
                why = "holding an out-of-range float \"" + key + "\"";
                return std::nullopt;
            }
            out[key] = float(d);
        } else if (type == "string" && v.is_string()) {
            out[key] = v.get<std::string>();
        } else {
            why = "holding a malformed entry \"" + key + "\"";
            return std::nullopt;
        }
    }
    if (version == VERSION) {
        if (!j.contains("checksum") || !j["checksum"].is_string()) {
            why = "without its checksum";
            return std::nullopt;
        }
        if (j["checksum"].get<std::string>() != Checksum(out)) {
            why = "failing its checksum";
            return std::nullopt;
        }
    }
    if (legacy) *legacy = version == LEGACY_VERSION;
    return out;
}

std::string Serialize(const Values& values) {
    nlohmann::json j = {{"format", FORMAT},
                        {"version", VERSION},
                        {"checksum", Checksum(values)},
                        {"values", ValuesJson(values)}};
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::string TextOf(const FileSystem::ReadResult& r) {
    return std::string(r.bytes.begin(), r.bytes.end());
}

enum class FileUse { Loaded, Missing, Unreadable, Bad };

// Reads one of the two files. A file that was read whole and failed its checks is kept aside; one
// that could not be read at all may be fine and is left where it is.
FileUse LoadOne(const std::string& path, Values& into, bool* legacy = nullptr) {
    FileSystem::ReadResult file = FileSystem::ReadFile(path);
    std::string why = file.error;
    switch (file.status) {
    case FileSystem::ReadStatus::Missing:
        return FileUse::Missing;
    case FileSystem::ReadStatus::Unreadable:
        Log::Error("PlayerPrefs: " + path + " cannot be read (" + file.error + "); it is left as it is");
        return FileUse::Unreadable;
    case FileSystem::ReadStatus::Ok:
        if (auto parsed = Parse(TextOf(file), why, legacy)) {
            into = std::move(*parsed);
            return FileUse::Loaded;
        }
        break;
    case FileSystem::ReadStatus::NotAFile:
        break;
    }
    const std::string aside = FileSystem::MoveAside(path);
    Log::Error("PlayerPrefs: " + path + " is " + why + "; " +
               (aside.empty() ? "it could not be moved aside" : "kept as " + aside));
    return FileUse::Bad;
}

void EnsureLoaded() {
    auto& s = state();
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    s.fileGood = false;
    s.backupChecked = false;
    s.saveProblem.clear();
    const std::string dir = Application::persistentDataPath();
    s.path = FileSystem::Join(dir, FILE_NAME);
    const std::string bak = FileSystem::BackupPath(s.path);

    bool legacy = false;
    const FileUse main = LoadOne(s.path, s.values, &legacy);
    if (main == FileUse::Loaded) {
        s.fileGood = true;
        if (legacy) {
            // Protected from now on; the old file becomes the backup.
            Log::Info("PlayerPrefs: " + s.path + " has no checksum (an older file); rewritten with one");
            PlayerPrefs::Save();
        }
        return;
    }
    if (main == FileUse::Unreadable)
        s.saveProblem = s.path + " cannot be read; this run does not save over it";
    if (main == FileUse::Missing && !FileSystem::Exists(bak)) return; // first run: defaults, quietly
    if (main == FileUse::Missing) Log::Error("PlayerPrefs: " + s.path + " is missing; trying the backup");

    const FileUse backup = LoadOne(bak, s.values);
    s.backupChecked = true;
    if (backup == FileUse::Loaded) {
        Log::Warning("PlayerPrefs: settings restored from " + bak);
        // Put the good values back in place; the backup itself stays as it was.
        if (s.saveProblem.empty()) {
            if (FileSystem::Exists(s.path) ||
                !FileSystem::WriteFileAtomic(s.path, Serialize(s.values), false))
                Log::Error("PlayerPrefs: could not write the restored settings");
            else
                s.fileGood = true;
        }
        return;
    }
    Log::Error("PlayerPrefs: the backup " + bak + " is " +
               (backup == FileUse::Missing ? "missing" : "not usable") + "; using defaults");
}

// True when the key already holds this very value (nothing to write).
template <class T, class V> bool SameAs(std::string_view key, const V& value) {
    auto it = state().values.find(key);
    if (it == state().values.end()) return false;
    auto* held = std::get_if<T>(&it->second);
    return held && *held == value;
}

void Changed() {
    // Settings change rarely; write through so a crash loses nothing.
    PlayerPrefs::Save();
}

} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    EnsureLoaded();
    auto it = state().values.find(key);
    if (it == state().values.end()) return defaultValue;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    EnsureLoaded();
    if (SameAs<int>(key, value)) return;
    state().values[std::string(key)] = value;
    Changed();
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    EnsureLoaded();
    auto it = state().values.find(key);
    if (it == state().values.end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    EnsureLoaded();
    if (SameAs<float>(key, value)) return;
    state().values[std::string(key)] = value;
    Changed();
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    EnsureLoaded();
    auto it = state().values.find(key);
    if (it == state().values.end()) return std::string(defaultValue);
    if (auto* str = std::get_if<std::string>(&it->second)) return *str;
    return std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    EnsureLoaded();
    if (SameAs<std::string>(key, value)) return;
    state().values[std::string(key)] = std::string(value);
    Changed();
}

bool PlayerPrefs::HasKey(std::string_view key) {
    EnsureLoaded();
    return state().values.find(key) != state().values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    EnsureLoaded();
    auto it = state().values.find(key);
    if (it == state().values.end()) return;
    state().values.erase(it);
    Changed();
}

void PlayerPrefs::DeleteAll() {
    EnsureLoaded();
    state().values.clear();
    Changed();
}

bool PlayerPrefs::Save() {
    EnsureLoaded();
    auto& s = state();
    if (!s.saveProblem.empty()) {
        Log::Error("PlayerPrefs: not saved: " + s.saveProblem);
        return false;
    }
    FileSystem::CreateDirectories(Application::persistentDataPath());
    // A bad file that could not be moved aside is replaced, never made the backup.
    bool keepBackup = s.fileGood;
    if (keepBackup && !s.backupChecked && FileSystem::Exists(FileSystem::BackupPath(s.path))) {
        // The backup is about to be replaced: a bad one is kept aside rather than lost unseen.
        Values unused;
        const FileUse backup = LoadOne(FileSystem::BackupPath(s.path), unused);
        if (backup == FileUse::Unreadable) keepBackup = false; // left as it is, not replaced
        s.backupChecked = backup != FileUse::Unreadable;
    }
    if (!FileSystem::WriteFileAtomic(s.path, Serialize(s.values), keepBackup)) {
        Log::Error("PlayerPrefs: saving " + s.path + " failed; the last saved settings stay");
        return false;
    }
    s.fileGood = true;
    if (keepBackup) s.backupChecked = true; // the backup is now the good file that was replaced
    return true;
}

void PlayerPrefs::Unload() {
    auto& s = state();
    s.loaded = false;
    s.values.clear();
    s.path.clear();
    s.fileGood = false;
    s.backupChecked = false;
    s.saveProblem.clear();
}

std::optional<std::string> PlayerPrefs::Rewrite(std::string_view fileText, std::string* why) {
    std::string reason;
    auto values = Parse(fileText, reason);
    if (!values) {
        if (why) *why = reason;
        return std::nullopt;
    }
    return Serialize(*values);
}

std::string PlayerPrefs::FilePath() {
    return FileSystem::Join(Application::persistentDataPath(), FILE_NAME);
}

} // namespace edgefall
