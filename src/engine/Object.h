#pragma once
// Base of everything that lives in a scene (game objects and components), and the weak handle
// that tells a destroyed object from a live one. A handle is an index and a generation into a
// process-wide slot table, so checking it costs no allocation and no lock.
#include <cstdint>
#include <vector>

namespace edgefall {

class GameObject;

struct ObjectId {
    std::uint32_t index = 0; // 0 is never a live object
    std::uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return m_Id; }
    // True from Destroy() until the object is freed at the end of the frame.
    bool isDestroying() const { return m_Destroying; }

    // The live object with this id, or null once it has been freed. Inline: every handle check
    // and every scheduled call of a frame goes through it.
    static Object* Find(ObjectId id);
    static std::uint32_t liveCount();

  protected:
    bool m_Destroying = false;

  private:
    ObjectId m_Id;
};

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// The process-wide slot table. Constant-initialised, so it is there before any static object and
// outlives them all; slot 0 (never live) is added with the first object.
struct ObjectTable {
    std::vector<ObjectSlot> slots;
    std::vector<std::uint32_t> free;
    std::uint32_t live = 0;
};
inline constinit ObjectTable objectTable;
} // namespace detail

inline Object* Object::Find(ObjectId id) {
    const auto& slots = detail::objectTable.slots;
    if (id.index == 0 || id.index >= slots.size()) return nullptr;
    const detail::ObjectSlot& s = slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

// Weak reference: get() is null once the object has been freed (the "already destroyed" check).
template <class T> class Handle {
  public:
    Handle() = default;
    Handle(T* object) : m_Id(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
    Handle& operator=(T* object) { return *this = Handle(object); }

    T* get() const {
        Object* o = Object::Find(m_Id);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    // Live and not yet asked to be destroyed.
    bool usable() const {
        T* t = get();
        return t && !static_cast<const Object*>(t)->isDestroying();
    }
    void reset() { m_Id = {}; }
    ObjectId id() const { return m_Id; }
    bool operator==(const Handle& o) const { return m_Id == o.m_Id; }

  private:
    ObjectId m_Id;
};

using ObjectRef = Handle<GameObject>;

} // namespace edgefall
