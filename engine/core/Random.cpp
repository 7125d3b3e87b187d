/*
 * Keeps one process-wide xoshiro128** state of four words, filled from a seed by InitState and
 * advanced one step by NextUInt. The float and int draws are built on that step, so the same seed
 * and the same calls repeat the same results.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
std::uint32_t s[4];
bool seeded = false;

std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint32_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}

void EnsureSeeded() {
    if (!seeded) Random::InitState(0x5EED);
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
    std::uint64_t st = seed;
    for (auto& word : s)
        word = SplitMix(st);
    // An all-zero state would stay zero forever under the shifts and xors.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
    seeded = true;
}

std::uint32_t Random::NextUInt() {
    EnsureSeeded();
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    // An empty range returns without advancing the generator.
    if (max <= min) return min;
    // Subtracting in 64 bits avoids int overflow on wide ranges. Range(2, 5) has span 3 and gives
    // 2, 3 or 4.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
}

}  // namespace engine
