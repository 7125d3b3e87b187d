// Short toasts: a line of text shown over everything near the bottom of the screen for about two seconds,
// the way the phone's own toasts look. On the desktop the engine draws them itself through the UI module;
// each one also goes to the play trace (`toast`, text) and the log. Depends on engine/core and engine/ui.
#pragma once

#include <string>

namespace engine::android {

// Shows `text` as a short toast. A toast asked for while another is on screen follows it, as the phone's do.
void ShowToast(const std::string& text);

}  // namespace engine::android
