// The three services the save cipher takes from a crypto library: PBKDF2-HMAC-SHA1, secure random bytes and a
// wipe the optimiser cannot drop. On the desktop OpenSSL serves them (CryptoOpenSsl.cpp); where OpenSSL would
// cost too much, the web build, the small portable implementation in PortableCrypto does
// (CryptoPortable.cpp). The build picks one of the two sources; both give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Pelorin::Crypto {

// Derives out.size() bytes from a pass phrase and a salt. False only when the library fails.
[[nodiscard]] bool Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt,
                                  int iterations, std::span<std::uint8_t> out);

// Fills the buffer from the system's secure random source. False when the source fails.
[[nodiscard]] bool RandomBytes(std::span<std::uint8_t> out);

// Overwrites a buffer with zeros in a way the compiler keeps, for keys and deciphered text.
void Wipe(void* data, std::size_t size);

}  // namespace Pelorin::Crypto
