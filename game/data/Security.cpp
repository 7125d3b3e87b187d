/*
 * Both directions work in place on one byte buffer laid out as salt (bytes 0 to 31), IV (32 to 63)
 * and data blocks, so the same memory holds plain text at one stage and cipher text at another.
 * The key is never stored: each call derives it again from the pass phrase and the salt in use.
 * Deciphering checks Base64, then the length, then the padding, and each step relies on the one
 * before it. Failures detected here leave as SecurityError, and scope guards wipe the buffer and
 * the key on every way out.
 */
#include "game/data/Security.h"

#include <algorithm>
#include <climits>
#include <span>
#include <vector>

#include "game/data/Base64.h"
#include "game/data/Crypto.h"
#include "game/data/Rijndael256.h"
#include "game/data/SecurityTesting.h"

namespace Pelorin {

namespace {

constexpr std::size_t SaltSize = 32;
constexpr std::size_t IvSize = Rijndael256::BlockSize;
constexpr std::size_t HeaderSize = SaltSize + IvSize;
constexpr std::size_t BlockSize = Rijndael256::BlockSize;
static_assert(Security::Keysize / 8 == Rijndael256::KeySize);

// Wipes a buffer when it goes out of scope, on the error paths as well.
template <class Buffer>
class WipeOnExit {
public:
    explicit WipeOnExit(Buffer& buffer) : _buffer(buffer) {}
    // Address and size are read here, not at construction, so a vector filled after the guard was
    // made is wiped at its final size. Declare the guard after its buffer, so that it is destroyed
    // first.
    ~WipeOnExit() { Crypto::Wipe(_buffer.data(), _buffer.size() * sizeof(*_buffer.data())); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    Buffer& _buffer;
};

// The same phrase and salt must always give the same key, so changing the iteration count would
// leave existing saves undecipherable.
void DeriveKey(std::string_view passPhrase, std::span<const std::uint8_t, SaltSize> salt,
               Rijndael256::Key& key) {
    if (passPhrase.size() > static_cast<std::size_t>(INT_MAX))
        throw SecurityError(SecurityError::Reason::System, "pass phrase is too long");
    const bool ok = Crypto::Pbkdf2HmacSha1(passPhrase, salt, Security::DerivationIterations, key);
    if (!ok) throw SecurityError(SecurityError::Reason::System, "key derivation failed");
}

}  // namespace

namespace detail {

std::string EncryptWithSaltAndIv(std::string_view plainText, std::string_view passPhrase,
                                 std::span<const std::uint8_t, SaltSize> salt,
                                 std::span<const std::uint8_t, IvSize> iv) {
    // PKCS #7 always pads, 1 to 32 bytes, so a whole block of 32s follows a text of whole blocks.
    const std::size_t padding = BlockSize - plainText.size() % BlockSize;
    // A 5-byte text gets 32 - 5 = 27 pad bytes, making 64 + 5 + 27 = 96 in all. Allocating the
    // full size at once means the plain text is never moved to another block.
    std::vector<std::uint8_t> buffer(HeaderSize + plainText.size() + padding);
    WipeOnExit wipeBuffer(buffer);
    std::copy(salt.begin(), salt.end(), buffer.begin());
    std::copy(iv.begin(), iv.end(), buffer.begin() + SaltSize);
    std::copy(plainText.begin(), plainText.end(), buffer.begin() + HeaderSize);
    std::fill(buffer.end() - static_cast<std::ptrdiff_t>(padding), buffer.end(),
              static_cast<std::uint8_t>(padding));

    Rijndael256::Key key;
    WipeOnExit wipeKey(key);
    DeriveKey(passPhrase, salt, key);
    const Rijndael256 cipher(key);
    // The header stays unenciphered because Decrypt needs the salt and IV before it can decipher
    // anything.
    cipher.EncryptCbc(iv, std::span(buffer).subspan(HeaderSize));
    return Base64::Encode(buffer);
}

}  // namespace detail

std::string Security::Encrypt(std::string_view plainText, std::string_view passPhrase) {
    const auto salt = Generate256BitsOfRandomEntropy();
    const auto iv = Generate256BitsOfRandomEntropy();
    return detail::EncryptWithSaltAndIv(plainText, passPhrase, salt, iv);
}

std::string Security::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
    std::vector<std::uint8_t> buffer;
    WipeOnExit wipeBuffer(buffer);
    if (!Base64::Decode(cipherText, buffer))
        throw SecurityError(SecurityError::Reason::NotBase64, "cipher text is not valid Base64");
    // Even an empty text carries one full pad block, so 96 bytes is the minimum. This check also
    // keeps the subtraction below from wrapping and the fixed-size spans within the buffer.
    if (buffer.size() < HeaderSize + BlockSize)
        throw SecurityError(SecurityError::Reason::Damaged,
                            "cipher text is too short: " + std::to_string(buffer.size()) +
                                " bytes, a salt, an IV and at least one 32-byte block expected");
    if ((buffer.size() - HeaderSize) % BlockSize != 0)
        throw SecurityError(SecurityError::Reason::Damaged,
                            "cipher text is damaged: " + std::to_string(buffer.size() - HeaderSize) +
                                " bytes after the salt and IV, not a whole number of 32-byte blocks");

    const auto salt = std::span(buffer).first<SaltSize>();
    const auto iv = std::span(buffer).subspan<SaltSize, IvSize>();
    const auto data = std::span(buffer).subspan(HeaderSize);
    {
        // The inner scope ends the key's life, wiping it before the padding is examined.
        Rijndael256::Key key;
        WipeOnExit wipeKey(key);
        DeriveKey(passPhrase, salt, key);
        const Rijndael256 cipher(key);
        cipher.DecryptCbc(iv, data);
    }

    // Checks every pad byte without stopping at the first mismatch; the verdict alone is what counts here.
    const std::uint8_t padding = data.back();
    std::uint8_t mismatch = static_cast<std::uint8_t>(padding == 0 || padding > BlockSize);
    // The loop makes 32 rounds whatever the pad byte is, and the length check guarantees that many
    // bytes. With a last byte of 27, rounds 1 to 27 compare and rounds 28 to 32 are masked to 0.
    for (std::size_t i = 1; i <= BlockSize; ++i) {
        const std::uint8_t inPad = static_cast<std::uint8_t>(i <= padding);
        mismatch |=
            static_cast<std::uint8_t>(inPad & static_cast<std::uint8_t>(data[data.size() - i] != padding));
    }
    if (mismatch != 0)
        throw SecurityError(SecurityError::Reason::BadPadding,
                            "cipher text does not decipher under this pass phrase (bad padding): wrong pass "
                            "phrase or damaged text");

    // Padding is now known to be 1 to 32, so this cannot underflow; a single block of 32s gives an
    // empty text.
    const auto text = data.first(data.size() - padding);
    return std::string(text.begin(), text.end());
}

std::array<std::uint8_t, 32> Security::Generate256BitsOfRandomEntropy() {
    std::array<std::uint8_t, 32> bytes{};
    if (!Crypto::RandomBytes(bytes))
        throw SecurityError(SecurityError::Reason::System, "the system's secure random source failed");
    return bytes;
}

}  // namespace Pelorin
