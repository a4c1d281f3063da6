#pragma once
// Text resources by path under the content root, and the assets root for art and sound.
// Content root: $EDGEFALL_CONTENT, else the first of <exe dir>/../share/edgefall/content,
// <exe dir>/content, <exe dir>/../content that exists, else the build's source tree content/ when
// it exists. Assets likewise with $EDGEFALL_ASSETS and assets/.
#include <optional>
#include <string>
#include <string_view>

namespace edgefall {

class Resources final {
  public:
    // "Localization/localization_en" reads <content>/Localization/localization_en.json (".json",
    // then ".txt", when the path has no extension). Absolute paths and ".." are refused (logged).
    static std::optional<std::string> LoadText(std::string_view path);
    static const std::string& ContentRoot();
    static const std::string& AssetsRoot();
    // Overrides for tests; empty restores the default search.
    static void SetContentRoot(std::string dir);
    static void SetAssetsRoot(std::string dir);
};

} // namespace edgefall
