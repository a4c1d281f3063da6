#pragma once
// Localized text of a key for the game's own components (empty when the key is missing).
#include <string>
#include <string_view>

namespace edgefall {

std::string Localize(std::string_view key);

} // namespace edgefall
