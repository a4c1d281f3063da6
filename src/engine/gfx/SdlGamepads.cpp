/*
 * Turns SDL controller events into engine key presses and drives rumble on the open controllers.
 * Handle finds the Pad an event belongs to, works out new masks for its buttons or left stick, and
 * passes them to Held, which compares old and new and tells the sink only what changed. Pads enter
 * and leave the shared list through the added and removed events, so input from an instance not in
 * it is swallowed without effect.
 */
#include "engine/gfx/SdlGamepads.h"

#include "engine/Log.h"

#include <SDL.h>
#include <algorithm>
#include <spdlog/fmt/fmt.h>

namespace edgefall::gfx {
namespace {

// PadA is bit 0 and the later Pad keys follow in enum order, so the key must be PadA or after, and
// fewer than 32 places from it.
std::uint32_t Bit(Key key) {
    return 1u << (unsigned(key) - unsigned(Key::PadA));
}

Key KeyOfButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B:
        return Key::PadB;
    case SDL_CONTROLLER_BUTTON_X:
        return Key::PadX;
    case SDL_CONTROLLER_BUTTON_Y:
        return Key::PadY;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return Key::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return Key::PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_START:
        return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_BACK:
        return Key::PadBack;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Key::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Key::PadRight;
    default:
        return Key::Count;
    }
}

// One stick axis: the direction it holds after this value, given the one it held.
int StickSide(int value, int was) {
    // Between the two thresholds the answer depends on the past: 12000 coming from rest gives 0,
    // but after 17000 it still gives 1, until the value is 10000 or less.
    const int press = SdlGamepads::STICK_PRESS, release = SdlGamepads::STICK_RELEASE;
    if (value >= press) return 1;
    if (value <= -press) return -1;
    if (was > 0 && value > release) return 1;
    if (was < 0 && value < -release) return -1;
    return 0;
}

} // namespace

// The sink hears a Pad key go down when the first of the buttons and the stick holds it, and up
// when the last lets go.
void SdlGamepads::Held(Pad& pad, std::uint32_t buttons, std::uint32_t stick, EventSink* sink) {
    const std::uint32_t before = pad.buttons | pad.stick, after = buttons | stick;
    // Stored before the sink test, so the masks stay right when nobody listens and the next call
    // compares against the true state.
    pad.buttons = buttons;
    pad.stick = stick;
    if (!sink) return;
    // Relies on the Pad keys being the last ones in Key, with nothing else between PadA and Count.
    for (unsigned k = unsigned(Key::PadA); k < unsigned(Key::Count); ++k) {
        const std::uint32_t bit = Bit(Key(k));
        if ((after & bit) && !(before & bit)) sink->OnKeyDown(Key(k));
        if (!(after & bit) && (before & bit)) sink->OnKeyUp(Key(k));
    }
}

SdlGamepads::SdlGamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(fmt::format("gfx: no game controller support: {}", SDL_GetError()));
        return;
    }
    // Stays false after a failed start, so the destructor does not quit a subsystem this object
    // never started.
    m_Started = true;
}

SdlGamepads::~SdlGamepads() {
    // Detached before the controllers close, so that no rumble reaches a closed handle; a device
    // set by someone else since then is left in place.
    if (Haptics::device() == this) Haptics::SetDevice(nullptr);
    for (const Pad& p : m_Open)
        SDL_GameControllerClose(p.controller);
    m_Open.clear();
    if (m_Started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::Handle(const SDL_Event& ev, EventSink* sink) {
    auto find = [&](int instance) {
        return std::find_if(m_Open.begin(), m_Open.end(),
                            [&](const Pad& p) { return p.instance == instance; });
    };
    if (ev.type == SDL_CONTROLLERBUTTONDOWN || ev.type == SDL_CONTROLLERBUTTONUP) {
        const auto it = find(int(ev.cbutton.which));
        const Key key = KeyOfButton(ev.cbutton.button);
        // Still true: it was a controller event, even if its button has no Pad key or its
        // controller is not open.
        if (it == m_Open.end() || key == Key::Count) return true;
        const std::uint32_t buttons =
            ev.type == SDL_CONTROLLERBUTTONDOWN ? it->buttons | Bit(key) : it->buttons & ~Bit(key);
        Held(*it, buttons, it->stick, sink);
        return true;
    }
    if (ev.type == SDL_CONTROLLERAXISMOTION) {
        const auto it = find(int(ev.caxis.which));
        const bool x = ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
        if (it == m_Open.end() || (!x && ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)) return true;
        // SDL's vertical axis grows downwards, so the positive side is PadDown.
        const Key minus = x ? Key::PadLeft : Key::PadUp, plus = x ? Key::PadRight : Key::PadDown;
        // The side held before is read back from the mask, so StickSide needs no state of its own
        // per axis.
        const int was = (it->stick & Bit(plus)) ? 1 : (it->stick & Bit(minus)) ? -1 : 0;
        const int side = StickSide(ev.caxis.value, was);
        // Clears this axis's two keys only; the other axis keeps what it holds, so diagonals work.
        std::uint32_t stick = it->stick & ~(Bit(minus) | Bit(plus));
        if (side > 0) stick |= Bit(plus);
        if (side < 0) stick |= Bit(minus);
        Held(*it, it->buttons, stick, sink);
        return true;
    }
    if (ev.type == SDL_CONTROLLERDEVICEADDED) {
        if (!m_Started) return true;
        // Announced by device index; known afterwards by instance id. A controller announced twice
        // (present at start and plugged again) is opened once.
        const int instance = int(SDL_JoystickGetDeviceInstanceID(ev.cdevice.which));
        if (std::any_of(m_Open.begin(), m_Open.end(), [&](const Pad& p) { return p.instance == instance; }))
            return true;
        // Opening takes the device index, which is good only for this event; the instance id is
        // what later events carry.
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
            // Must come before the erase, since the iterator points at the Pad whose masks say
            // which keys to release.
            Held(*it, 0, 0, sink); // nothing stays held by a controller that is gone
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
    // Adding 0.5 rounds to nearest: 0.5 gives 32768, and 1 gives 65535.5, cut to 65535, so the
    // result fits 16 bits. Both motors get the same level.
    const auto level = Uint16(std::clamp(strength, 0.f, 1.f) * 65535.f + 0.5f);
    for (const Pad& p : m_Open)
        SDL_GameControllerRumble(p.controller, level, level, Uint32(std::max(0, durationMs)));
}

} // namespace edgefall::gfx
