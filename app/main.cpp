// jobrunner: boots the game from its boot scene and runs its frame loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/Display.h"
#include "engine/platform/Workers.h"
#include "engine/render/GameLoop.h"
#include "game/GameComponents.h"
#include "game/data/SaveTool.h"
#include "game/devtools/DevTools.h"
#include "game/gameplay/AutoPlayer.h"
#include "game/scenes/SceneManager.h"

namespace {

constexpr const char* kBootScene = "GameManager";

int Fail(const std::string& message) {
    std::fprintf(stderr, "jobrunner: %s\n", message.c_str());
    return 1;
}

// Developer settings: "dev.open_scene=Sample" and "dev.open_popup=SamplePopupFlying" open that scene or popup
// through the manager at start, to try scenes that the game itself never opens.
void OpenDevScenes() {
    Pelorin::SceneManager* manager = Pelorin::SceneManager::Instance();
    for (const char* key : {"dev.open_scene", "dev.open_popup"}) {
        const auto name = engine::Settings::Find(key);
        if (!name || name->empty() || !manager) continue;
        const Pelorin::SceneID id = Pelorin::SceneManager::GetSceneID(*name);
        if (id == Pelorin::SceneID::END || id == Pelorin::SceneID::GameManager) {
            engine::Log::Error("[app] ", key, ": '", *name, "' is not a scene the manager can open");
        } else if (std::string_view(key) == "dev.open_popup") {
            manager->OpenPopup(id);
        } else {
            manager->OpenScene(id);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "jobrunner: %s\n%s", error.c_str(), app::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    std::filesystem::path dataDir = options->dataDir;
    if (dataDir.empty()) {
        auto folder = engine::DataFolder::DefaultPath();
        if (!folder) return Fail(folder.Error());
        dataDir = folder.Value();
    }

    // Settings: the data folder's settings.conf, then the command line's --set, which wins. The save tool
    // needs them too (the pass phrase is a setting).
    const std::filesystem::path conf = dataDir / "settings.conf";
    if (auto text = engine::ReadFile(conf, engine::SmallFileLimit); text)
        for (const std::string& bad : engine::Settings::LoadText(text.Value(), conf.string()))
            engine::Log::Warning("[settings] ", bad);
    else if (!text.NotFound() && text.GetStatus().Code() != std::errc::not_a_directory)
        engine::Log::Warning("[settings] ", text.Error(), "; the built-in settings apply");
    for (const std::string& assignment : options->settings)
        engine::Settings::SetFromAssignment(assignment);

    if (!options->command.empty())
        return Pelorin::RunSaveCommand(options->command, dataDir, std::cin, std::cout, std::cerr);

    if (auto made = engine::DataFolder::Ensure(dataDir); !made) return Fail(made.Error());

    engine::WorldSettings ws;
    ws.persistentDataPath = dataDir.string();
    ws.assetsPath = options->assetsDir.empty() ? std::string(JOBRUNNER_ASSETS_DIR) : options->assetsDir;
    Pelorin::RegisterGameComponents();
    engine::World world(ws);
    world.SetSceneSource(std::make_unique<engine::SceneFile>());

    engine::RunSettings run;
    // Portrait like the phone the game is made for; settings.conf or --set window.width=... change it.
    run.window.width = engine::Settings::GetInt("window.width", 540, 1, 16384);
    run.window.height = engine::Settings::GetInt("window.height", 960, 1, 16384);
    run.window.headless = options->headless || !engine::platform::HasDisplay();
    run.draw = !options->noRender;
    run.frames = options->frames;
    run.seconds = options->seconds;
    run.screenshotsDir = options->screenshotsDir;
    run.everySeconds = options->everySeconds;
    run.samples = engine::Settings::GetInt("render.samples", 0, 0, 64);
    run.shadowFilter =
        static_cast<engine::ShadowFilter>(engine::Settings::GetInt("render.shadow_filter", 0, 0, 2));
    run.frameTimes = engine::Settings::GetInt("dev.frame_times", 0, 0, 1) == 1;
#ifndef NDEBUG
    run.frameTimeReadout = true;  // debug builds only: release pictures stay clean
#endif
    // Opened before the boot scene, so the trace holds everything the play does from its first frame.
    if (!options->traceFile.empty())
        if (const engine::Status opened = engine::Trace::Open(options->traceFile); !opened)
            return Fail(opened.Error());
    engine::GameLoop loop(world);
    if (const engine::Status opened = loop.Open(run); !opened) return Fail(opened.Error());
    // A stepped clock makes a run that repeats itself: the services' workers keep in step with its frames.
    engine::platform::Workers::SetLockstep(loop.Headless());
    // Sound in a window; headless runs keep the silent device, which keeps the same time. audio.output=silent
    // silences a window too.
    if (!loop.Headless() && engine::Settings::Get("audio.output", "speakers") != "silent")
        if (engine::Status speakers = engine::AudioDevice::UseSpeakers(); !speakers)
            engine::Log::Warning("[audio] ", speakers.Error(), "; the game plays silently");

    if (!world.LoadScene(kBootScene)) return Fail("cannot load the boot scene from " + ws.assetsPath);
    Pelorin::ActivateDevTools(engine::Settings::GetInt("dev.devtools", 0, 0, 1) == 1);
    OpenDevScenes();
    if (options->autoplay)
        Pelorin::AutoPlayer::Launch(Pelorin::AutoplayPolicy::Parse(*options->autoplay).Value());

    const long frame = loop.Run();
    world.Quit();
    engine::Trace::Close();
    if (!loop.Screenshots().empty())
        std::fprintf(stderr, "jobrunner: %zu screenshot(s) in %s\n", loop.Screenshots().size(),
                     std::filesystem::absolute(run.screenshotsDir).string().c_str());
    const int errors = engine::Log::ErrorCount();
    std::fprintf(stderr, "jobrunner: %ld frames, %.2f s of game time, %d error(s) logged\n", frame,
                 engine::Time::GameTime(), errors);
    // A headless run is how the game is checked without a display: errors in it make it fail.
    return errors > 0 ? 1 : 0;
}
