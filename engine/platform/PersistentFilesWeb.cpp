#include <emscripten.h>

#include "engine/platform/PersistentFiles.h"

namespace engine::platform {

// web/PersistentFiles.js owns the mount and the copying; where it is absent (tests under node) nothing
// needs to last beyond the process.
void Persist() {
    EM_ASM(if (Module['persistFiles']) Module['persistFiles']());
}

}  // namespace engine::platform
