/*
 * Claims a slot in the shared object table for each new Object and returns it on destruction,
 * reusing the last freed slot first.
 */
#include "engine/Object.h"

namespace edgefall {

Object::Object() {
    auto& r = detail::objectTable;
    if (r.slots.empty()) r.slots.push_back({}); // slot 0 stays empty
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
    auto& r = detail::objectTable;
    detail::ObjectSlot& s = r.slots[m_Id.index];
    s.object = nullptr;
    // Outdates existing ids: a handle holding generation 1 no longer matches once the slot is at
    // 2.
    ++s.generation;
    r.free.push_back(m_Id.index);
    --r.live;
}

std::uint32_t Object::liveCount() {
    return detail::objectTable.live;
}

} // namespace edgefall
