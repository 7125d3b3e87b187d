// Registration of the gameplay scene's component types for scene files.
#pragma once

namespace Pelorin {

// Registers the level frame, the HUD, the character, the gates and tools, the task stations and boxers as
// "Pelorin.<Class>".
void RegisterGameplayComponents();

}  // namespace Pelorin
