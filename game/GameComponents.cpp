#include "game/GameComponents.h"

#include "engine/core/ComponentType.h"
#include "game/frame/EventManager.h"
#include "game/frame/FrameHelpers.h"
#include "game/frame/GameManager.h"
#include "game/scenes/Popup.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/SceneShield.h"

namespace Pelorin {

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GameManager>("Pelorin.GameManager");
    ComponentRegistry::Register<EventManager>("Pelorin.EventManager");
    ComponentRegistry::Register<SceneManager>("Pelorin.SceneManager");
    ComponentRegistry::Register<Scene>("Pelorin.Scene");
    ComponentRegistry::Register<Popup>("Pelorin.Popup");
    ComponentRegistry::Register<PopupAnimation>("Pelorin.PopupAnimation");
    ComponentRegistry::Register<SceneShield>("Pelorin.SceneShield");
    ComponentRegistry::Register<LoadingShield>("Pelorin.LoadingShield");
    RegisterFrameHelperComponents();
}

}  // namespace Pelorin
