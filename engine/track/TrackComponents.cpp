/*
 * Registers the track components with the component registry, each under the string name given
 * beside its type.
 */
#include "engine/track/TrackComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/track/SplineTrack.h"
#include "engine/track/TrackFollower.h"

namespace engine {

void RegisterTrackComponents() {
    ComponentRegistry::Register<SplineTrack>("Track.SplineTrack");
    ComponentRegistry::Register<TrackFollower>("Track.TrackFollower");
}

}  // namespace engine
