// A text placed in the 3D scene that always faces the camera (a name or job label over a character). It is
// hidden by what stands in front of it and lies over what is behind. Depends on engine/core and the text
// anchors of engine/ui.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace engine {

class WorldText final : public Component {
public:
    // Editor-set.
    std::string text;
    std::string font;  // resource name of the font; empty uses the default font
    Color color = Color::White();
    float size = 0.5f;  // height of one line in world units, times the object's scale
    TextAnchor alignment = TextAnchor::MiddleCenter;  // which point of the text sits on the object
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};       // a clear colour draws no outline
    float outlineWidth = 0.15f;                       // as a fraction of the line height

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
