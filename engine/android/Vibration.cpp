/*
 * Passes the vibration request straight to the runtime installed now.
 */
#include "engine/android/Vibration.h"

#include "engine/android/JavaRuntime.h"

namespace engine::android {

void Vibrate() {
    JavaRuntime::Current().Vibrate();
}

}  // namespace engine::android
