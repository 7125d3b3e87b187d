// How the autoplay steers: `mix` aims alternately for a station's success and for its failure or refusal
// (and lets each boxer hit the character once before beating it), so that one run shows every outcome;
// `best` aims for success everywhere; `random` steers at random from a seed, except on the way to a boxer,
// which it meets as a boxer with gloves (a character thrown back once it has lost the gloves could never get
// past). Written on the command line as "mix", "best", "random" or "random:SEED".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Status.h"

namespace Pelorin {

struct AutoplayPolicy {
    enum class Kind { Mix, Best, Random };
    static constexpr std::uint32_t DefaultSeed = 1;

    Kind kind = Kind::Mix;
    std::uint32_t seed = DefaultSeed;  // for Random

    // "" reads as mix. Anything else than the forms above is an error that says what is expected.
    static engine::Result<AutoplayPolicy> Parse(std::string_view text);
    // "mix", "best" or "random:SEED".
    std::string Name() const;
};

}  // namespace Pelorin
