#include "engine/gfx/MessageBox.h"

#include <SDL.h>
#include <cstdlib>
#include <string_view>

namespace edgefall::gfx {

bool ShowErrorMessage(const std::string& title, const std::string& text) {
    // An offscreen driver shows nothing and may not return: only a real display is asked.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy"))
        return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

} // namespace edgefall::gfx
