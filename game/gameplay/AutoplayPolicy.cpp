/*
 * Turns the autoplay policy's text form into a value and back. Parse reads what Name writes, to
 * the same kind and, for random, the same seed.
 */
#include "game/gameplay/AutoplayPolicy.h"

#include <charconv>

namespace Pelorin {

engine::Result<AutoplayPolicy> AutoplayPolicy::Parse(std::string_view text) {
    AutoplayPolicy policy;
    if (text.empty() || text == "mix") return policy;
    if (text == "best") {
        policy.kind = Kind::Best;
        return policy;
    }
    constexpr std::string_view random = "random";
    // Only the prefix is compared, so "randomly" and "random:" enter here too and then fall
    // through to the error at the end.
    if (text.substr(0, random.size()) == random) {
        policy.kind = Kind::Random;
        std::string_view rest = text.substr(random.size());
        if (rest.empty()) return policy;
        if (rest.front() == ':' && rest.size() > 1) {
            rest.remove_prefix(1);
            std::uint32_t seed = 0;
            const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), seed);
            // Parsing stops at the first character that is no digit, so the end check rejects
            // "12x"; 4294967296 overflows 32 bits and fails through ec.
            if (ec == std::errc{} && end == rest.data() + rest.size()) {
                policy.seed = seed;
                return policy;
            }
        }
    }
    return engine::Status::Failure(
        "the autoplay policy is mix, best, random or random:SEED (a whole number "
        "from 0 to 4294967295), not '" +
        std::string(text) + "'");
}

std::string AutoplayPolicy::Name() const {
    switch (kind) {
        case Kind::Mix:
            return "mix";
        case Kind::Best:
            return "best";
        case Kind::Random:
            return "random:" + std::to_string(seed);
    }
    return "mix";
}

}  // namespace Pelorin
