#pragma once
// A list of callbacks without arguments (button clicks and the like). Invoke walks a snapshot
// count, so a listener added while invoking runs from the next Invoke.
#include <cstddef>
#include <functional>
#include <vector>

namespace edgefall {

class UIEvent final {
  public:
    void AddListener(std::function<void()> fn) {
        if (fn) m_Listeners.push_back(std::move(fn));
    }
    // While invoking, the listeners there are now go once the invoke ends; those added after
    // this call stay (a row that rebinds its button from inside the button's own click).
    void RemoveAllListeners() {
        if (m_Invoking) {
            m_ClearAfter = true;
            m_ClearCount = m_Listeners.size();
        } else {
            m_Listeners.clear();
        }
    }
    size_t listenerCount() const { return m_Listeners.size(); }
    void Invoke() {
        const bool outer = !m_Invoking;
        m_Invoking = true;
        const size_t n = m_Listeners.size();
        for (size_t i = 0; i < n && i < m_Listeners.size() && !m_ClearAfter; ++i) {
            auto fn = m_Listeners[i]; // a listener may add listeners (and grow the vector)
            fn();
        }
        if (outer) {
            m_Invoking = false;
            if (m_ClearAfter)
                m_Listeners.erase(m_Listeners.begin(), m_Listeners.begin() + std::ptrdiff_t(m_ClearCount));
            m_ClearAfter = false;
            m_ClearCount = 0;
        }
    }

  private:
    std::vector<std::function<void()>> m_Listeners;
    bool m_Invoking = false;
    bool m_ClearAfter = false;
    size_t m_ClearCount = 0;
};

} // namespace edgefall
