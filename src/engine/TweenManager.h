#pragma once
// Owns every tween; ticked by the engine loop after invokes and routines. Tweens live in a pool
// of reused slots, so steady play allocates nothing per tween.
#include "engine/Tween.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace edgefall {

namespace detail {
struct TweenCore;
}

class TweenManager final {
  public:
    static TweenManager& Instance();

    // scaledDt for game-time tweens, unscaledDt for SetUpdate(true) ones.
    void Update(float scaledDt, float unscaledDt);
    void KillAll(bool complete = false);
    int KillTarget(ObjectId target, bool complete);

    int activeCount() const;  // running top-level tweens and sequences
    int poolCapacity() const; // slots ever made

    // Internal use by Tween handles.
    detail::TweenCore* Get(std::uint32_t index, std::uint32_t generation);
    Tween Create();
    void MakeChild(detail::TweenCore& core); // moved into a sequence
    TweenManager();
    ~TweenManager();

  private:
    void Free(std::uint32_t index);

    std::vector<std::unique_ptr<detail::TweenCore>> m_Cores; // slot 0 unused
    std::vector<std::uint32_t> m_Free;
    std::vector<std::uint32_t> m_Active; // top-level tweens in creation order
    bool m_Updating = false;
};

} // namespace edgefall
