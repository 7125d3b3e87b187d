/*
 * Keeps one process-wide list of reset functions; RegisterSingletonReset adds each function once,
 * and ResetSingletonsForTests runs them in order of registration.
 */
#include "game/frame/Singleton.h"

#include <algorithm>

namespace Pelorin::detail {

namespace {
std::vector<void (*)()>& Resets() {
    // Built on first use, so a registration made during static initialisation still finds it.
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

void RegisterSingletonReset(void (*reset)()) {
    auto& r = Resets();
    if (std::find(r.begin(), r.end(), reset) == r.end()) r.push_back(reset);
}

void ResetSingletonsForTests() {
    for (auto reset : Resets())
        reset();
}

}  // namespace Pelorin::detail
