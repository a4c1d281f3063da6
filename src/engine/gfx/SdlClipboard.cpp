/*
 * Copies and pastes text through SDL while its video is running, and otherwise through a string
 * held in the process; the two stores are never synchronised.
 */
#include "engine/Clipboard.h"

#include "engine/Log.h"

#include <SDL.h>

namespace edgefall {
namespace {
std::string g_Own;
bool g_ForceOwn = false;

bool SystemClipboard() {
    return !g_ForceOwn && SDL_WasInit(SDL_INIT_VIDEO) != 0;
}
} // namespace

bool Clipboard::SetText(std::string_view text) {
    if (!SystemClipboard()) {
        g_Own.assign(text);
        return true;
    }
    // SDL needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0) {
        Log::Warning(std::string("[Clipboard] the text could not be copied: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string Clipboard::GetText() {
    if (!SystemClipboard()) return g_Own;
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // The buffer is the caller's to free, hence the copy first.
    SDL_free(text);
    return out;
}

void Clipboard::UseOwnClipboard(bool own) {
    g_ForceOwn = own;
}

} // namespace edgefall
