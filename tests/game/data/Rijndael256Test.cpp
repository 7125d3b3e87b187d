/*
 * Checks the Rijndael cipher with 256-bit blocks and keys, first against known answers for single
 * blocks and then in CBC mode. The first test ties EncryptBlock and DecryptBlock to results from
 * outside this code. The second uses EncryptBlock to build the chain by hand and compares it with
 * what EncryptCbc gives, so a fault in the block cipher shows up in the first test and a fault in
 * the chaining in the second.
 */
#include "game/data/Rijndael256.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "game/data/CipherTestSupport.h"

namespace {

using cipher_test::FromHex;
using cipher_test::ToHex;
using Pelorin::Rijndael256;

// The input may hold at most 32 bytes, the size of a block; a shorter one leaves the rest zero.
Rijndael256::Block ToBlock(const std::vector<std::uint8_t>& bytes) {
    Rijndael256::Block block{};
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

// Key, plain text and cipher text as 64 hex digits each, for 32 bytes. Results are compared as
// text, so the digits must be in lower case like those from ToHex.
struct KnownAnswer {
    const char* name;
    const char* key;
    const char* plain;
    const char* cipher;
};

// Block-cipher answers from another Rijndael implementation (256-bit block and key, one block, no chaining).
// The last one is the first block of the "32 bytes" save-cipher vector: its PBKDF2 key, plain text XOR IV and
// first cipher block.
const KnownAnswer KnownAnswers[] = {
    {"zero key and block", "0000000000000000000000000000000000000000000000000000000000000000",
     "0000000000000000000000000000000000000000000000000000000000000000",
     "c6227e7740b7e53b5cb77865278eab0726f62366d9aabad908936123a1fc8af3"},
    {"counting key and block", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d"},
    {"published Nb=8 Nk=8 example", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
    {"save-cipher vector block", "577f55c4963dbe04ee280b0c25f04990f2bc757b9f69989aa256932832e718b9",
     "8f2126118f4e294d59871dd37f44c4bd14dd3f98a061362b2cf20605e6f416b3",
     "ab768e23819c91468060666b41f8185a455e1ba0ae83a4d550c5687796be1bdd"},
};

TEST(Rijndael256, MatchesKnownAnswersBothWays) {
    for (const auto& answer : KnownAnswers) {
        SCOPED_TRACE(answer.name);
        const auto key = ToBlock(FromHex(answer.key));
        const Rijndael256 cipher(key);
        Rijndael256::Block block = ToBlock(FromHex(answer.plain));
        // Input and output are the same block, so this also checks that the cipher can work in
        // place. Decryption then starts from the computed result, not from the table.
        cipher.EncryptBlock(block, block);
        EXPECT_EQ(ToHex(block), answer.cipher);
        cipher.DecryptBlock(block, block);
        EXPECT_EQ(ToHex(block), answer.plain);
    }
}

// CBC over a buffer must equal chaining the single-block cipher by hand, and undo itself, for any key.
TEST(Rijndael256, CbcChainsBlocksAndUndoesItself) {
    // The fixed seed makes a failing trial repeat in the next run. The generator is captured by
    // reference, so each call goes on from the last and the key, IV and plain text differ.
    std::mt19937 random(20240307);
    const auto randomBytes = [&random](std::size_t size) {
        std::vector<std::uint8_t> bytes(size);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        return bytes;
    };
    for (int trial = 0; trial < 20; ++trial) {
        const auto key = ToBlock(randomBytes(32));
        const auto iv = ToBlock(randomBytes(32));
        // Lengths go from one block to five: trial 0 takes 32 bytes, trial 4 takes 160 and trial 5
        // starts again at 32. They are whole blocks, as no padding is added here.
        const auto plain = randomBytes(32 * static_cast<std::size_t>(1 + trial % 5));
        const Rijndael256 cipher(key);

        // EncryptCbc overwrites its buffer, so it gets a copy and the plain text stays for the
        // comparisons.
        std::vector<std::uint8_t> data = plain;
        cipher.EncryptCbc(iv, data);

        // The chain starts as the IV. Each step mixes in a plain block and enciphers the result,
        // which is both the expected cipher block and the input to the next step.
        Rijndael256::Block chain = iv;
        for (std::size_t offset = 0; offset < plain.size(); offset += 32) {
            for (std::size_t i = 0; i < 32; ++i)
                chain[i] ^= plain[offset + i];
            cipher.EncryptBlock(chain, chain);
            // Stops at the first wrong block, since in CBC an error carries on into the blocks
            // after it.
            ASSERT_TRUE(
                std::equal(chain.begin(), chain.end(), data.begin() + static_cast<std::ptrdiff_t>(offset)))
                << "block at " << offset;
        }

        cipher.DecryptCbc(iv, data);
        EXPECT_EQ(data, plain);
    }
}

}  // namespace
