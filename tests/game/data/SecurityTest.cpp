/*
 * Pins down the save cipher: Base64 text over 64 bytes of salt and IV, followed by padded 32-byte
 * blocks. Stored vectors are checked in both directions, using the entry point that takes the salt
 * and IV from the caller, whereas Encrypt draws them afresh. The remaining tests cover sizes,
 * randomness, damaged texts and wrong pass phrases. The helpers that damage bytes decode, change
 * and encode again, so the Base64 stays valid and the error has to come from a later check.
 */
#include "game/data/Security.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/Base64.h"
#include "game/data/CipherTestSupport.h"
#include "game/data/SecurityTesting.h"

namespace {

using cipher_test::FromHex;
using Pelorin::Security;
using Pelorin::SecurityError;

constexpr std::string_view PassPhrase = "Ruto5067";

// A fixed salt and IV keep the tests that damage a cipher text deterministic.
std::string EncryptFixed(std::string_view plain) {
    // The salt runs from 0xa0 to 0xbf and the IV from 3 to 7 * 31 + 3 = 220, so the two differ and
    // no value overflows a byte.
    std::array<std::uint8_t, 32> salt{}, iv{};
    for (std::size_t i = 0; i < 32; ++i) {
        salt[i] = static_cast<std::uint8_t>(0xa0 + i);
        iv[i] = static_cast<std::uint8_t>(7 * i + 3);
    }
    return Pelorin::detail::EncryptWithSaltAndIv(plain, PassPhrase, salt, iv);
}

// One entry of the vector file. LoadVectors fills it by position, so the order of the members has
// to match the braces there.
struct Vector {
    std::string name, passPhrase, plainText, cipherText;
    std::vector<std::uint8_t> salt, iv;
};

std::vector<Vector> LoadVectors() {
    // If the file cannot be opened, parse throws on the failed stream and the calling test fails,
    // instead of passing over an empty list.
    std::ifstream file(std::string(JOBRUNNER_VECTORS_DIR) + "/save-cipher.json");
    const auto json = nlohmann::json::parse(file);
    std::vector<Vector> vectors;
    for (const auto& v : json.at("vectors"))
        vectors.push_back({v.at("name"), v.at("passphrase"), v.at("plaintext"), v.at("ciphertext_base64"),
                           FromHex(v.at("salt_hex").get<std::string>()),
                           FromHex(v.at("iv_hex").get<std::string>())});
    return vectors;
}

// The vector must hold at least 32 bytes and outlive the returned span, which only points into it.
std::span<const std::uint8_t, 32> Span32(const std::vector<std::uint8_t>& bytes) {
    return std::span<const std::uint8_t, 32>(bytes.data(), 32);
}

// A bad text is recorded as a failure without ending the test, because the ASSERT macros cannot be
// used in a function that returns a value.
std::vector<std::uint8_t> DecodeOrFail(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(Pelorin::Base64::Decode(text, bytes));
    return bytes;
}

TEST(Security, ReadsAndReproducesEveryVector) {
    const auto vectors = LoadVectors();
    // Without a lower bound, a file with an empty list would let the loop below pass without
    // checking anything.
    ASSERT_GE(vectors.size(), 6u);
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(Security::Decrypt(v.cipherText, v.passPhrase), v.plainText);
        EXPECT_EQ(
            Pelorin::detail::EncryptWithSaltAndIv(v.plainText, v.passPhrase, Span32(v.salt), Span32(v.iv)),
            v.cipherText);
    }
}

// Lengths around the block boundaries: n = L / 32 + 1 blocks, 64 + 32n bytes, 4 * ceil(bytes / 3) characters.
TEST(Security, RoundTripsAtBlockBoundariesAndBeyondAscii) {
    // 31 characters still fit one block with a single pad byte, while 32 need a second block that
    // is all padding; 63 and 64 repeat this one block later. The last case gives its length, 10,
    // because the constructor would otherwise stop at the nul.
    const std::string cases[] = {
        "",
        std::string(31, 'x'),
        std::string(32, 'y'),
        std::string(33, 'z'),
        std::string(63, '7'),
        std::string(64, '{'),
        "Grüße, ☃ 雪だるま 🎮 — ça va?",
        std::string("nul\0inside", 10),
    };
    for (const auto& plain : cases) {
        SCOPED_TRACE(plain);
        const std::string cipher = Security::Encrypt(plain, PassPhrase);
        const std::size_t blocks = plain.size() / 32 + 1;
        // For 32 characters: 2 blocks, 64 + 64 = 128 bytes, and 4 * (130 / 3) = 172 characters,
        // the integer division rounding up to whole groups of three.
        const std::size_t bytes = 64 + 32 * blocks;
        EXPECT_EQ(cipher.size(), 4 * ((bytes + 2) / 3));
        EXPECT_EQ(DecodeOrFail(cipher).size(), bytes);
        // Some Base64 encoders wrap long lines; here the text must stay in one piece, since
        // Decrypt rejects a line break.
        EXPECT_EQ(cipher.find_first_of("\r\n "), std::string::npos);
        EXPECT_EQ(Security::Decrypt(cipher, PassPhrase), plain);
    }
    // The shortest cipher text there is: 64 + 32 = 96 bytes, which make 32 groups of four
    // characters without any '='.
    EXPECT_EQ(Security::Encrypt("", PassPhrase).size(), 128u);
}

TEST(Security, FreshSaltAndIvEveryTime) {
    const std::string plain = R"({"nCoins":3,"level":2})";
    const std::string first = Security::Encrypt(plain, PassPhrase);
    const std::string second = Security::Encrypt(plain, PassPhrase);
    EXPECT_NE(first, second);
    EXPECT_EQ(Security::Decrypt(first, PassPhrase), plain);
    EXPECT_EQ(Security::Decrypt(second, PassPhrase), plain);

    // Salt and IV are drawn independently, so no two of the four 32-byte headers agree.
    const auto a = DecodeOrFail(first);
    const auto b = DecodeOrFail(second);
    // A set drops duplicates, so a size of four means that the two halves of each header and the
    // headers of both texts all differ.
    const std::set<std::vector<std::uint8_t>> headers{{a.begin(), a.begin() + 32},
                                                      {a.begin() + 32, a.begin() + 64},
                                                      {b.begin(), b.begin() + 32},
                                                      {b.begin() + 32, b.begin() + 64}};
    EXPECT_EQ(headers.size(), 4u);
}

// The text is taken by value, so the caller's good cipher text stays usable for the next case.
std::string Damaged(std::string text, std::size_t position, char replacement) {
    text[position] = replacement;
    return text;
}

// Flips one bit of byte `index` (counted from the end when negative) of the decoded cipher text.
std::string FlipByte(const std::string& text, long index) {
    // An index of -1 is the last byte and -33 the last byte of the block before it. The index must
    // lie within the decoded bytes.
    auto bytes = DecodeOrFail(text);
    const auto at =
        index < 0 ? bytes.size() - static_cast<std::size_t>(-index) : static_cast<std::size_t>(index);
    bytes[at] ^= 0x01;
    return Pelorin::Base64::Encode(bytes);
}

std::string EncodeZeros(std::size_t size) {
    return Pelorin::Base64::Encode(std::vector<std::uint8_t>(size));
}

TEST(Security, RejectsDamagedTextsWithoutLeakingOrLogging) {
    // 40 characters need 40 / 32 + 1 = 2 blocks, so the second holds 8 characters and 24 pad
    // bytes. The 128 bytes give 172 characters, the last one being '=', which the "missing
    // padding" case cuts off.
    const std::string good = EncryptFixed(std::string(40, 'q'));  // 64 + 2 blocks, 24 pad bytes
    ASSERT_EQ(good.size(), 172u);
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // part of the message
    };
    const char* const base64 = "not valid Base64";
    const char* const shortText = "too short";
    const char* const blocks = "whole number of 32-byte blocks";
    const char* const padding = "bad padding";
    // Flips at -1 and -20 scramble the whole last block. Flips in the block before it change a
    // single byte of the last plain block: -33 turns the final pad byte from 24 into 25, and -40
    // does the same to an inner pad byte while the final one still says 24. That last case fails
    // only if every pad byte is compared, not just the length.
    const Case cases[] = {
        {"empty", "", shortText},
        {"stray character", Damaged(good, 10, '*'), base64},
        {"URL-safe character", Damaged(good, 10, '-'), base64},
        {"trailing line break", good + "\n", base64},
        {"leading space", " " + good, base64},
        {"missing padding", good.substr(0, good.size() - 1), base64},
        {"padding inside", Damaged(good, 20, '='), base64},
        {"not Base64 at all", "this is no cipher text, just words!!", base64},
        {"64 bytes: no block", EncodeZeros(64), shortText},
        {"95 bytes", EncodeZeros(95), shortText},
        {"96 bytes minus the IV", good.substr(0, 4 * (96 / 3)).substr(44), shortText},
        {"half a block extra", EncodeZeros(96 + 16), blocks},
        {"one byte extra", EncodeZeros(97), blocks},
        {"last byte flipped", FlipByte(good, -1), padding},
        {"byte of last block flipped", FlipByte(good, -20), padding},
        {"last byte of previous block flipped", FlipByte(good, -33), padding},
        {"inner pad byte changed through the previous block", FlipByte(good, -40), padding},
        {"truncated to one block", Pelorin::Base64::Encode([&] {
             auto bytes = DecodeOrFail(good);
             // 96 bytes leave just the first block, which deciphers to 32 times 'q'. Its last
             // byte, 113, exceeds the block size and so cannot be a pad length.
             bytes.resize(96);
             return bytes;
         }()),
         padding},
    };
    engine::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only SecurityError is caught, so an exception of another type fails the test as well.
        try {
            const std::string plain = Security::Decrypt(c.text, PassPhrase);
            ADD_FAILURE() << "deciphered to " << plain.size() << " bytes";
        } catch (const SecurityError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_EQ(message.find(PassPhrase), std::string::npos) << message;
        }
    }
    // Rejecting a text must not log at all; the caller learns of it through the exception alone.
    EXPECT_TRUE(log.Lines().empty());
}

// Without an integrity check, a wrong pass phrase either fails the padding test or yields other bytes.
TEST(Security, WrongPassPhraseNeverGivesTheText) {
    const std::string plain = R"({"nCoins":120,"level":4,"skins":["Humanoid","Boy"]})";
    const std::string cipher = EncryptFixed(plain);
    // Salt and IV are fixed, so the count is the same in every run. Of the seven phrases, one may
    // slip through the padding test by chance.
    int errors = 0;
    // Mostly near misses: another letter case, a changed, missing or extra last character, and a
    // leading space. They would be accepted if the phrase were trimmed, shortened or compared
    // without regard to case.
    const std::string wrong[] = {"",          "ruto5067",  "Ruto5068",      "Ruto506",
                                 "Ruto50677", " Ruto5067", "another phrase"};
    for (const auto& phrase : wrong) {
        SCOPED_TRACE(phrase);
        try {
            EXPECT_NE(Security::Decrypt(cipher, phrase), plain);
        } catch (const SecurityError& error) {
            ++errors;
            // Searching for an empty string succeeds at position 0, so the empty phrase is
            // replaced by a character that no message should contain.
            EXPECT_EQ(std::string(error.what()).find(phrase.empty() ? "\x01" : phrase), std::string::npos);
        }
    }
    // A random last block passes PKCS #7 with a probability of about 1/250 per phrase.
    EXPECT_GE(errors, 6);

    const auto vectors = LoadVectors();
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.name);
        // The phrase tried must differ from the vector's own, and some vectors may use the one the
        // other tests share.
        const std::string other = v.passPhrase == PassPhrase ? "another phrase" : std::string(PassPhrase);
        // This demands an error for each vector, which holds for a given file because nothing here
        // is random. A new vector could pass the padding test by chance and would then need
        // another wrong phrase.
        EXPECT_THROW((void)Security::Decrypt(v.cipherText, other), SecurityError);
    }
}

TEST(Security, EntropyIsFreshEachCall) {
    const auto a = Security::Generate256BitsOfRandomEntropy();
    const auto b = Security::Generate256BitsOfRandomEntropy();
    EXPECT_NE(a, b);
    // Compares with an all-zero value, which a source that fills in nothing would return.
    EXPECT_NE(a, decltype(a){});
}

}  // namespace
