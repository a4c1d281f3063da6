#pragma once
// The system clipboard, as text. Without a window (headless, tests) a clipboard of the process's
// own stands in, so the same calls work everywhere.
#include <string>
#include <string_view>

namespace edgefall {

class Clipboard final {
  public:
    // Whether the text reached the clipboard.
    static bool SetText(std::string_view text);
    // The clipboard's text; empty when it holds none.
    static std::string GetText();
    // Tests: the process's own clipboard even when a window is open.
    static void UseOwnClipboard(bool own);
};

} // namespace edgefall
