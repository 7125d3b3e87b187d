// The crypto services from OpenSSL: the desktop build.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

#include "game/data/Crypto.h"

namespace Pelorin::Crypto {

bool Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt, int iterations,
                    std::span<std::uint8_t> out) {
    // OpenSSL takes these lengths as int, so a larger size is refused before the casts below could
    // change it.
    if (passPhrase.size() > static_cast<std::size_t>(INT_MAX) ||
        salt.size() > static_cast<std::size_t>(INT_MAX) || out.size() > static_cast<std::size_t>(INT_MAX))
        return false;
    // OpenSSL reports success as 1, and anything else becomes false.
    return PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                                  static_cast<int>(salt.size()), iterations, static_cast<int>(out.size()),
                                  out.data()) == 1;
}

bool RandomBytes(std::span<std::uint8_t> out) {
    // The same int limit applies here; an oversized request fails before a byte is written.
    if (out.size() > static_cast<std::size_t>(INT_MAX)) return false;
    return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

// OPENSSL_cleanse is used because a plain memset on a buffer that is not read again may be
// optimised away.
void Wipe(void* data, std::size_t size) {
    OPENSSL_cleanse(data, size);
}

}  // namespace Pelorin::Crypto
