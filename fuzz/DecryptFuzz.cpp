// Security::Decrypt on arbitrary bytes: it may only return a text or throw SecurityError. A text it returns
// must encipher back, with the salt and IV the input carried, to the very same input, since the Base64 form
// and the padding each have one accepted shape.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Base64.h"
#include "game/data/Security.h"
#include "game/data/SecurityTesting.h"

namespace {

// The pass phrase of the seed corpus, so that mutations of good texts reach the padding check.
constexpr std::string_view PassPhrase = "Ruto5067";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string plain;
    try {
        plain = Pelorin::Security::Decrypt(text, PassPhrase);
    } catch (const Pelorin::SecurityError&) {
        return 0;
    }
    std::vector<std::uint8_t> bytes;
    if (!Pelorin::Base64::Decode(text, bytes) || bytes.size() < 96) std::abort();
    const std::span<const std::uint8_t, 32> salt(bytes.data(), 32);
    const std::span<const std::uint8_t, 32> iv(bytes.data() + 32, 32);
    if (Pelorin::detail::EncryptWithSaltAndIv(plain, PassPhrase, salt, iv) != text) std::abort();
    return 0;
}
