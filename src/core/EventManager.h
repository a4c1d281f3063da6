#pragma once
// The game's publish/subscribe hub. Components that hold no references to each other talk through
// it by event id (core/EventIds.h), synchronously, on the main thread.
//
//   EventManager::Instance().Listen(EventId::ADD_GOLD, this,
//       [this](std::string_view id, const void*, const EventParam& p) { OnEvent(id, p); });
//   EventManager::Instance().Broadcast(EventId::ADD_GOLD, EventParam(gold));
//   EventManager::Instance().UnlistenAll(this);   // in OnDestroy
//
// A broadcast walks a snapshot of the listeners taken when it began: listeners added during it
// are heard from the next broadcast on; a listener removed during it is skipped (its object may be
// on its way out). Nested broadcasts run to completion inside the outer one. A broadcast does not
// allocate.
#include "core/EventParam.h"
#include "engine/StringHash.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace edgefall {

using EventReceived =
    std::function<void(std::string_view eventId, const void* listener, const EventParam& param)>;

class EventManager final {
  public:
    static EventManager& Instance();

    // Keeps the first callback when `target` already listens to `eventId`.
    void Listen(std::string_view eventId, const void* target, EventReceived callback);
    // Warns "EventManager doesn't have a key {id}" when nobody ever listened to the id.
    void Unlisten(std::string_view eventId, const void* target);
    void UnlistenAll(const void* target);
    void Broadcast(std::string_view eventId, const EventParam& param = {});
    // Only the callback `target` registered for the id.
    void Broadcast(std::string_view eventId, const EventParam& param, const void* target);

    // Queries for tests and the debug panel.
    bool HasKey(std::string_view eventId) const;
    size_t ListenerCount(std::string_view eventId) const;
    // The ids `target` is registered for, in registration order (empty when unknown).
    std::vector<std::string> IdsOf(const void* target) const;
    // Forgets every registration and id (tests).
    void ResetForTests();

    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

  private:
    struct Entry {
        const void* listener = nullptr;
        EventReceived callback;
        uint32_t generation = 0;
        bool alive = false;
    };
    struct Snap {
        uint32_t entry;
        uint32_t generation;
    };
    using ListenerList = std::vector<uint32_t>; // entry indices in registration order

    void Dispatch(std::string_view eventId, const ListenerList& list, const EventParam& param,
                  const void* only);
    void Release(uint32_t entry);
    void FlushReleased();

    std::unordered_map<std::string, ListenerList, StringHash, std::equal_to<>> m_EventMap;
    std::unordered_map<const void*, std::vector<std::string>> m_TargetMap;
    // Entries never move (deque), so a callback can register or unregister while it runs.
    std::deque<Entry> m_Entries;
    std::vector<uint32_t> m_FreeEntries;
    std::vector<uint32_t> m_Released;           // freed once no broadcast is running
    std::vector<std::vector<Snap>> m_Snapshots; // one reusable buffer per nesting depth
    size_t m_Depth = 0;
};

} // namespace edgefall
