// A text label laid out in its element's rectangle. Depends on Graphic.h.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Where the text sits in its rectangle.
enum class TextAnchor : std::int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

template <>
struct EnumNames<TextAnchor> {
    static std::span<const EnumEntry> Entries();
};

class Text final : public Graphic {
public:
    static constexpr Color DefaultColor{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};

    Text() { color = DefaultColor; }

    // Editor-set.
    std::string text;
    std::string font;  // resource name of the font; empty uses the default font
    std::int32_t fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines at the rectangle's width; off lets them run past it

    void VisitFields(FieldVisitor& v) override {
        VisitInherited<Graphic>(*this, v);
        v("text", text);
        v("font", font);
        v("fontSize", fontSize);
        v("alignment", alignment);
        v("wrap", wrap);
    }
};

}  // namespace engine
