#pragma once
// Localized text of a key for the game's own components (empty when the key is missing).
#include <string>
#include <string_view>

namespace edgefall {

std::string Localize(std::string_view key);
// Puts arg in place of the first "{0}" of a localized format; false when it has none. By hand: a
// format read from a localization file must not be able to throw.
bool FillFormat(std::string& format, std::string_view arg);

} // namespace edgefall
