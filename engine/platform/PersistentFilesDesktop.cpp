#include "engine/platform/PersistentFiles.h"

namespace engine::platform {

// The atomic write has already synced the file and its folder to the disk.
void Persist() {}

}  // namespace engine::platform
