// The jobs a gate gives and the kinds of tool the character holds. Each name, spelled as here, is also a text
// of the scene: the outfit a job switches on, the job label, the picture on a gate, and the character's
// animator triggers ("Walking_Chef", "Chef").
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/FieldVisitor.h"

namespace Pelorin {

enum class JobType : std::int32_t {
    None = 0,
    Doctor = 1,
    Artist = 2,
    Chef = 3,
    Boxing = 4,
    Worker = 5,
    Fireman = 6,
};

// The name of a job ("Chef"); a value outside the enumeration reads as its number ("9"), so a scene that
// holds one shows what it holds instead of an empty label.
std::string JobName(JobType job);

}  // namespace Pelorin

template <>
struct engine::EnumNames<Pelorin::JobType> {
    static std::span<const engine::EnumEntry> Entries();
};
