/*
 * Fills the component registry, which ties the type names written in scene files to the C++
 * classes behind them. The engine's groups go in first, then the game's own types, some directly
 * and others through the registering function of their area. Code that looks types up by name,
 * such as the fuzz dictionary tool, calls this before it reads the registry.
 */
#include "game/GameComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/camera/CameraComponents.h"
#include "engine/core/ComponentType.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/track/TrackComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/audio/SoundComponents.h"
#include "game/data/Preference.h"
#include "game/data/Profile.h"
#include "game/devtools/DevTools.h"
#include "game/frame/EventManager.h"
#include "game/frame/FrameHelpers.h"
#include "game/frame/GameManager.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/gameplay/PhysicsEffectComponents.h"
#include "game/scenes/LoadingShield.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupFlyingAnimation.h"
#include "game/scenes/PopupPoppingAnimation.h"
#include "game/scenes/SamplePopup.h"
#include "game/scenes/SampleScene.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/SceneShield.h"
#include "game/scenes/TrackSampleScene.h"
#include "game/services/ServiceComponents.h"

namespace Pelorin {

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    // The game's scenes are built of the engine's UI elements as well as its own components.
    engine::RegisterUiComponents();
    engine::RegisterRenderComponents();
    engine::RegisterTrackComponents();
    engine::RegisterCameraComponents();
    engine::RegisterAnimComponents();
    engine::RegisterPhysicsComponents();
    // The string is the name a type is found by, apart from the C++ class name: a class can be
    // renamed freely, but a changed string no longer matches files that hold the old one.
    ComponentRegistry::Register<GameManager>("Pelorin.GameManager");
    ComponentRegistry::Register<EventManager>("Pelorin.EventManager");
    ComponentRegistry::Register<SceneManager>("Pelorin.SceneManager");
    ComponentRegistry::Register<Scene>("Pelorin.Scene");
    ComponentRegistry::Register<Popup>("Pelorin.Popup");
    ComponentRegistry::Register<PopupAnimation>("Pelorin.PopupAnimation");
    ComponentRegistry::Register<PopupFlyingAnimation>("Pelorin.PopupFlyingAnimation");
    ComponentRegistry::Register<PopupPoppingAnimation>("Pelorin.PopupPoppingAnimation");
    ComponentRegistry::Register<SampleScene>("Pelorin.SampleScene");
    ComponentRegistry::Register<SamplePopup>("Pelorin.SamplePopup");
    ComponentRegistry::Register<TrackSampleScene>("Pelorin.TrackSampleScene");
    ComponentRegistry::Register<Profile>("Pelorin.Profile");
    ComponentRegistry::Register<Preference>("Pelorin.Preference");
    ComponentRegistry::Register<SceneShield>("Pelorin.SceneShield");
    ComponentRegistry::Register<LoadingShield>("Pelorin.LoadingShield");
    RegisterFrameHelperComponents();
    ComponentRegistry::Register<Gameplay>("Pelorin.Gameplay");
    RegisterGameplayComponents();
    RegisterDevToolsComponents();
    RegisterPhysicsEffectComponents();
    // Also registers the engine's audio types, which is why they are not among the engine calls at
    // the top.
    RegisterSoundComponents();
    RegisterServiceComponents();
}

}  // namespace Pelorin
