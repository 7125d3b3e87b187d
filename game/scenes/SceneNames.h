// The engine scene name of each SceneID.
#pragma once

#include <array>
#include <string>

#include "game/scenes/SceneID.h"

namespace Pelorin {

class SceneNames {
public:
    static inline const std::array<std::string, static_cast<std::size_t>(SceneID::END)> ScenesNameArray = {
        "GameManager", "Gameplay", "Sample", "SamplePopupFlying", "SamplePopupPopping", "TrackSample"};
    static inline const std::string INVALID_SCENE = "InvalidScene";

    // The loadable name of a scene: ids 1 up to the table's end. The boot scene (id 0), END and anything
    // else give "InvalidScene".
    static const std::string& GetSceneName(SceneID id) {
        const auto i = static_cast<std::int32_t>(id);
        if (i >= 1 && i < static_cast<std::int32_t>(ScenesNameArray.size()))
            return ScenesNameArray[static_cast<std::size_t>(i)];
        return INVALID_SCENE;
    }
};

}  // namespace Pelorin
