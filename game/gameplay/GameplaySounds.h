// The gameplay's sound effects: a gate run through, a tool taken or grown, a station's success or failure,
// a boxer's blow and the character hit. Each moment plays its clip through the sound manager when the scenes
// have one (scenes built for tests or tools may not). Depends on game/audio.
#pragma once

#include <string_view>

namespace Pelorin {

struct GameplaySounds {
    static void Play(std::string_view key);
};

}  // namespace Pelorin
