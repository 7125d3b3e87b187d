// Files for the fuzz targets that read their input from a folder: a private scratch folder per process on
// tmpfs where there is one (the readers sync and rename, which a disk would make the slowest step), and
// whole-file reads and writes. libFuzzer may end the process without exit handlers, so each input empties
// the folder again itself.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace fuzz {

inline std::filesystem::path ScratchFolder(std::string_view target) {
    namespace fs = std::filesystem;
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("jobrunner-" + std::string(target) + "-fuzz-" + std::to_string(::getpid()));
}

inline void WriteAll(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A broken property: libFuzzer keeps the input as a crash.
inline void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace fuzz
