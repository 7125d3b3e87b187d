// The portable crypto against the OpenSSL the desktop build uses, on inputs of every awkward length.
#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/data/PortableCrypto.h"

namespace {

TEST(PortableCryptoAgainstOpenSsl, Pbkdf2AgreesOnEveryLength) {
    // A fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    std::mt19937 rng(12345);
    // Lengths sit around the 20-byte SHA-1 digest and its 64-byte block; an HMAC key above 64
    // bytes is hashed first.
    for (std::size_t passLength : {0u, 1u, 19u, 20u, 63u, 64u, 65u, 200u}) {
        // PBKDF2 appends a 4-byte block index to the salt, so 60 fills one block exactly and 61
        // spills over.
        for (std::size_t saltLength : {0u, 1u, 32u, 60u, 61u, 64u, 130u}) {
            std::string pass(passLength, '\0');
            for (char& c : pass)
                c = static_cast<char>(rng());
            std::vector<std::uint8_t> salt(saltLength);
            for (auto& b : salt)
                b = static_cast<std::uint8_t>(rng());
            const int iterations = static_cast<int>(1 + rng() % 40);
            // From 1 to 70 bytes, so up to four 20-byte digests, the last often cut short.
            const std::size_t length = 1 + rng() % 70;
            std::vector<std::uint8_t> ours(length), theirs(length);
            ASSERT_TRUE(Pelorin::PortableCrypto::Pbkdf2HmacSha1(pass, salt, iterations, ours));
            ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1(pass.data(), static_cast<int>(pass.size()), salt.data(),
                                             static_cast<int>(salt.size()), iterations,
                                             static_cast<int>(length), theirs.data()),
                      1);
            EXPECT_EQ(ours, theirs) << passLength << " " << saltLength << " " << iterations << " " << length;
        }
    }
}

}  // namespace
