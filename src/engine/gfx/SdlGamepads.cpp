#include "engine/gfx/SdlGamepads.h"

#include "engine/Log.h"

#include <SDL.h>
#include <algorithm>
#include <spdlog/fmt/fmt.h>

namespace edgefall::gfx {

SdlGamepads::SdlGamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(fmt::format("gfx: no game controller support: {}", SDL_GetError()));
        return;
    }
    m_Started = true;
}

SdlGamepads::~SdlGamepads() {
    if (Haptics::device() == this) Haptics::SetDevice(nullptr);
    for (const Pad& p : m_Open)
        SDL_GameControllerClose(p.controller);
    m_Open.clear();
    if (m_Started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::Handle(const SDL_Event& ev) {
    if (ev.type == SDL_CONTROLLERDEVICEADDED) {
        if (!m_Started) return true;
        // Announced by device index; known afterwards by instance id. A controller announced twice
        // (present at start and plugged again) is opened once.
        const int instance = int(SDL_JoystickGetDeviceInstanceID(ev.cdevice.which));
        if (std::any_of(m_Open.begin(), m_Open.end(), [&](const Pad& p) { return p.instance == instance; }))
            return true;
        SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which);
        if (!c) {
            Log::Warning(fmt::format("gfx: cannot open the game controller: {}", SDL_GetError()));
            return true;
        }
        m_Open.push_back({instance, c});
        const char* name = SDL_GameControllerName(c);
        Log::Info(fmt::format("gfx: game controller '{}' connected{}", name ? name : "?",
                              SDL_GameControllerHasRumble(c) ? ", rumble on" : ", no rumble"));
        return true;
    }
    if (ev.type == SDL_CONTROLLERDEVICEREMOVED) {
        const int instance = int(ev.cdevice.which); // here the instance id
        const auto it =
            std::find_if(m_Open.begin(), m_Open.end(), [&](const Pad& p) { return p.instance == instance; });
        if (it != m_Open.end()) {
            SDL_GameControllerClose(it->controller);
            m_Open.erase(it);
            Log::Info("gfx: game controller disconnected");
        }
        return true;
    }
    return false;
}

bool SdlGamepads::canRumble() const {
    return std::any_of(m_Open.begin(), m_Open.end(),
                       [](const Pad& p) { return SDL_GameControllerHasRumble(p.controller) == SDL_TRUE; });
}

void SdlGamepads::Rumble(float strength, int durationMs) {
    const auto level = Uint16(std::clamp(strength, 0.f, 1.f) * 65535.f + 0.5f);
    for (const Pad& p : m_Open)
        SDL_GameControllerRumble(p.controller, level, level, Uint32(std::max(0, durationMs)));
}

} // namespace edgefall::gfx
