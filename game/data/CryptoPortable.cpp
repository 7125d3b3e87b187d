// The crypto services from the portable implementation: the web build, where OpenSSL would cost 1.4 MB.
#include "game/data/Crypto.h"
#include "game/data/PortableCrypto.h"

namespace Pelorin::Crypto {

bool Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt, int iterations,
                    std::span<std::uint8_t> out) {
    return PortableCrypto::Pbkdf2HmacSha1(passPhrase, salt, iterations, out);
}

bool RandomBytes(std::span<std::uint8_t> out) {
    return PortableCrypto::RandomBytes(out);
}

void Wipe(void* data, std::size_t size) {
    PortableCrypto::Wipe(data, size);
}

}  // namespace Pelorin::Crypto
