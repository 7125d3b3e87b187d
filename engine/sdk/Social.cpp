/*
 * Initialising only writes an info line, once for each call.
 */
#include "engine/sdk/Social.h"

#include "engine/core/Log.h"

namespace engine::sdk {

void LocalSocial::Initialize() {
    Log::Info("[social] initialised (local backend: no network)");
}

}  // namespace engine::sdk
