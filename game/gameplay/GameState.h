// The stages a play could go through. Kept among the gameplay types for scenes and tools that name them; the
// gameplay itself never moves between them.
#pragma once

#include <cstdint>

namespace Pelorin {

enum class GameState : std::int32_t {
    None = 0,
    Initializing = 1,
    Initialized = 2,
    Play = 3,
    End = 4,
};

}  // namespace Pelorin
