// The memory the running program holds, for the soak's figures: on the desktop the process's resident set
// (where the system tells it), in a browser the WebAssembly heap. Depends on nothing.
#pragma once

#include <cstdint>

namespace engine::platform {

// In kB, or -1 where it cannot be read.
std::int64_t ResidentKilobytes();

}  // namespace engine::platform
