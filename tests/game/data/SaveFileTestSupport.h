// Save files for the profile and save-tool tests: written from a JSON text, read back to one.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "game/data/Profile.h"
#include "game/data/Security.h"
#include "game/data/SecurityTesting.h"

namespace save_test {

// The record of a new profile made on 7 March 2024 at 14:05:09, in the save file's exact layout.
inline constexpr std::string_view NewRecordJson =
    R"({"nCoins":0,"level":1,"playCount":0,"nTablets":1,"firstTime":"03/07/2024 14:05:09",)"
    R"("skins":["Humanoid","Boy","Girl"],"currentSkin":1})";

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fixed salt and IV: under a wrong pass phrase a fresh random one passes the padding check about once in
// 256 writes and deciphers to garbage instead, which would make the tests of a foreign save flaky.
inline std::string FixedCipherText(std::string_view json,
                                   std::string_view passPhrase = Pelorin::Profile::DefaultPassphase) {
    std::array<std::uint8_t, 32> salt{}, iv{};
    for (std::size_t i = 0; i < 32; ++i) {
        salt[i] = static_cast<std::uint8_t>(0xa0 + i);
        iv[i] = static_cast<std::uint8_t>(7 * i + 3);
    }
    return Pelorin::detail::EncryptWithSaltAndIv(json, passPhrase, salt, iv);
}

inline void WriteRecord(const std::filesystem::path& file, std::string_view json,
                        std::string_view passPhrase = Pelorin::Profile::DefaultPassphase) {
    WriteBytes(file, FixedCipherText(json, passPhrase));
}

// The JSON a save file holds; throws SecurityError when it does not decipher.
inline std::string ReadRecord(const std::filesystem::path& file,
                              std::string_view passPhrase = Pelorin::Profile::DefaultPassphase) {
    return Pelorin::Security::Decrypt(ReadBytes(file), passPhrase);
}

}  // namespace save_test
