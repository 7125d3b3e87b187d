/*
 * Polls the capture key every frame and, on a press, builds a file path from the game time and
 * hands it to the engine's screen capture. An unset folder is resolved at each use, so the field
 * itself stays empty.
 */
#include "game/devtools/Screenshot.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ScreenCapture.h"
#include "game/devtools/FloatText.h"

namespace Pelorin {

namespace {
constexpr const char* DefaultFolder = "screenshots";
}

void Screenshot::VisitFields(engine::FieldVisitor& v) {
    v("FolderPath", FolderPath);
    v("captureKey", captureKey);
}

std::string Screenshot::Folder() const {
    if (!FolderPath.empty()) return FolderPath;
    return (std::filesystem::path(engine::Application::PersistentDataPath()) / DefaultFolder).string();
}

std::string Screenshot::PathFor(float gameTime) const {
    return Folder() + "/" + FloatText(gameTime) + ".png";
}

void Screenshot::Update() {
    if (!engine::Input::GetKeyDown(captureKey)) return;
    if (FolderPath.empty()) {
        // The default folder is ours to make; a folder set in the scene is the developer's and must exist.
        std::error_code ec;
        // This overload reports failure through `ec` instead of throwing, and a folder that
        // already exists is no error, so it can run at every press. On failure the capture is
        // skipped.
        std::filesystem::create_directories(Folder(), ec);
        if (ec) {
            engine::Log::Warning("[devtools] cannot make the screenshot folder '", Folder(),
                                 "': ", ec.message());
            return;
        }
    }
    engine::ScreenCapture::CaptureScreenshot(PathFor(static_cast<float>(engine::Time::GameTime())));
}

}  // namespace Pelorin
