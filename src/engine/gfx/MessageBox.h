#pragma once
// A plain error window for the player who started the game from a launcher and sees no console.
#include <string>

namespace edgefall::gfx {

// Shows the text in a modal window and waits until it is closed. Returns false when no window
// could be shown (no display, the offscreen driver); the caller has printed the text already.
bool ShowErrorMessage(const std::string& title, const std::string& text);

} // namespace edgefall::gfx
