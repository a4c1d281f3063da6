#pragma once
// A template: a named function that builds an object tree on a fresh object. Instantiate runs it;
// the new object takes the template's name. Pools key copies by `const Prefab*`.
#include <functional>
#include <string>

namespace edgefall {

class GameObject;

struct Prefab {
    std::string name;
    std::function<void(GameObject&)> build;
};

} // namespace edgefall
