/*
 * Holds one process-wide screen name in a function-local static; a returned view lasts until the
 * next set.
 */
#include "scenes/Scenes.h"

#include <string>

namespace edgefall::scenes {
namespace {
std::string& screenAtStart() {
    static std::string name;
    return name;
}
} // namespace

void SetScreenAtStart(std::string_view name) {
    screenAtStart() = name;
}

std::string_view ScreenAtStart() {
    return screenAtStart();
}

} // namespace edgefall::scenes
