// A rectangle filled with a colour, or with a sprite tinted by it. Depends on Graphic.h.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image final : public Graphic {
public:
    // Editor-set: the sprite's resource name; empty draws the plain colour.
    std::string sprite;

    void VisitFields(FieldVisitor& v) override {
        VisitInherited<Graphic>(*this, v);
        v("sprite", sprite);
    }
};

}  // namespace engine
