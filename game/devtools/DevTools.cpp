/*
 * Makes the developer components known to the engine's registry by name, and wakes the scene
 * object that holds them when asked to.
 */
#include "game/devtools/DevTools.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/devtools/FPS.h"
#include "game/devtools/LapReloader.h"
#include "game/devtools/Screenshot.h"

namespace Pelorin {

void RegisterDevToolsComponents() {
    engine::ComponentRegistry::Register<Screenshot>("Pelorin.Screenshot");
    engine::ComponentRegistry::Register<FPS>("Pelorin.FPS");
    engine::ComponentRegistry::Register<LapReloader>("Pelorin.LapReloader");
}

void ActivateDevTools(bool on) {
    if (!on) return;
    engine::GameObject* found = nullptr;
    // The callback returns true once a root matches; `found` stays null if none does, which leads
    // to the warning.
    engine::World::Current().ForEachSearchRoot([&](engine::GameObject& root) {
        if (root.Name() == DevToolsObjectName) found = &root;
        return found != nullptr;
    });
    if (!found) {
        engine::Log::Warning("[devtools] dev.devtools=1, but no loaded scene has a root object named '",
                             DevToolsObjectName, "'");
        return;
    }
    // Activation is one-way: passing false returns early and deactivates nothing.
    found->SetActive(true);
}

}  // namespace Pelorin
