// The routine frames: an uncaught exception is logged, and frames are recycled by size class so
// starting a routine in steady play allocates nothing.
#include "engine/Routine.h"

#include "engine/Log.h"

#include <exception>
#include <new>
#include <string>

namespace edgefall {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine: uncaught exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine: uncaught exception");
    }
}

// ---------------------------------------------------------------- routine frames

namespace {
constexpr std::size_t FRAME_GRAIN = 64;
constexpr std::size_t FRAME_CLASSES = 64; // frames up to 4 KiB are recycled
struct FreeFrame {
    FreeFrame* next;
};
// Per thread, so a routine made on a loader thread needs no lock; frames are never given back.
thread_local FreeFrame* t_FreeFrames[FRAME_CLASSES] = {};

std::size_t FrameClass(std::size_t size) {
    return (size + FRAME_GRAIN - 1) / FRAME_GRAIN;
}
} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t cls = FrameClass(size);
    if (cls >= FRAME_CLASSES) return ::operator new(size);
    if (FreeFrame* f = t_FreeFrames[cls]) {
        t_FreeFrames[cls] = f->next;
        return f;
    }
    return ::operator new(cls* FRAME_GRAIN);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t cls = FrameClass(size);
    if (cls >= FRAME_CLASSES) return ::operator delete(frame);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = t_FreeFrames[cls];
    t_FreeFrames[cls] = f;
}

} // namespace edgefall
