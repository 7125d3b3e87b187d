// The save-file cipher: a text enciphered under a pass phrase into one line of Base64 (salt, IV, then
// Rijndael-256 CBC blocks with PKCS #7 padding; the key from PBKDF2-HMAC-SHA1) and back. Stateless, so any
// thread may call it. Depends on Rijndael256 and Base64 here and on the crypto services of Crypto.h (PBKDF2,
// the secure random source).
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Pelorin {

// A text that cannot be deciphered (or, rarely, a failure of the system's crypto services). The message
// says what was wrong with the text; it never holds the pass phrase, the key or any deciphered bytes.
class SecurityError : public std::runtime_error {
public:
    // What was wrong, for callers that explain it to the player.
    enum class Reason {
        NotBase64,   // the text is not canonical Base64
        Damaged,     // Base64, but not a salt, an IV and whole 32-byte blocks
        BadPadding,  // whole blocks that do not decipher: another pass phrase, or damaged blocks
        System,      // the crypto services failed, or the pass phrase cannot be used
    };
    SecurityError(Reason reason, const std::string& message) : std::runtime_error(message), _reason(reason) {}
    Reason GetReason() const { return _reason; }

private:
    Reason _reason;
};

class Security {
public:
    static constexpr int Keysize = 256;  // bits; the block is 256 bits as well
    static constexpr int DerivationIterations = 1000;

    // Strings are UTF-8 byte strings and pass through unchanged. Every call draws a fresh salt and IV, so
    // the same text gives a different cipher text each time.
    static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);

    // Throws SecurityError for text that is not canonical Base64, a length other than 64 bytes plus a whole,
    // non-zero number of 32-byte blocks, or bad padding (what a wrong pass phrase almost always gives).
    // There is no integrity check in this format: a wrong pass phrase can, rarely, yield meaningless text.
    static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);

    // 32 bytes from the system's cryptographically secure random source.
    static std::array<std::uint8_t, 32> Generate256BitsOfRandomEntropy();

    Security() = delete;
};

}  // namespace Pelorin
