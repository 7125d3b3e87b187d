// Developer aid for long unattended plays: with the setting dev.reload_at_end=1, each time the character's
// track follower arrives at the end of the level, the gameplay scene is reopened through the scene manager's
// reload, so the level is played again and again. Every lap is accounted for at its start (the first frame
// the new character runs) and at its end (the follower's end event): the objects alive then, in the log
// with the resident memory, and as the `lap` trace event. A play whose laps start with ever more objects,
// or ever more memory, leaks. Placed in the boot scene; inert without the setting. Depends on engine/track
// and the scene manager.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/track/TrackFollower.h"

namespace Pelorin {

class LapReloader : public engine::Component {
public:
    static constexpr std::string_view Setting = "dev.reload_at_end";

    void Awake() override;
    void Update() override;

    // Laps begun so far (the one running included).
    int Lap() const { return _lap; }
    // Objects alive when the running lap began.
    std::size_t ObjectsAtStart() const { return _objectsAtStart; }

private:
    void Begin(engine::TrackFollower& follower);
    void End();
    void Account(std::string_view action) const;

    engine::Ref<engine::TrackFollower> _follower;  // the running lap's character
    engine::Ref<engine::TrackFollower> _ended;     // the last lap's, until the reload removes it
    int _lap = 0;
    std::size_t _objectsAtStart = 0;
};

}  // namespace Pelorin
