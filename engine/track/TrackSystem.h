// Steps the enabled track followers once per frame, at the start of the update phase (before any
// component's Update), in the order they were enabled. A World subsystem, made by the first follower.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"

namespace engine {

class TrackFollower;

class TrackSystem final : public Subsystem {
public:
    static TrackSystem& Current();

    void Add(TrackFollower& follower);
    void Remove(TrackFollower& follower);

    void OnUpdate() override;

private:
    std::vector<Ref<TrackFollower>> _followers;
};

}  // namespace engine
