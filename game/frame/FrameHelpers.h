// Registration of the generic helpers' component types for scene files.
#pragma once

namespace Pelorin {

// Registers StringList as "Pelorin.StringList".
void RegisterFrameHelperComponents();

}  // namespace Pelorin
