// SHA-1, HMAC-SHA1 and PBKDF2-HMAC-SHA1 in plain C++, with randomness from getentropy(): what the save cipher
// needs, without a crypto library. Used where OpenSSL is too heavy (the web build); the desktop tests check
// it byte for byte against OpenSSL and the save-file vectors. Standard library only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Pelorin::PortableCrypto {

using Sha1Digest = std::array<std::uint8_t, 20>;

[[nodiscard]] Sha1Digest Sha1(std::span<const std::uint8_t> data);
[[nodiscard]] Sha1Digest HmacSha1(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);
// Any output length (PBKDF2 blocks are concatenated and the last one cut). iterations must be at least 1.
[[nodiscard]] bool Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt,
                                  int iterations, std::span<std::uint8_t> out);
[[nodiscard]] bool RandomBytes(std::span<std::uint8_t> out);
void Wipe(void* data, std::size_t size);

}  // namespace Pelorin::PortableCrypto
