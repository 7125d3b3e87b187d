#include "engine/android/Toast.h"

#include "engine/android/ToastView.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

namespace engine::android {

void ShowToast(const std::string& text) {
    if (Trace::On()) Trace::Event("toast").Str("text", text);
    Log::Info("[android] toast: ", text);
    // Without a World (a tool, a test of a service alone) there is no screen to draw on.
    if (World::CurrentOrNull()) ToastView::Current().Enqueue(text);
}

}  // namespace engine::android
