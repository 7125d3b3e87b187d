// The engine's seedable pseudo-random source (xoshiro128**), the same sequence on every platform for the
// same seed. Main thread only.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(std::uint32_t seed);
    static std::uint32_t NextUInt();
    // Uniform in [0, 1], both ends included.
    static float Value();
    // Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform integer in [min, max): max is excluded; returns min when max <= min.
    static int Range(int min, int max);
};

}  // namespace engine
