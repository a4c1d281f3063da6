#include "engine/PlayerPrefs.h"

#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <variant>

namespace edgefall {
namespace {

constexpr const char* FILE_NAME = "settings.json";
constexpr const char* FORMAT = "edgefall-settings";
constexpr int VERSION = 1;

using Value = std::variant<int, float, std::string>;

struct State {
    bool loaded = false;
    std::string path; // the file the values came from
    std::map<std::string, Value, std::less<>> values;
};

State& state() {
    static State s;
    return s;
}

// Parses one settings file; nullopt when it is not a settings file of ours.
std::optional<std::map<std::string, Value, std::less<>>> Parse(const std::string& text, std::string& why) {
    if (text.empty()) {
        why = "empty";
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        why = "not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object() || j.value("format", std::string()) != FORMAT || !j.contains("values") ||
        !j["values"].is_object()) {
        why = "not a settings file";
        return std::nullopt;
    }
    if (!j["version"].is_number_integer() || j["version"].get<int>() > VERSION) {
        why = "of an unknown version";
        return std::nullopt;
    }
    std::map<std::string, Value, std::less<>> out;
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
            if (n < INT32_MIN || n > INT32_MAX) {
                why = "holding an out-of-range int \"" + key + "\"";
                return std::nullopt;
            }
            out[key] = int(n);
        } else if (type == "float" && v.is_number()) {
            out[key] = v.get<float>();
        } else if (type == "string" && v.is_string()) {
            out[key] = v.get<std::string>();
        } else {
            why = "holding a malformed entry \"" + key + "\"";
            return std::nullopt;
        }
    }
    return out;
}

std::string Serialize(const std::map<std::string, Value, std::less<>>& values) {
    nlohmann::json vals = nlohmann::json::object();
    for (const auto& [key, v] : values) {
        if (auto* i = std::get_if<int>(&v))
            vals[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&v))
            vals[key] = {{"type", "float"}, {"value", *f}};
        else
            vals[key] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
    }
    nlohmann::json j = {{"format", FORMAT}, {"version", VERSION}, {"values", vals}};
    return j.dump(2) + "\n";
}

void EnsureLoaded() {
    auto& s = state();
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    const std::string dir = Application::persistentDataPath();
    s.path = FileSystem::Join(dir, FILE_NAME);
    const std::string bak = FileSystem::BackupPath(s.path);
    std::string aside;
    if (!FileSystem::Exists(s.path)) {
        if (!FileSystem::Exists(bak)) return; // first run: defaults, nothing to report
        Log::Error("PlayerPrefs: " + s.path + " is missing; trying the backup");
    } else {
        std::string why;
        auto text = FileSystem::ReadTextFile(s.path);
        if (!text) why = "unreadable";
        auto parsed = text ? Parse(*text, why) : std::nullopt;
        if (parsed) {
            s.values = std::move(*parsed);
            return;
        }
        Log::Error("PlayerPrefs: " + s.path + " is " + why + "; trying the backup");
        // The bad file is kept for the player, out of the way of the next write.
        aside = FileSystem::MoveAside(s.path);
        if (aside.empty())
            Log::Error("PlayerPrefs: could not move the bad settings file aside");
        else
            Log::Warning("PlayerPrefs: kept the bad settings file as " + aside);
    }

    std::string whyBak;
    auto bakText = FileSystem::ReadTextFile(bak);
    if (!bakText) whyBak = "missing";
    auto bakParsed = bakText ? Parse(*bakText, whyBak) : std::nullopt;
    if (bakParsed) {
        s.values = std::move(*bakParsed);
        Log::Warning("PlayerPrefs: settings restored from " + bak);
        // Put the good values back in place; the backup itself stays as it was.
        if (FileSystem::Exists(s.path) || !FileSystem::WriteFileAtomic(s.path, Serialize(s.values), false))
            Log::Error("PlayerPrefs: could not write the restored settings");
        return;
    }
    Log::Error("PlayerPrefs: the backup " + bak + " is " + whyBak + "; using defaults");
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
    FileSystem::CreateDirectories(Application::persistentDataPath());
    if (!FileSystem::WriteFileAtomic(s.path, Serialize(s.values), true)) {
        Log::Error("PlayerPrefs: saving " + s.path + " failed; the last saved settings stay");
        return false;
    }
    return true;
}

void PlayerPrefs::Unload() {
    auto& s = state();
    s.loaded = false;
    s.values.clear();
    s.path.clear();
}

std::string PlayerPrefs::FilePath() {
    return FileSystem::Join(Application::persistentDataPath(), FILE_NAME);
}

} // namespace edgefall
