// The profile loading a save file of arbitrary bytes. The first input byte chooses the form: even, the rest
// is the file as it stands (mostly cipher-text damage); odd, the rest is plain text that is enciphered under
// the profile's pass phrase first, so that the JSON reading and the repairs see arbitrary records. Whatever
// the file, the profile must come up with a valid record, write it as a whole save that reads back to the
// same record, and keep an unusable file as save.dat.bad byte for byte.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/JsonUtility.h"
#include "game/data/Profile.h"
#include "game/data/Security.h"
#include "game/data/SecurityTesting.h"
#include "game/frame/Singleton.h"

namespace fs = std::filesystem;

namespace {

// tmpfs where there is one: the profile syncs each write, which a disk would make the slowest step. Made
// for each input and removed after it, since libFuzzer may end the process without running exit handlers.
fs::path DataFolder() {
    static const fs::path folder = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path dir = base / ("jobrunner-profile-fuzz-" + std::to_string(::getpid()));
        engine::Log::SetEcho(false);
        return dir;
    }();
    return folder;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fs::path folder = DataFolder();
    const fs::path save = folder / "save.dat";
    const fs::path bad = folder / "save.dat.bad";
    fs::create_directories(folder);

    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string file;
    if (data[0] & 1) {
        std::array<std::uint8_t, 32> salt{}, iv{};
        salt.fill(0x11);
        iv.fill(0x22);
        file = Pelorin::detail::EncryptWithSaltAndIv(rest, Pelorin::Profile::DefaultPassphase, salt, iv);
    } else {
        file = std::string(rest);
    }
    {
        std::ofstream out(save, std::ios::binary | std::ios::trunc);
        out << file;
    }

    {
        engine::WorldSettings settings;
        settings.persistentDataPath = folder.string();
        engine::World world(settings);
        Pelorin::Profile& profile = *Pelorin::Profile::Instance();
        Check(profile.Data().has_value());
        const Pelorin::UserData record = *profile.Data();
        Check(record.level >= 1 && record.nTablets >= 1 && !record.skins.empty());
        const bool modified = profile.Modified();

        world.Step(1);
        const std::string written = ReadAll(save);
        if (modified) {
            // A whole save of exactly this record, and an unusable file kept as it was.
            Pelorin::UserData readBack;
            const std::string plain = Pelorin::Security::Decrypt(written, Pelorin::Profile::DefaultPassphase);
            Check(plain == engine::JsonUtility::ToJson(record));
            Check(engine::JsonUtility::FromJson(plain, readBack) && readBack == record);
            if (fs::exists(bad)) Check(ReadAll(bad) == file);
        } else {
            Check(written == file);
            Check(!fs::exists(bad));
        }
    }
    Pelorin::detail::ResetSingletonsForTests();
    fs::remove_all(folder);
    return 0;
}
