// The project's layer numbers and their masks (1 shifted left by the layer number).
#pragma once

namespace Pelorin {

struct Layers {
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int Ignore_Raycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Ground = 12;

    static constexpr int DefaultMask = 1 << Default;
    static constexpr int TransparentFXMask = 1 << TransparentFX;
    static constexpr int Ignore_RaycastMask = 1 << Ignore_Raycast;
    static constexpr int WaterMask = 1 << Water;
    static constexpr int UIMask = 1 << UI;
    static constexpr int GroundMask = 1 << Ground;
};

}  // namespace Pelorin
