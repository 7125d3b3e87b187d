#include "engine/platform/ProcessMemory.h"

#include <emscripten/heap.h>

namespace engine::platform {

std::int64_t ResidentKilobytes() {
    // The heap grows with the game and never shrinks: what the page holds of the device's memory.
    return static_cast<std::int64_t>(emscripten_get_heap_size() / 1024);
}

}  // namespace engine::platform
