// The key-value store (prefs.json) of arbitrary bytes, read through the game's preferences. Whatever the
// file: the store comes up (a file it cannot use is set aside byte for byte and the store starts empty),
// the three switches read as the store holds them, a change is saved, and the saved file reads back to the
// same values: saving what was read gives the same file again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "game/data/Preference.h"
#include "game/frame/Singleton.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

// Adds a key the store does not hold and takes it away again, so that the store is changed without a
// different content, and saves it: the file is then exactly what the store writes for the values it read.
std::string Resave(const fs::path& folder, std::int32_t music, std::int32_t sfx) {
    engine::WorldSettings settings;
    settings.persistentDataPath = folder.string();
    engine::World world(settings);
    KeyValueStore& store = KeyValueStore::Current();
    fuzz::Check(store.GetInt("Music", -1) == music && store.GetInt("Sfx", -1) == sfx);
    std::string probe = "fuzz.probe";
    while (store.HasKey(probe))
        probe += "+";
    store.SetInt(probe, 1);
    store.DeleteKey(probe);
    fuzz::Check(static_cast<bool>(store.Save()));
    return fuzz::ReadAll(store.FilePath());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = (engine::Log::SetEcho(false), fuzz::ScratchFolder("preferences"));
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const fs::path prefs = folder / KeyValueStore::FileName;
    fuzz::WriteAll(prefs, file);

    std::string first;
    std::int32_t music = 0, sfx = 0;
    {
        engine::WorldSettings settings;
        settings.persistentDataPath = folder.string();
        engine::World world(settings);
        KeyValueStore& store = KeyValueStore::Current();
        const bool setAside = !store.HasKey("fuzz.none") && fs::exists(fs::path(prefs) += ".bad");
        if (setAside) fuzz::Check(fuzz::ReadAll(fs::path(prefs) += ".bad") == file);

        // The preferences read the store as the game does; a switch is on unless the store says 0.
        Pelorin::Preference& preference = *Pelorin::Preference::Instance();
        music = store.GetInt("Music", -1);
        sfx = store.GetInt("Sfx", -1);
        fuzz::Check(preference.MusicOn() == (store.GetInt("Music", 1) > 0));
        fuzz::Check(preference.SfxOn() == (store.GetInt("Sfx", 1) > 0));
        preference.SetVibrationOn(!preference.VibrationOn());
        fuzz::Check(store.GetInt("Vibration", -1) == (preference.VibrationOn() ? 1 : 0));
        fuzz::Check(static_cast<bool>(store.Save()));
        first = fuzz::ReadAll(prefs);
    }
    Pelorin::detail::ResetSingletonsForTests();
    // Read back and written again, the values give the same file.
    fuzz::Check(Resave(folder, music, sfx) == first);
    fs::remove_all(folder);
    return 0;
}
