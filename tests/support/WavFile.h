// Test helper: writes small 16-bit PCM WAV files (a tone, or silence) into an assets folder, so audio tests
// load real files through the resources without shipping any.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

inline std::string WavBytes(const std::vector<std::int16_t>& samples, int rate, int channels) {
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out += "data";
    u32(dataBytes);
    for (std::int16_t s : samples)
        u16(static_cast<std::uint16_t>(s));
    return out;
}

// A mono sine tone of `seconds` at `hz`.
inline std::vector<std::int16_t> Tone(double seconds, double hz, int rate) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(
            std::lround(12000.0 * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate)));
    return s;
}

// Writes `<assets>/resources/<name>.wav`, making the folders.
inline void WriteWav(const std::filesystem::path& assets, const std::string& name, double seconds,
                     double hz = 440.0, int rate = 22050) {
    const auto file = assets / "resources" / (name + ".wav");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << WavBytes(Tone(seconds, hz, rate), rate, 1);
}

}  // namespace testing_support
