/*
 * Saves and restores the window's size, position and full-screen state through PlayerPrefs,
 * limiting how often changes are written. Changed keeps just the newest place, and Tick stores it
 * once MIN_INTERVAL has passed since the last timed write. Flush stores a pending place at once,
 * so call it before exit or a late change is lost.
 */
#include "engine/WindowPrefs.h"

#include "engine/PlayerPrefs.h"

namespace edgefall {

std::optional<gfx::WindowPlace> WindowPrefs::Load() {
    // Without both sizes nothing is restored; a missing position only leaves positioned false.
    if (!PlayerPrefs::HasKey(WIDTH) || !PlayerPrefs::HasKey(HEIGHT)) return std::nullopt;
    gfx::WindowPlace p;
    p.width = PlayerPrefs::GetInt(WIDTH, p.width);
    p.height = PlayerPrefs::GetInt(HEIGHT, p.height);
    p.positioned = PlayerPrefs::HasKey(X) && PlayerPrefs::HasKey(Y);
    if (p.positioned) {
        p.x = PlayerPrefs::GetInt(X);
        p.y = PlayerPrefs::GetInt(Y);
    }
    p.fullScreen = PlayerPrefs::GetInt(FULL_SCREEN, 0) == 1;
    return p;
}

void WindowPrefs::Store(const gfx::WindowPlace& p) {
    if (p.positioned) {
        PlayerPrefs::SetInt(X, p.x);
        PlayerPrefs::SetInt(Y, p.y);
    }
    PlayerPrefs::SetInt(WIDTH, p.width);
    PlayerPrefs::SetInt(HEIGHT, p.height);
    PlayerPrefs::SetInt(FULL_SCREEN, p.fullScreen ? 1 : 0);
}

void WindowPrefs::Changed(const gfx::WindowPlace& place, double now) {
    m_Held = place;
    m_Pending = true;
    Tick(now);
}

void WindowPrefs::Tick(double now) {
    if (!m_Pending || now - m_LastWrite < MIN_INTERVAL) return;
    m_LastWrite = now;
    Flush();
}

void WindowPrefs::Flush() {
    if (!m_Pending) return;
    m_Pending = false;
    Store(m_Held);
}

} // namespace edgefall
