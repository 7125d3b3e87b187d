// Registers the services' component types under their scene-file names ("Pelorin.Config").
#pragma once

namespace Pelorin {

void RegisterServiceComponents();

}  // namespace Pelorin
