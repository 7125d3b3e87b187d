// The device's plain vibration: one buzz of the platform's default length, with no strength to choose. On the
// desktop it goes to the log. Depends on JavaRuntime.h.
#pragma once

namespace engine::android {

void Vibrate();

}  // namespace engine::android
