/*
 * Initialises two singletons in a fixed order, passing over either one that is absent.
 */
#include "game/services/ServiceStarter.h"

#include "game/services/Adjust.h"
#include "game/services/Config.h"

namespace Pelorin {

void ServiceStarter::Start() {
    if (Adjust* adjust = Adjust::Instance()) adjust->Init();
    if (Config* config = Config::Instance()) config->Init();
}

}  // namespace Pelorin
