/*
 * Keeps the list of enabled followers and steps them. Followers join from OnEnable and leave from
 * OnDisable; OnUpdate walks the list once, then drops references that no longer resolve.
 */
#include "engine/track/TrackSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/track/TrackFollower.h"

namespace engine {

TrackSystem& TrackSystem::Current() {
    return World::Current().GetSubsystem<TrackSystem>();
}

void TrackSystem::Add(TrackFollower& follower) {
    const Ref<TrackFollower> ref(follower);
    // Enabling a follower twice must not make it move twice per frame.
    if (std::find(_followers.begin(), _followers.end(), ref) == _followers.end()) _followers.push_back(ref);
}

void TrackSystem::Remove(TrackFollower& follower) {
    const Ref<TrackFollower> ref(follower);
    std::erase(_followers, ref);
}

void TrackSystem::OnUpdate() {
    // A copy: an end listener may switch followers on or off.
    const std::vector<Ref<TrackFollower>> followers = _followers;
    const float dt = Time::DeltaTime();
    // Resolved again at its turn, since an earlier follower's listener may have destroyed or
    // disabled this one.
    for (const Ref<TrackFollower>& f : followers)
        if (TrackFollower* follower = f.Get(); follower && follower->IsActiveAndEnabled()) follower->Step(dt);
    std::erase_if(_followers, [](const Ref<TrackFollower>& f) { return !f; });
}

}  // namespace engine
