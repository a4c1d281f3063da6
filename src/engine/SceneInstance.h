#pragma once
// The one way a scene component is reached as a service (`Toast::Instance()`, ...): looked up in
// the loaded scene on first use and cached; looked up again once the cached one is destroyed or
// on its way out. Inactive objects count: a screen hidden at start still answers. A miss is
// logged once, then again only after the component has been found in between, so a scene that
// lacks it does not flood the log on every call.
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <string>

namespace edgefall {

template <class T> class SceneInstance {
  public:
    explicit SceneInstance(const char* name) : m_Name(name) {}

    T* Get() {
        if (m_Cached.usable()) return m_Cached.get();
        T* found = FindObjectOfType<T>(true);
        m_Cached = found;
        if (found)
            m_MissReported = false;
        else if (!m_MissReported) {
            m_MissReported = true;
            Log::Error(std::string(m_Name) + "::Instance - no " + m_Name + " in the scene");
        }
        return found;
    }
    // Quiet look-up for callers that handle a missing component themselves.
    T* Find() {
        if (!m_Cached.usable()) m_Cached = FindObjectOfType<T>(true);
        return m_Cached.get();
    }
    // Forgets the cached one (its OnDestroy, or tests between scenes).
    void Reset() { m_Cached.reset(); }

  private:
    const char* m_Name;
    Handle<T> m_Cached;
    bool m_MissReported = false;
};

} // namespace edgefall
