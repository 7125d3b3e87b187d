// The developer aids of the boot scene: registration, and the switch that wakes them. They lie inactive
// under the boot scene's "DevTools" object; nothing else makes or starts them.
#pragma once

#include <string_view>

namespace Pelorin {

inline constexpr std::string_view DevToolsObjectName = "DevTools";

void RegisterDevToolsComponents();
// With `on`, activates the root object named "DevTools" in the loaded scenes (a warning when there is none).
void ActivateDevTools(bool on);

}  // namespace Pelorin
