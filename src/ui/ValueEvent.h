#pragma once
// A list of callbacks taking one value (a switch's new state, a cell index). Invoke walks a
// snapshot count, so a listener added while invoking runs from the next Invoke.
#include <functional>
#include <utility>
#include <vector>

namespace edgefall {

template <class T> class ValueEvent final {
  public:
    void AddListener(std::function<void(T)> fn) {
        if (fn) m_Listeners.push_back(std::move(fn));
    }
    void RemoveAllListeners() { m_Listeners.clear(); }
    size_t listenerCount() const { return m_Listeners.size(); }
    void Invoke(T value) {
        const size_t n = m_Listeners.size();
        for (size_t i = 0; i < n && i < m_Listeners.size(); ++i) {
            auto fn = m_Listeners[i]; // a listener may add listeners (and grow the vector)
            fn(value);
        }
    }

  private:
    std::vector<std::function<void(T)>> m_Listeners;
};

} // namespace edgefall
