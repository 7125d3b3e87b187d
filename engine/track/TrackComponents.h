// Registers the track components under their scene-file names ("Track.SplineTrack", "Track.TrackFollower").
#pragma once

namespace engine {
void RegisterTrackComponents();
}
