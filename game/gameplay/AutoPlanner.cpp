/*
 * Plans a runner's path by depth-first search over the rows of things ahead. Make groups the
 * things with Rows, keeps rows up to the first one with a station, and starts Walk, which tries
 * each sideways position within reach and carries job, tool, woken stations and score forward. A
 * branch ends at a station it meets or after the last row, and Finish keeps the best-scoring one.
 */
#include "game/gameplay/AutoPlanner.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Pelorin {

namespace {

using Thing = AutoPlanner::Thing;

// The character as it would be at one point of a branch. Walk copies it for each position tried,
// so sibling branches do not affect each other. `woken` holds indices into road.things.
struct State {
    JobType job = JobType::None;
    JobType tool = JobType::None;
    std::set<int> woken;
};

// rows, zStart and zEnd run in parallel, one entry per row. `path` is a single stack shared by all
// branches, while `best` holds a copy of it.
struct Search {
    const AutoPlanner::Road& road;
    const AutoPlanner::Runner& runner;
    const AutoPlanner::Scorer& score;
    std::vector<std::vector<int>> rows;
    std::vector<float> zStart, zEnd;
    std::vector<AutoPlanner::Step> path;
    AutoPlanner::Plan best;
    bool found = false;

    bool Touches(const Thing& t, float x) const {
        // Edges count as touching: with radius 0.5 at x = 2, anything that reaches into 1.5 to 2.5
        // is hit.
        return t.xMax >= x - runner.radius && t.xMin <= x + runner.radius;
    }

    void Finish(float value, const TaskJob* station, TaskJob::Outcome outcome) {
        // The first finished branch is taken even with a negative score; on a tie the earlier one
        // stays, so the order of road.positions decides between equals.
        if (found && value <= best.score) return;
        found = true;
        best.steps = path;
        best.station = station;
        best.outcome = outcome;
        best.score = value;
    }

    // Row `r` entered from sideways position `fromX`, the last row having ended at `fromZ`.
    void Walk(std::size_t r, float fromX, float fromZ, const State& state, float value) {
        if (r == rows.size()) {
            Finish(value + AutoPlanner::NoEncounterScore, nullptr, TaskJob::Outcome::Refused);
            return;
        }
        // Sideways distance that fits into the free stretch before this row. With side speed 4,
        // forward speed 8 and 6 units of road it is 3 times SpeedMargin. If the row starts before
        // fromZ the reach is 0 and only the present x passes; the 0.1 floor keeps a standing
        // runner from dividing by zero.
        const float reach = runner.sideSpeed * AutoPlanner::SpeedMargin * std::max(0.0f, zStart[r] - fromZ) /
                            std::max(runner.forwardSpeed, 0.1f);
        for (float x : road.positions) {
            if (std::fabs(x - fromX) > reach + 1e-4f) continue;
            State next = state;
            float gain = -AutoPlanner::MoveCost * std::fabs(x - fromX);
            int gates = 0;
            bool standsBeside = false;  // a gate or station in this row that the gap would brush past
            const TaskJob* met = nullptr;
            TaskJob::Outcome outcome = TaskJob::Outcome::Refused;
            for (int i : rows[r]) {
                const Thing& t = road.things[static_cast<std::size_t>(i)];
                if (t.kind == Thing::Kind::Gate || t.kind == Thing::Kind::Station) standsBeside = true;
                // Comes after the standsBeside test, so things that are not touched still count
                // there. Once a station is met, the rest of the row no longer matters.
                if (!Touches(t, x) || met) continue;
                switch (t.kind) {
                    case Thing::Kind::Gate:
                        ++gates;
                        next.job = t.job;
                        if (t.wakes >= 0) next.woken.insert(t.wakes);
                        break;
                    case Thing::Kind::Pickup:
                        if (next.tool == JobType::None || next.tool != t.job) next.tool = t.job;
                        break;
                    case Thing::Kind::Crate:
                        gain += AutoPlanner::CrateBonus;
                        break;
                    case Thing::Kind::Station:
                        // A sleeping station is run past unless a gate earlier on this branch woke
                        // it; the walk then goes on to the next row.
                        if (t.station && (t.awake || next.woken.count(i))) {
                            met = t.station;
                            outcome = t.station->Judge(next.job, next.tool);
                        }
                        break;
                }
            }
            // Between two gates the character would run through both, in no certain order.
            if (gates > 1) continue;
            // Tests x itself without the radius, so brushing a gate's edge from beside it still
            // costs GapCost.
            const bool onLane = std::find_if(rows[r].begin(), rows[r].end(), [&](int i) {
                                    const Thing& t = road.things[static_cast<std::size_t>(i)];
                                    return (t.kind == Thing::Kind::Gate || t.kind == Thing::Kind::Station) &&
                                           t.xMin <= x && x <= t.xMax;
                                }) != rows[r].end();
            if (standsBeside && !onLane) gain -= AutoPlanner::GapCost;
            path.push_back({zStart[r], zEnd[r], x});
            if (met)
                Finish(value + gain + score(*met, outcome), met, outcome);
            else
                Walk(r + 1, x, zEnd[r], next, value + gain);
            // Restores the stack for the next position; Finish has already copied the steps it
            // wanted.
            path.pop_back();
        }
    }
};

}  // namespace

// Returns indices into road.things, grouped by z and nearest first. Things whose near edge,
// widened by the radius, is not beyond fromZ are left out.
std::vector<std::vector<int>> AutoPlanner::Rows(const Road& road, float radius, float fromZ) {
    std::vector<int> order;
    for (std::size_t i = 0; i < road.things.size(); ++i)
        if (road.things[i].zMin - radius > fromZ) order.push_back(static_cast<int>(i));
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return road.things[static_cast<std::size_t>(a)].zMin < road.things[static_cast<std::size_t>(b)].zMin;
    });
    std::vector<std::vector<int>> rows;
    float end = -1e30f;
    for (int i : order) {
        const Thing& t = road.things[static_cast<std::size_t>(i)];
        // A new row opens only when the widened ranges no longer meet. With radius 0.5 and a row
        // ending at 10, a thing starting at 11 joins it and one starting at 11.5 opens the next.
        if (rows.empty() || t.zMin - radius > end + radius) {
            rows.push_back({});
            end = t.zMax;
        }
        rows.back().push_back(i);
        end = std::max(end, t.zMax);
    }
    return rows;
}

AutoPlanner::Plan AutoPlanner::Make(const Road& road, const Runner& runner, const Scorer& score) {
    // The initialisers are positional and must follow the order of Search's members.
    Search search{road, runner, score, {}, {}, {}, {}, {}, false};
    std::vector<std::vector<int>> rows = Rows(road, runner.radius, runner.z);
    // Up to the first row where a station stands, whatever comes after it is for the next plan.
    for (std::size_t r = 0; r < rows.size() && static_cast<int>(r) < MaxRows; ++r) {
        search.rows.push_back(rows[r]);
        float z0 = 1e30f, z1 = -1e30f;
        bool station = false;
        for (int i : rows[r]) {
            const Thing& t = road.things[static_cast<std::size_t>(i)];
            z0 = std::min(z0, t.zMin - runner.radius);
            z1 = std::max(z1, t.zMax + runner.radius);
            station = station || t.kind == Thing::Kind::Station;
        }
        search.zStart.push_back(z0);
        search.zEnd.push_back(z1);
        if (station) break;
    }
    if (search.rows.empty() || road.positions.empty()) return {};
    // A row the character is inside now holds it at its x until its end.
    float from = runner.z;
    // At z = 10 with radius 0.5, a thing from 9 to 12 moves `from` to 12.5, so a row starting at
    // 15 leaves 2.5 units for moving sideways.
    for (const Thing& t : road.things)
        if (t.zMin - runner.radius <= runner.z && runner.z <= t.zMax + runner.radius)
            from = std::max(from, t.zMax + runner.radius);
    State start;
    start.job = runner.job;
    start.tool = runner.tool;
    search.Walk(0, runner.x, from, start, 0.0f);
    // Still the default plan if no branch got as far as Finish, for example when no position was
    // within reach.
    return search.best;
}

}  // namespace Pelorin
