/*
 * Binds the concrete interface components to their name strings; the bases Graphic and
 * PointerTarget get no entry.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace engine {

void RegisterUiComponents() {
    // Scene files refer to these strings, so renaming one cuts off files that still use the old
    // name.
    ComponentRegistry::Register<Canvas>("UI.Canvas");
    ComponentRegistry::Register<UIRect>("UI.UIRect");
    ComponentRegistry::Register<Image>("UI.Image");
    ComponentRegistry::Register<Text>("UI.Text");
    ComponentRegistry::Register<Button>("UI.Button");
    ComponentRegistry::Register<FloatingJoystick>("UI.FloatingJoystick");
}

}  // namespace engine
