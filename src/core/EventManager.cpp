/*
 * Delivers a broadcast synchronously to the callbacks registered under its id. Listeners live in
 * pooled entries; one map leads from an id to entry indices in registration order, the other from
 * a target to its ids, and registering or unregistering must update both. Dispatch copies the
 * matching indices before it calls anyone, so callbacks may change registrations. The nesting
 * depth is shared state: entries released during a broadcast are recycled once the outermost one
 * ends.
 */
#include "core/EventManager.h"

#include "engine/Log.h"

#include <algorithm>
#include <spdlog/fmt/fmt.h>

namespace edgefall {

EventManager& EventManager::Instance() {
    static EventManager sInstance;
    return sInstance;
}

void EventManager::Listen(std::string_view eventId, const void* target, EventReceived callback) {
    auto it = m_EventMap.find(eventId);
    if (it == m_EventMap.end()) it = m_EventMap.emplace(std::string(eventId), ListenerList{}).first;
    ListenerList& list = it->second;
    for (uint32_t e : list)
        if (m_Entries[e].listener == target) return; // the first callback stays

    uint32_t index;
    // A reused entry keeps its generation, already raised by Release, so a snapshot taken of its
    // former listener cannot match it.
    if (!m_FreeEntries.empty()) {
        index = m_FreeEntries.back();
        m_FreeEntries.pop_back();
    } else {
        index = uint32_t(m_Entries.size());
        m_Entries.emplace_back();
    }
    Entry& entry = m_Entries[index];
    entry.listener = target;
    entry.callback = std::move(callback);
    entry.alive = true;
    list.push_back(index);
    m_TargetMap[target].emplace_back(eventId);
}

void EventManager::Unlisten(std::string_view eventId, const void* target) {
    auto it = m_EventMap.find(eventId);
    if (it == m_EventMap.end()) {
        Log::Warning(fmt::format("EventManager doesn't have a key {}", eventId));
        return;
    }
    ListenerList& list = it->second;
    for (auto e = list.begin(); e != list.end(); ++e) {
        if (m_Entries[*e].listener == target) {
            // The index is read before erase invalidates the iterator. Listen admits a target once
            // per id, so the first match is the only one.
            Release(*e);
            list.erase(e);
            break;
        }
    }
    auto t = m_TargetMap.find(target);
    if (t != m_TargetMap.end()) {
        auto& ids = t->second;
        auto pos = std::find(ids.begin(), ids.end(), eventId);
        if (pos != ids.end()) ids.erase(pos);
    }
}

void EventManager::UnlistenAll(const void* target) {
    auto t = m_TargetMap.find(target);
    if (t == m_TargetMap.end()) return;
    // Copied because Unlisten erases from the vector stored in the map; iterating that one
    // directly would skip ids or run past its end.
    const std::vector<std::string> ids = t->second;
    for (const auto& id : ids)
        Unlisten(id, target);
}

void EventManager::Broadcast(std::string_view eventId, const EventParam& param) {
    auto it = m_EventMap.find(eventId);
    if (it == m_EventMap.end()) return;
    Dispatch(eventId, it->second, param, nullptr);
}

void EventManager::Broadcast(std::string_view eventId, const EventParam& param, const void* target) {
    auto it = m_EventMap.find(eventId);
    if (it == m_EventMap.end()) return;
    Dispatch(eventId, it->second, param, target);
}

void EventManager::Dispatch(std::string_view eventId, const ListenerList& list, const EventParam& param,
                            const void* only) {
    if (list.empty()) return;
    if (m_Snapshots.size() <= m_Depth) m_Snapshots.resize(m_Depth + 1);
    // The buffer of this depth keeps its capacity, so steady broadcasts do not allocate. It is
    // reached by index: a nested broadcast may grow m_Snapshots.
    const size_t depth = m_Depth;
    {
        auto& snap = m_Snapshots[depth];
        snap.clear();
        for (uint32_t e : list)
            if (!only || m_Entries[e].listener == only) snap.push_back({e, m_Entries[e].generation});
    }
    // The destructor lowers the depth even when a callback throws; a depth left too high would
    // keep released entries from being recycled. With one broadcast nested in another the depth
    // goes 1, 2, 1, 0, and only the last step flushes.
    struct DepthGuard {
        EventManager& m;
        ~DepthGuard() {
            if (--m.m_Depth == 0) m.FlushReleased();
        }
    };
    ++m_Depth;
    DepthGuard guard{*this};
    const size_t count = m_Snapshots[depth].size();
    for (size_t i = 0; i < count; ++i) {
        const Snap s = m_Snapshots[depth][i];
        Entry& entry = m_Entries[s.entry];
        // Skipped when it unregistered during this broadcast: its object may be going away.
        if (!entry.alive || entry.generation != s.generation) continue;
        entry.callback(eventId, entry.listener, param);
    }
}

void EventManager::Release(uint32_t index) {
    Entry& entry = m_Entries[index];
    entry.alive = false;
    ++entry.generation;
    // The callback may be running right now (a listener unregistering itself); it is destroyed
    // only once no broadcast is in progress.
    if (m_Depth == 0) {
        entry.callback = nullptr;
        entry.listener = nullptr;
        m_FreeEntries.push_back(index);
    } else {
        // Kept off the free list until the flush: a target that unregisters and registers again
        // within a broadcast gets a different entry, so the running snapshot does not call it.
        m_Released.push_back(index);
    }
}

void EventManager::FlushReleased() {
    for (uint32_t index : m_Released) {
        Entry& entry = m_Entries[index];
        entry.callback = nullptr;
        entry.listener = nullptr;
        m_FreeEntries.push_back(index);
    }
    m_Released.clear();
}

// Stays true after the last listener leaves, because Unlisten empties the list but keeps the id;
// ListenerCount then gives 0.
bool EventManager::HasKey(std::string_view eventId) const {
    return m_EventMap.find(eventId) != m_EventMap.end();
}

size_t EventManager::ListenerCount(std::string_view eventId) const {
    auto it = m_EventMap.find(eventId);
    return it == m_EventMap.end() ? 0 : it->second.size();
}

std::vector<std::string> EventManager::IdsOf(const void* target) const {
    auto t = m_TargetMap.find(target);
    return t == m_TargetMap.end() ? std::vector<std::string>{} : t->second;
}

void EventManager::ResetForTests() {
    m_EventMap.clear();
    m_TargetMap.clear();
    // A running Dispatch still indexes the entries and holds a reference to the current one, so
    // they are cleared only outside a broadcast.
    if (m_Depth == 0) {
        m_Entries.clear();
        m_FreeEntries.clear();
        m_Released.clear();
    }
}

} // namespace edgefall
