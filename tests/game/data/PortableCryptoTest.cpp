/*
 * Compares SHA-1, HMAC-SHA1 and PBKDF2 with fixed expected digests, written as hex so that a
 * failure is readable. Inputs are chosen at block edges, where padding, key hashing and output
 * joining change course. The random and wiping helpers have no fixed answer and are checked by
 * their effects on a buffer.
 */
#include "game/data/PortableCrypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Pelorin;

// A view, not a copy: the text has to outlive the span. It keeps zero bytes, because the length
// comes from the view.
std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Two lower-case digits per byte, high half first, to match the expected strings.
std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : bytes) {
        out += Digits[b >> 4];
        out += Digits[b & 15];
    }
    return out;
}

// Published vectors: FIPS 180 for SHA-1 (padding edges at 55, 56 and 64 bytes included), RFC 2202 for HMAC.
TEST(PortableCrypto, Sha1AndHmacMatchPublishedVectors) {
    struct Case {
        std::string message, digest;
    };
    // Padding takes at least 9 bytes: 55 + 9 fills one 64-byte block, 56 needs a second, and 64 is
    // followed by a block of padding alone. The million-byte message runs through many blocks.
    const std::vector<Case> sha1 = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
        {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Case& c : sha1)
        EXPECT_EQ(Hex(PortableCrypto::Sha1(Bytes(c.message))), c.digest) << c.message.size();

    struct Mac {
        std::string key, message, digest;
    };
    const std::vector<Mac> hmac = {
        {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        // A key longer than the block is hashed first.
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
    };
    for (const Mac& c : hmac)
        EXPECT_EQ(Hex(PortableCrypto::HmacSha1(Bytes(c.key), Bytes(c.message))), c.digest) << c.message;
}

// RFC 6070, with an output longer than one SHA-1 block and a pass phrase holding a zero byte.
TEST(PortableCrypto, Pbkdf2MatchesPublishedVectors) {
    struct Case {
        std::string pass, salt;
        int iterations;
        std::size_t length;
        std::string key;
    };
    // A 25-byte key takes one whole 20-byte digest and 5 bytes of the next. The strings with a
    // zero byte are given explicit lengths, as the constructor would otherwise stop at the zero.
    const std::vector<Case> cases = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
         "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) {
        // The size of the buffer sets how many key bytes are derived.
        std::vector<std::uint8_t> out(c.length);
        ASSERT_TRUE(PortableCrypto::Pbkdf2HmacSha1(c.pass, Bytes(c.salt), c.iterations, out));
        EXPECT_EQ(Hex(out), c.key) << c.pass << " " << c.iterations;
    }
    std::vector<std::uint8_t> out(20);
    // An iteration count of zero is refused with false.
    EXPECT_FALSE(PortableCrypto::Pbkdf2HmacSha1("p", Bytes("s"), 0, out));
}

TEST(PortableCrypto, RandomBytesFillLongBuffersAndWipeClears) {
    std::vector<std::uint8_t> a(1000), b(1000);
    ASSERT_TRUE(PortableCrypto::RandomBytes(a));
    ASSERT_TRUE(PortableCrypto::RandomBytes(b));
    // Two random buffers of 1000 bytes are equal with negligible chance, so this does not fail by
    // luck.
    EXPECT_NE(a, b);
    // Past the 256-byte chunk of the system call the bytes are still filled.
    EXPECT_NE(std::vector<std::uint8_t>(a.begin() + 900, a.end()), std::vector<std::uint8_t>(100, 0));
    PortableCrypto::Wipe(a.data(), a.size());
    // Wiping zeroes the contents and leaves the vector's size alone.
    EXPECT_EQ(a, std::vector<std::uint8_t>(1000, 0));
}

}  // namespace
