#pragma once
// The one transparent string hash: lets unordered maps keyed by std::string be searched with a
// string_view, without building a string per lookup (use with std::equal_to<>).
#include <functional>
#include <string>
#include <string_view>

namespace edgefall {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    std::size_t operator()(const std::string& s) const { return std::hash<std::string_view>{}(s); }
};

} // namespace edgefall
