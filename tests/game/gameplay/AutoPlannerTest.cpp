// The autoplay's planner on small roads made by hand: it follows the play's rules (gates give jobs and wake
// their stations, pickups replace or keep the tool, stations judge), reaches only what the sideways speed
// allows, never runs between two gates, and slips between pickups when that serves its aim.
#include <gtest/gtest.h>

#include "game/gameplay/ArtistTask.h"
#include "game/gameplay/AutoPlanner.h"
#include "game/gameplay/AutoplayPolicy.h"
#include "game/gameplay/Boxer.h"
#include "game/gameplay/ChefTask.h"
#include "game/gameplay/DoctorTask.h"

using namespace Pelorin;
using Thing = AutoPlanner::Thing;
using Outcome = TaskJob::Outcome;

namespace {

// Lane centres lie 2.6 apart, so pickups 0.7 wide to each side leave a free strip between lanes:
// the middle one ends at 0.7 and the right one begins at 1.9.
constexpr float L = -2.6f, C = 0.0f, R = 2.6f;

class AutoPlannerTest : public testing::Test {
protected:
    void SetUp() override {
        // The two extra positions, 1.3 to each side, stand midway between lanes. The planner may
        // choose them where slipping past pickups pays, and the tests check that it does not use
        // them at a gate.
        road.positions = {L, -1.3f, C, 1.3f, R};
        runner.z = 0;
        runner.x = C;
        // With 6 sideways to 8 forward the runner shifts 0.75 per unit of road, so changing one
        // lane (2.6) takes about 3.5 units. The rows of FirstSection lie at least 7 apart, so
        // speed limits nothing unless a test lowers it.
        runner.sideSpeed = 6;
        runner.forwardSpeed = 8;
    }
    // Returns the index in road.things, not a reference, because a later push_back may move the
    // elements. Gates name the station they wake by this index.
    int Add(Thing::Kind kind, float x, float z, JobType job = JobType::None, float halfWidth = 0.7f) {
        Thing t;
        t.kind = kind;
        t.xMin = x - halfWidth;
        t.xMax = x + halfWidth;
        t.zMin = z - 0.2f;
        t.zMax = z + 0.2f;
        t.job = job;
        road.things.push_back(t);
        return static_cast<int>(road.things.size()) - 1;
    }
    // The road keeps just the address of the task, so the task has to outlive the plan; the tests
    // pass the fixture's own members and compare plan.station with their addresses.
    int Station(const TaskJob& station, float x, float z, bool awake = false) {
        const int i = Add(Thing::Kind::Station, x, z, JobType::None, 0.9f);
        road.things[static_cast<std::size_t>(i)].station = &station;
        road.things[static_cast<std::size_t>(i)].awake = awake;
        return i;
    }
    // `wakes` is the index of a station already added, or -1 when the gate wakes none.
    void Gate(JobType job, float x, float z, int wakes) {
        road.things[static_cast<std::size_t>(Add(Thing::Kind::Gate, x, z, job, 1.15f))].wakes = wakes;
    }
    // The section of the shipped level's first part: gates, two rows of pickups, one station per lane.
    void FirstSection() {
        // Stations come first although they lie farthest along the road, since the gates below
        // need their indices.
        const int doctor = Station(clinic, L, 44);
        const int chef = Station(diner, C, 44);
        const int artist = Station(easel, R, 44);
        Gate(JobType::Doctor, L, 14, doctor);
        Gate(JobType::Chef, C, 14, chef);
        Gate(JobType::Artist, R, 14, artist);
        for (float z : {24.0f, 31.0f}) {
            Add(Thing::Kind::Pickup, L, z, JobType::Doctor);
            Add(Thing::Kind::Pickup, C, z, JobType::Chef);
            Add(Thing::Kind::Pickup, R, z, JobType::Artist);
        }
    }
    // Wants `outcome` at stations of `kind` (any kind when empty).
    static AutoPlanner::Scorer Want(Outcome outcome, std::string kind = {}) {
        // Captures by value, because the scorer is called after Want has returned. With Success
        // and "Artist", the easel's success scores 100, while a chef's success or an artist's
        // failure scores 5.
        return [outcome, kind](const TaskJob& s, Outcome o) {
            return o == outcome && (kind.empty() || s.Kind() == kind) ? 100.0f : 5.0f;
        };
    }

    AutoPlanner::Road road;
    AutoPlanner::Runner runner;
    DoctorTask clinic;
    ChefTask diner;
    ArtistTask easel;
    Boxer boxer;
};

}  // namespace

TEST_F(AutoPlannerTest, RowsGroupWhatIsCrossedTogether) {
    FirstSection();
    const auto rows = AutoPlanner::Rows(road, 0.35f, 0.0f);
    ASSERT_EQ(rows.size(), 4u) << "gates, two rows of pickups, stations";
    for (const auto& row : rows)
        EXPECT_EQ(row.size(), 3u);
    // From z 20 the gates, which end at 14.2, are behind, leaving the rows at 24, 31 and 44.
    EXPECT_EQ(AutoPlanner::Rows(road, 0.35f, 20.0f).size(), 3u) << "only what lies ahead";
}

TEST_F(AutoPlannerTest, ASuccessKeepsTheLaneOfTheJobAndItsTool) {
    FirstSection();
    const AutoPlanner::Plan plan = AutoPlanner::Make(road, runner, Want(Outcome::Success, "Artist"));
    ASSERT_EQ(plan.station, &easel);
    EXPECT_EQ(TaskJob::OutcomeName(plan.outcome), "success");
    // One step per row: gate, first pickup, second pickup, station. The tests below index the
    // steps in this order, so this size check has to stop the test before they do.
    ASSERT_EQ(plan.steps.size(), 4u);
    for (const auto& step : plan.steps)
        EXPECT_EQ(step.x, R);
    EXPECT_LT(plan.steps.front().zStart, 14.0f);
    EXPECT_GT(plan.steps.back().zEnd, 44.0f);
}

TEST_F(AutoPlannerTest, ARefusalTakesTheJobInOneLaneAndARefusedToolInAnother) {
    FirstSection();
    const AutoPlanner::Plan plan = AutoPlanner::Make(road, runner, Want(Outcome::Refused));
    ASSERT_NE(plan.station, nullptr);
    EXPECT_EQ(TaskJob::OutcomeName(plan.outcome), "refused");
    // The gate and the station are in one lane, the tool taken last in another.
    ASSERT_EQ(plan.steps.size(), 4u);
    // Step 1 is left unchecked: the pickup of step 2 replaces whatever tool was taken there, so
    // the first row does not decide the outcome.
    EXPECT_EQ(plan.steps[0].x, plan.steps[3].x);
    EXPECT_NE(plan.steps[2].x, plan.steps[3].x);
}

TEST_F(AutoPlannerTest, AFailureWithEmptyHandsSlipsBetweenThePickups) {
    FirstSection();
    const AutoPlanner::Plan plan = AutoPlanner::Make(road, runner, Want(Outcome::Failure, "Chef"));
    ASSERT_EQ(plan.station, &diner);
    EXPECT_EQ(TaskJob::OutcomeName(plan.outcome), "failure");
    ASSERT_EQ(plan.steps.size(), 4u);
    EXPECT_EQ(plan.steps[0].x, C);
    // Passing on the left or the right is equally good on this symmetric road, hence the absolute
    // value. The exact comparison relies on a step's x being one of road.positions unchanged.
    EXPECT_EQ(std::fabs(plan.steps[1].x), 1.3f) << "between two lanes of pickups";
    EXPECT_EQ(std::fabs(plan.steps[2].x), 1.3f);
    EXPECT_EQ(plan.steps[3].x, C);
}

TEST_F(AutoPlannerTest, ItReachesOnlyWhatTheSidewaysSpeedAllows) {
    FirstSection();
    // By the gates' near edge at 13.8 the runner can drift 0.5 * 13.8 / 8, about 0.86, while the
    // artist's gate begins at 1.45. That gate is never crossed, so the easel stays asleep even if
    // its lane could be reached later.
    runner.sideSpeed = 0.5f;  // barely a lane in all the way to the gates
    const AutoPlanner::Plan plan = AutoPlanner::Make(road, runner, Want(Outcome::Success, "Artist"));
    EXPECT_NE(plan.station, &easel) << "the artist's lane is out of reach";
    float x = runner.x, z = runner.z;
    for (const auto& step : plan.steps) {
        // The shift has to fit between the end of the previous step and the start of this one, as
        // x is held while a row is crossed. The small allowance covers float rounding.
        EXPECT_LE(std::fabs(step.x - x), runner.sideSpeed * (step.zStart - z) / runner.forwardSpeed + 1e-3f);
        x = step.x;
        z = step.zEnd;
    }
}

TEST_F(AutoPlannerTest, ItNeverRunsBetweenTwoGates) {
    FirstSection();
    for (Outcome o : {Outcome::Success, Outcome::Failure, Outcome::Refused}) {
        const AutoPlanner::Plan plan = AutoPlanner::Make(road, runner, Want(o));
        // Guards front() below, which is undefined on an empty vector.
        ASSERT_FALSE(plan.steps.empty());
        // Gates reach 1.15 to each side, so the middle one ends at 1.15 and the right one begins
        // at 1.45. Position 1.3 would pass through that gap without a job, so the first step has
        // to be a lane centre.
        EXPECT_TRUE(plan.steps.front().x == L || plan.steps.front().x == C || plan.steps.front().x == R);
    }
}

TEST_F(AutoPlannerTest, ASleepingStationIsNotMetAndAnAwakeOneIs) {
    // A doctor station nobody woke stands in the middle lane; an awake one on the left.
    Station(clinic, C, 20, /*awake=*/false);
    Station(diner, L, 20, /*awake=*/true);
    // The tool is given directly because this road has no pickups; it is the wrong one for the
    // diner, so meeting it is a failure.
    runner.tool = JobType::Boxing;
    const AutoPlanner::Plan none = AutoPlanner::Make(road, runner, Want(Outcome::Success));
    // Meeting the diner would still score 5 as an unwanted outcome, yet the plan is expected to
    // pass it by.
    EXPECT_EQ(none.station, nullptr) << "no success in reach: it meets nothing";
    const AutoPlanner::Plan fail = AutoPlanner::Make(road, runner, Want(Outcome::Failure));
    EXPECT_EQ(fail.station, &diner);
}

TEST_F(AutoPlannerTest, ABoxerAcrossTheRoadIsMetInEveryLane) {
    // Neither gate wakes anything: the boxer below is awake from the start.
    Gate(JobType::Boxing, L, 10, -1);
    Gate(JobType::Fireman, C, 10, -1);
    Add(Thing::Kind::Pickup, L, 20, JobType::Boxing);
    Add(Thing::Kind::Pickup, C, 20, JobType::Worker);
    // Reaching 5.2 to each side of the middle, the boxer covers all the positions from -2.6 to
    // 2.6, so no sideways move avoids it and just the job and tool decide the outcome.
    const int b = Add(Thing::Kind::Station, C, 36, JobType::None, 5.2f);
    road.things[static_cast<std::size_t>(b)].station = &boxer;
    road.things[static_cast<std::size_t>(b)].awake = true;
    const AutoPlanner::Plan beat = AutoPlanner::Make(road, runner, Want(Outcome::Beaten));
    EXPECT_EQ(TaskJob::OutcomeName(beat.outcome), "beaten");
    EXPECT_EQ(beat.steps[0].x, L);
    EXPECT_EQ(beat.steps[1].x, L);
    const AutoPlanner::Plan hit = AutoPlanner::Make(road, runner, Want(Outcome::Hit));
    EXPECT_EQ(TaskJob::OutcomeName(hit.outcome), "hit");
}

TEST_F(AutoPlannerTest, AnEmptyRoadGivesAnEmptyPlan) {
    const AutoPlanner::Plan plan = AutoPlanner::Make(road, runner, Want(Outcome::Success));
    EXPECT_TRUE(plan.steps.empty());
    EXPECT_EQ(plan.station, nullptr);
}

TEST(AutoplayPolicyTest, ReadsEveryFormAndRefusesTheRest) {
    // `name` is the full form the policy reports, not the text given: empty text gives "mix", and
    // "random" takes seed 1 and reports "random:1". The last row holds the largest 32-bit seed.
    const struct {
        const char* text;
        AutoplayPolicy::Kind kind;
        std::uint32_t seed;
        const char* name;
    } good[] = {{"", AutoplayPolicy::Kind::Mix, 1, "mix"},
                {"mix", AutoplayPolicy::Kind::Mix, 1, "mix"},
                {"best", AutoplayPolicy::Kind::Best, 1, "best"},
                {"random", AutoplayPolicy::Kind::Random, 1, "random:1"},
                {"random:42", AutoplayPolicy::Kind::Random, 42, "random:42"},
                {"random:4294967295", AutoplayPolicy::Kind::Random, 4294967295u, "random:4294967295"}};
    for (const auto& g : good) {
        const auto policy = AutoplayPolicy::Parse(g.text);
        // Stops the test before Value() is asked of a failed parse.
        ASSERT_TRUE(policy) << g.text;
        EXPECT_EQ(policy.Value().kind, g.kind) << g.text;
        EXPECT_EQ(policy.Value().seed, g.seed) << g.text;
        EXPECT_EQ(policy.Value().Name(), g.name);
    }
    // Reading is exact: capitals, a leading space, a missing or negative seed and a seed on "best"
    // are refused. 4294967296 is one past the largest seed and must be an error, not wrap round to
    // 0.
    for (const char* bad : {"Mix", "worst", "random:", "random:x", "random:-1", "random:4294967296",
                            "random1", "best:2", " mix"}) {
        const auto policy = AutoplayPolicy::Parse(bad);
        EXPECT_FALSE(policy) << bad;
        // The error has to quote the refused text, so "best:2" must yield a message containing
        // "not 'best:2'".
        EXPECT_NE(policy.Error().find(std::string("not '") + bad + "'"), std::string::npos) << policy.Error();
    }
}
