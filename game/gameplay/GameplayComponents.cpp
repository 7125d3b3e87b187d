/*
 * Ties the gameplay's component classes to the text names by which scene files ask for them. It is
 * one flat run of registrations, with no state of its own.
 */
#include "game/gameplay/GameplayComponents.h"

#include "engine/core/ComponentType.h"
#include "game/gameplay/ArtistTask.h"
#include "game/gameplay/AutoPlayer.h"
#include "game/gameplay/Boxer.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/ChefTask.h"
#include "game/gameplay/DoctorTask.h"
#include "game/gameplay/GameplayUI.h"
#include "game/gameplay/Gate.h"
#include "game/gameplay/JobTool.h"
#include "game/gameplay/JobToolController.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/Movement.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerModel.h"
#include "game/gameplay/ShatterOnTouch.h"
#include "game/gameplay/SkinController.h"
#include "game/gameplay/WorkerTask.h"

namespace Pelorin {

// The strings are the half of each pair that scene files store. Renaming a class needs only its
// template argument changed here, but changing a string leaves scenes that use the old one without
// a match. A new component type needs both its include above and an entry here.
void RegisterGameplayComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Level>("Pelorin.Level");
    ComponentRegistry::Register<GameplayUI>("Pelorin.GameplayUI");
    ComponentRegistry::Register<CameraController>("Pelorin.CameraController");
    ComponentRegistry::Register<Player>("Pelorin.Player");
    ComponentRegistry::Register<Movement>("Pelorin.Movement");
    ComponentRegistry::Register<PlayerModel>("Pelorin.PlayerModel");
    ComponentRegistry::Register<SkinController>("Pelorin.SkinController");
    ComponentRegistry::Register<JobTool>("Pelorin.JobTool");
    ComponentRegistry::Register<JobToolController>("Pelorin.JobToolController");
    ComponentRegistry::Register<Gate>("Pelorin.Gate");
    ComponentRegistry::Register<ArtistTask>("Pelorin.ArtistTask");
    // Stations are entered under their concrete classes; a gate's link goes through the base
    // TaskJob, which has no entry.
    ComponentRegistry::Register<ChefTask>("Pelorin.ChefTask");
    ComponentRegistry::Register<DoctorTask>("Pelorin.DoctorTask");
    ComponentRegistry::Register<WorkerTask>("Pelorin.WorkerTask");
    ComponentRegistry::Register<Boxer>("Pelorin.Boxer");
    ComponentRegistry::Register<ShatterOnTouch>("Pelorin.ShatterOnTouch");
    ComponentRegistry::Register<AutoPlayer>("Pelorin.AutoPlayer");
}

}  // namespace Pelorin
