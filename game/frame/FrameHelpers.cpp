/*
 * Ties StringList to the type name under which the component registry knows it.
 */
#include "game/frame/FrameHelpers.h"

#include "engine/core/ComponentType.h"
#include "game/frame/StringList.h"

namespace Pelorin {

void RegisterFrameHelperComponents() {
    engine::ComponentRegistry::Register<StringList>("Pelorin.StringList");
}

}  // namespace Pelorin
