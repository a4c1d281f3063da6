/*
 * Reads, writes and erases process-wide settings held in one map, which is created on first use.
 */
#include "core/StaticParams.h"

namespace edgefall {

StaticParams::Map& StaticParams::keyByValue() {
    static Map map;
    return map;
}

// Replaces the value's type too: a key set again as int then gives GetValue<bool> its default.
void StaticParams::SetValue(std::string_view key, Value value) {
    auto& map = keyByValue();
    auto it = map.find(key);
    if (it != map.end())
        it->second = std::move(value);
    else
        map.emplace(std::string(key), std::move(value));
}

void StaticParams::DeleteValue(std::string_view key) {
    auto& map = keyByValue();
    auto it = map.find(key);
    if (it != map.end()) map.erase(it);
}

bool StaticParams::HasKey(std::string_view key) {
    return keyByValue().find(key) != keyByValue().end();
}

} // namespace edgefall
