// The profile's whole save-file write (record to JSON, enciphered, written atomically and synced) and load
// (file read, deciphered, parsed, repaired) of a typical record, next to the key derivation that each of them
// runs once. The folder is JOBRUNNER_BENCH_DATA_DIR when set, else the system's temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/JsonUtility.h"
#include "game/data/Profile.h"
#include "game/frame/Singleton.h"

namespace {

namespace fs = std::filesystem;

// A World with a profile on a private data folder, holding a record with a few skins and some progress.
class ProfileFixture {
public:
    ProfileFixture() {
        const char* base = std::getenv("JOBRUNNER_BENCH_DATA_DIR");
        _folder = fs::path(base && *base ? base : fs::temp_directory_path().string()) /
                  ("jobrunner-bench-" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        engine::Log::SetEcho(false);
        engine::WorldSettings settings;
        settings.persistentDataPath = _folder.string();
        _world = std::make_unique<engine::World>(settings);
        _profile = Pelorin::Profile::Instance();
        _profile->SetCoinAmount(1250);
        _profile->SetLevel(7);
        _profile->SetPlayCount(42);
        _profile->SetTabletAmount(3);
        _profile->UnlockSkin("Robot");
        _profile->UnlockSkin("Astronaut");
        _profile->SetCurrentSkin("Girl");
        _profile->Save();
    }
    ~ProfileFixture() {
        _world.reset();
        Pelorin::detail::ResetSingletonsForTests();
        fs::remove_all(_folder);
        engine::Log::SetEcho(true);
    }
    Pelorin::Profile& Profile() { return *_profile; }
    std::string Label() const {
        return std::to_string(engine::JsonUtility::ToJson(*_profile->Data()).size()) + "-byte record in " +
               _folder.parent_path().string();
    }

private:
    fs::path _folder;
    std::unique_ptr<engine::World> _world;
    Pelorin::Profile* _profile = nullptr;
};

void BM_SaveWrite(benchmark::State& state) {
    ProfileFixture fixture;
    Pelorin::Profile& profile = fixture.Profile();
    int plays = 42;
    for (auto _ : state) {
        profile.SetPlayCount(++plays);
        profile.Update();  // the per-frame step that writes a modified profile
        if (profile.Modified()) state.SkipWithError("the write did not happen");
    }
    state.SetLabel(fixture.Label());
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveLoad(benchmark::State& state) {
    ProfileFixture fixture;
    Pelorin::Profile& profile = fixture.Profile();
    for (auto _ : state) {
        profile.Load();
        benchmark::DoNotOptimize(profile.Data());
        if (profile.CoinAmount() != 1250) state.SkipWithError("the record did not load");
    }
    state.SetLabel(fixture.Label());
}
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
