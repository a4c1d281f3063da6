#pragma once
// Process-wide settings read in battle ("VIBRATION" is read on every critical hit), written by
// the settings screen. Starts empty, is never cleared.
#include "engine/StringHash.h"
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace edgefall {

class StaticParams final {
  public:
    static constexpr std::string_view VIBRATION = "VIBRATION";
    static constexpr std::string_view LOW_QUALITY = "LOW_QUALITY";

    using Value = std::variant<bool, int, float, double, std::string>;

    static void SetValue(std::string_view key, Value value);
    // The stored value when the key holds a value of type T; otherwise defaultValue (not stored).
    template <class T> static T GetValue(std::string_view key, T defaultValue) {
        auto& map = keyByValue();
        auto it = map.find(key);
        if (it == map.end()) return defaultValue;
        if (auto p = std::get_if<T>(&it->second)) return *p;
        return defaultValue;
    }
    static void DeleteValue(std::string_view key);
    static bool HasKey(std::string_view key);

  private:
    using Map = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
    static Map& keyByValue();
};

} // namespace edgefall
