// The game's scenes and how they open.
#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Pelorin {

enum class SceneID : std::int32_t {
    GameManager = 0,  // the boot scene with the long-lived services; never opened through the scene manager
    Gameplay = 1,
    // Samples a newcomer can open to try scenes and stacked popups.
    Sample = 2,
    SamplePopupFlying = 3,
    SamplePopupPopping = 4,
    // A figure running a looping track under switching cameras, steered by a scripted joystick.
    TrackSample = 5,
    END = 6,  // number of scenes; as a CloseScene argument: the topmost visible scene
};

enum class SceneOpenType : std::int32_t {
    Single = 0,    // the new scene replaces every visible scene
    Additive = 1,  // the new scene goes on top of the visible ones
};

}  // namespace Pelorin

template <>
struct engine::EnumNames<Pelorin::SceneID> {
    static std::span<const EnumEntry> Entries() {
        static constexpr EnumEntry entries[] = {
            {0, "GameManager"},        {1, "Gameplay"},    {2, "Sample"}, {3, "SamplePopupFlying"},
            {4, "SamplePopupPopping"}, {5, "TrackSample"}, {6, "END"}};
        return entries;
    }
};
