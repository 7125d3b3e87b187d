// The autoplay's planner: from the road ahead, read as things the character's collider can touch (gates,
// pickups, stations and boxers, crates) and from what the character is and holds, it picks the sideways
// position for each row of things up to the first row with a station, so that the station met there gives
// the most wanted outcome. It follows the same rules as the play (a gate gives its job and wakes its
// station, a pickup of another kind replaces the held tool, a station judges by TaskJob::Judge) and keeps
// every move within the character's sideways speed. Knows nothing of the world: the AutoPlayer reads the
// level into a Road.
#pragma once

#include <functional>
#include <vector>

#include "game/gameplay/JobType.h"
#include "game/gameplay/TaskJob.h"

namespace Pelorin {

class AutoPlanner {
public:
    struct Thing {
        enum class Kind { Gate, Pickup, Station, Crate };
        Kind kind = Kind::Gate;
        float xMin = 0, xMax = 0, zMin = 0, zMax = 0;  // the world extent of its trigger
        JobType job = JobType::None;                   // a gate's job, a pickup's kind
        int wakes = -1;                                // a gate: the index of the station it wakes
        const TaskJob* station = nullptr;              // a station or boxer
        bool awake = false;                            // a station that is switched on now
    };
    struct Road {
        std::vector<Thing> things;
        std::vector<float> positions;  // the sideways positions worth holding (lanes, and the gaps between)
    };
    // The character as it runs now.
    struct Runner {
        float x = 0, z = 0;  // sideways offset and position along the road
        float radius = 0.35f;
        float forwardSpeed = 8.0f;
        float sideSpeed = 3.0f;  // at full deflection
        JobType job = JobType::None;
        JobType tool = JobType::None;
    };
    // One row to cross at x: hold x from zStart to zEnd.
    struct Step {
        float zStart = 0, zEnd = 0, x = 0;
    };
    struct Plan {
        std::vector<Step> steps;
        const TaskJob* station = nullptr;  // the station met at the end, or null when none is in reach
        TaskJob::Outcome outcome = TaskJob::Outcome::Refused;
        float score = 0;
    };
    // How much an outcome at a station is wanted.
    using Scorer = std::function<float(const TaskJob&, TaskJob::Outcome)>;

    static constexpr float NoEncounterScore = 20.0f;
    static constexpr float CrateBonus = 2.0f;    // breaking a crate on the way is fun to watch
    static constexpr float MoveCost = 0.5f;      // per unit of sideways move
    static constexpr float GapCost = 4.0f;       // holding a gap where a gate or station stands
    static constexpr float SpeedMargin = 0.75f;  // of the sideways speed that a plan counts on
    static constexpr int MaxRows = 6;

    // The best plan through the rows ahead of `runner`; an empty plan when nothing lies ahead.
    static Plan Make(const Road& road, const Runner& runner, const Scorer& score);

    // The road's things grouped into rows that the character crosses one after another (their extents along
    // z, widened by the character's radius, overlap), ahead of `fromZ`, in order.
    static std::vector<std::vector<int>> Rows(const Road& road, float radius, float fromZ);
};

}  // namespace Pelorin
