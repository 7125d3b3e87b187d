// Benchmarks of the gameplay: a frame of the shipped level while the default autoplay plays it, headless and
// undrawn (the null renderer), as `jobrunner --no-render --autoplay` runs it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/SceneFile.h"
#include "engine/ui/Screen.h"
#include "game/GameComponents.h"
#include "game/frame/Singleton.h"
#include "game/gameplay/AutoPlayer.h"
#include "game/gameplay/Gameplay.h"

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr int RunFrames = 120 * 60;  // the 120 s that the autoplay needs to show every outcome

// One iteration is one frame; the 7200 iterations of a run are the whole autoplay run from the frame the
// gameplay scene is up, so the time per iteration is the frame averaged over the run (tasks, fights,
// ragdolls and shattering crates included).
void BM_GameplayFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    Pelorin::RegisterGameComponents();
    Pelorin::detail::ResetSingletonsForTests();
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "jobrunner-bench-gameplay";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    {
        engine::WorldSettings settings;
        settings.persistentDataPath = data.string();
        settings.assetsPath = JOBRUNNER_ASSETS_DIR;
        engine::World world(settings);
        engine::Screen::SetResolution(540, 960);
        world.SetSceneSource(std::make_unique<engine::SceneFile>());
        if (!world.LoadScene("GameManager")) {
            state.SkipWithError("the boot scene did not load");
            return;
        }
        Pelorin::AutoPlayer& bot = Pelorin::AutoPlayer::Launch(Pelorin::AutoplayPolicy{});
        for (int i = 0; i < 600 && !Pelorin::Gameplay::Instance(); ++i)
            world.Frame(FrameSeconds);
        if (!Pelorin::Gameplay::Instance()) {
            state.SkipWithError("the gameplay scene never came up");
            return;
        }
        for (auto _ : state)
            world.Frame(FrameSeconds);
        state.counters["contacts"] = static_cast<double>(bot.Contacts().size());
        world.Quit();
    }
    Pelorin::detail::ResetSingletonsForTests();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_GameplayFrame)->Iterations(RunFrames)->Unit(benchmark::kMillisecond);

}  // namespace
