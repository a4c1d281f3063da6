#include "engine/Object.h"

#include <vector>

namespace edgefall {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty
    std::vector<std::uint32_t> free;
    std::uint32_t live = 0;
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

Object::Object() {
    auto& r = registry();
    std::uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = std::uint32_t(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[index].object = this;
    m_Id = {index, r.slots[index].generation};
    ++r.live;
}

Object::~Object() {
    auto& r = registry();
    Slot& s = r.slots[m_Id.index];
    s.object = nullptr;
    ++s.generation;
    r.free.push_back(m_Id.index);
    --r.live;
}

Object* Object::Find(ObjectId id) {
    auto& r = registry();
    if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

std::uint32_t Object::liveCount() {
    return registry().live;
}

} // namespace edgefall
