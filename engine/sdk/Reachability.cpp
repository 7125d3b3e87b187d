/*
 * Turns an integer setting into the yes-or-no answer, keeping no copy between calls.
 */
#include "engine/sdk/Reachability.h"

#include "engine/core/Settings.h"

namespace engine::sdk {

bool LocalReachability::Reachable() const {
    return Settings::GetInt("net.reachable", 1, 0, 1) != 0;
}

}  // namespace engine::sdk
