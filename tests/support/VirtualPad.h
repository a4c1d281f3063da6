#pragma once
// SDL's virtual game controller as the tests plug it in: every axis and button of a standard pad.
#include <SDL.h>

namespace edgefall::testing {

inline SDL_VirtualJoystickDesc VirtualPadDesc() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    return desc;
}

} // namespace edgefall::testing
