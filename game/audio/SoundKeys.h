// The keys of the game's sounds: each is the clip resources/Sound/<key>.wav, made by tools/make-sounds.py.
#pragma once

#include <string_view>

namespace Pelorin {

struct SoundKeys {
    static constexpr std::string_view Gate = "gate";
    static constexpr std::string_view Pickup = "pickup";
    static constexpr std::string_view Upgrade = "upgrade";
    static constexpr std::string_view TaskSuccess = "task_success";
    static constexpr std::string_view TaskFailure = "task_failure";
    static constexpr std::string_view BoxerBlow = "boxer_blow";
    static constexpr std::string_view CharacterHit = "character_hit";
    static constexpr std::string_view ButtonClick = "click";
    static constexpr std::string_view GameplayMusic = "music";
};

}  // namespace Pelorin
