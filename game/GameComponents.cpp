#include "game/GameComponents.h"

#include "engine/core/ComponentType.h"

namespace Pelorin {

void RegisterGameComponents() {}

}  // namespace Pelorin
