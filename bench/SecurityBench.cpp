// The save-file cipher: key derivation alone, the Rijndael-256 block cipher in CBC over 1 MiB, and a whole
// encipher-and-decipher of a typical save record.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <string>
#include <vector>

#include "game/data/Rijndael256.h"
#include "game/data/Security.h"

namespace {

// The salt and pass phrase are fixed, so every iteration does the same work. SHA-1 yields 20 bytes
// a block, so a 32-byte key takes two PBKDF2 blocks, each with the full iteration count. That
// count is read from Security, so the measurement follows the game's setting.
void BM_Pbkdf2Alone(benchmark::State& state) {
    const std::string passPhrase = "Ruto5067";
    std::array<unsigned char, 32> salt{};
    salt.fill(0x5a);
    std::array<unsigned char, 32> key{};
    for (auto _ : state) {
        PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                               static_cast<int>(salt.size()), Pelorin::Security::DerivationIterations,
                               static_cast<int>(key.size()), key.data());
        // Letting the key's address escape and then clobbering memory makes the compiler treat the
        // written bytes as used.
        benchmark::DoNotOptimize(key.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Pbkdf2Alone)->Unit(benchmark::kMicrosecond);

// The direction is a template argument, so the choice is settled at compile time and adds no
// branch to the timed loop.
template <bool Decipher>
void RunRijndael256(benchmark::State& state) {
    constexpr std::size_t Size = 1 << 20;
    // 1048576 / 32 = 32768 blocks with no remainder, so the integer division loses nothing. An
    // iteration of 1 ms would then be reported as 1000000 / 32768, about 30.5 ns per block.
    constexpr double Blocks = Size / Pelorin::Rijndael256::BlockSize;
    Pelorin::Rijndael256::Key key{};
    // The cast keeps the low eight bits: i = 20 gives 261, stored as 5.
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(i * 13 + 1);
    Pelorin::Rijndael256::Block iv{};
    iv.fill(0x42);
    const Pelorin::Rijndael256 cipher(key);
    // Worked on in place and not refilled, so each iteration takes the previous one's output as
    // its input.
    std::vector<std::uint8_t> data(Size, 0x61);
    for (auto _ : state) {
        if constexpr (Decipher)
            cipher.DecryptCbc(iv, data);
        else
            cipher.EncryptCbc(iv, data);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(Size));
    // Inverted rate of blocks per nanosecond: nanoseconds per 32-byte block.
    state.counters["ns_per_block"] = benchmark::Counter(
        Blocks / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A plain function for each direction gives BENCHMARK a simple name to register and report.
void BM_Rijndael256(benchmark::State& state) {
    RunRijndael256<false>(state);
}
BENCHMARK(BM_Rijndael256)->Unit(benchmark::kMicrosecond);

void BM_Rijndael256Decipher(benchmark::State& state) {
    RunRijndael256<true>(state);
}
BENCHMARK(BM_Rijndael256Decipher)->Unit(benchmark::kMicrosecond);

// About the size of a profile record with a few unlocked skins.
void BM_SecuritySaveRecordRoundTrip(benchmark::State& state) {
    const std::string record =
        R"({"nCoins":1250,"level":7,"playCount":42,"nTablets":3,"firstTime":"03/07/2024 14:05:09",)"
        R"("skins":["Humanoid","Boy","Girl"],"currentSkin":2})";
    // Each iteration deciphers the text it has just enciphered, with the same pass phrase, so the
    // time covers both directions and the strings they return.
    for (auto _ : state) {
        const std::string cipher = Pelorin::Security::Encrypt(record, "Ruto5067");
        const std::string plain = Pelorin::Security::Decrypt(cipher, "Ruto5067");
        benchmark::DoNotOptimize(plain.data());
    }
    // The length is taken from the record itself, so the label stays right when the sample text is
    // edited.
    state.SetLabel(std::to_string(record.size()) + "-byte record");
}
BENCHMARK(BM_SecuritySaveRecordRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
