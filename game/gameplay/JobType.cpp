/*
 * Turns job values into text, backed by the name table the engine's enum lookup reads.
 */
#include "game/gameplay/JobType.h"

#include <array>

namespace Pelorin {

std::string JobName(JobType job) {
    const std::string_view name = engine::EnumName(job);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<std::int32_t>(job));
}

}  // namespace Pelorin

std::span<const engine::EnumEntry> engine::EnumNames<Pelorin::JobType>::Entries() {
    // Static storage keeps the returned span valid after the call. A new job needs an entry here
    // and a larger array size.
    static constexpr std::array<EnumEntry, 7> entries{{
        {0, "None"},
        {1, "Doctor"},
        {2, "Artist"},
        {3, "Chef"},
        {4, "Boxing"},
        {5, "Worker"},
        {6, "Fireman"},
    }};
    return entries;
}
