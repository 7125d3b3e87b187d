/*
 * Keeps the screen's size and density in a World subsystem and reads them back. The getters use a
 * lookup that may come back null, with no World or no stored state, and then answer the defaults;
 * the setters need a World.
 */
#include "engine/ui/Screen.h"

#include <cassert>

#include "engine/core/World.h"

namespace engine {

namespace {

struct ScreenState final : Subsystem {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
    float dpi = Screen::DefaultDpi;
};

const ScreenState* Find() {
    World* world = World::CurrentOrNull();
    return world ? world->FindSubsystem<ScreenState>() : nullptr;
}

ScreenState& Get() {
    assert(World::CurrentOrNull() && "the screen size is kept in the World; make one first");
    return World::Current().GetSubsystem<ScreenState>();
}

}  // namespace

int Screen::Width() {
    const ScreenState* s = Find();
    return s ? s->width : DefaultWidth;
}

int Screen::Height() {
    const ScreenState* s = Find();
    return s ? s->height : DefaultHeight;
}

float Screen::Dpi() {
    const ScreenState* s = Find();
    return s ? s->dpi : DefaultDpi;
}

void Screen::SetResolution(int width, int height) {
    ScreenState& s = Get();
    // A window reported as 0 by 600 is stored as 1 by 600.
    s.width = width < 1 ? 1 : width;
    s.height = height < 1 ? 1 : height;
}

void Screen::SetDpi(float dpi) {
    // NaN fails this comparison too and becomes the default.
    Get().dpi = dpi > 0.0f ? dpi : DefaultDpi;
}

}  // namespace engine
