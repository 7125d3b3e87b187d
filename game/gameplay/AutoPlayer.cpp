/*
 * Plays the game through the on-screen joystick with a simulated finger. Update finds the
 * character, joystick and track follower, replans when the plan is stale, picks a sideways target
 * and hands it to Steer, which turns it into a touch position. Replan reads the level through
 * ReadRoad and gives the planner Score as its measure of what is wanted. Contacts arrive
 * separately in OnContact, which moves the goal on and sets _replan for the next steered frame.
 * Steer and Lift share the finger's state (_down, _at), which must match what the input feed was
 * last told.
 */
#include "game/gameplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Screen.h"
#include "game/gameplay/Boxer.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/GameplayUI.h"
#include "game/gameplay/Gate.h"
#include "game/gameplay/JobTool.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerModel.h"
#include "game/gameplay/ShatterOnTouch.h"

namespace Pelorin {

namespace {

using Thing = AutoPlanner::Thing;
using Outcome = TaskJob::Outcome;

// The world extent of a collider's shape, axis-aligned.
void Bounds(const engine::Collider& collider, engine::Vector3& lo, engine::Vector3& hi) {
    const engine::Transform& t = collider.transform();
    // A collider of none of the shapes below keeps this half extent, a unit box in its own space.
    engine::Vector3 half{0.5f};
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        half = box->size * 0.5f;
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        half = engine::Vector3(sphere->radius);
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
        half = engine::Vector3(capsule->radius);
        // The radius covers the two axes across the capsule and this one gets half the full
        // height: radius 0.5 and height 2 along axis 1 give (0.5, 1, 0.5).
        half[capsule->direction] = capsule->height * 0.5f;
    }
    // Starting inside out lets the first corner replace both bounds.
    lo = engine::Vector3(1e30f);
    hi = engine::Vector3(-1e30f);
    // The three low bits pick the signs on x, y and z: corner 5 (binary 101) is +x, -y, +z. All
    // eight are transformed because a rotated box can reach further along the world axes than its
    // own half extents.
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 local =
            collider.center + engine::Vector3{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                              corner & 4 ? half.z : -half.z};
        const engine::Vector3 p = t.TransformPoint(local);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

// The enabled trigger on a component's object, or null.
const engine::Collider* TriggerOf(const engine::Component& c) {
    const auto* collider = c.GetComponent<engine::Collider>();
    // A destroy request counts at once, so an object on its way out is off the road even while its
    // collider is still enabled.
    return collider && collider->Enabled() && !c.gameObject().DestroyRequested() ? collider : nullptr;
}

Thing Make(Thing::Kind kind, const engine::Collider& collider) {
    Thing t;
    t.kind = kind;
    engine::Vector3 lo, hi;
    Bounds(collider, lo, hi);
    t.xMin = lo.x;
    t.xMax = hi.x;
    t.zMin = lo.z;
    t.zMax = hi.z;
    return t;
}

std::string_view GoalName(AutoPlayer::Goal goal) {
    switch (goal) {
        case AutoPlayer::Goal::Success:
            return "success";
        case AutoPlayer::Goal::Failure:
            return "failure";
        case AutoPlayer::Goal::Refusal:
            return "refused";
    }
    return "success";
}

}  // namespace

AutoPlayer& AutoPlayer::Launch(const AutoplayPolicy& policy) {
    engine::GameObject& go = engine::GameObject::Create("Autoplay");
    engine::DontDestroyOnLoad(go);
    AutoPlayer& bot = go.AddComponent<AutoPlayer>();
    bot.SetPolicy(policy);
    engine::Log::Info("[gameplay] autoplay: ", policy.Name());
    return bot;
}

// Restarts the random series from the policy's seed and the goal from success; the contacts and
// met boxers recorded so far are kept.
void AutoPlayer::SetPolicy(const AutoplayPolicy& policy) {
    _policy = policy;
    _random.seed(policy.seed);
    _goal = Goal::Success;
    _replan = true;
}

void AutoPlayer::Awake() {
    TaskJob::Contacts().AddListener(
        *this, [this](const TaskJob& station, Outcome outcome) { OnContact(station, outcome); });
}

void AutoPlayer::OnContact(const TaskJob& station, Outcome outcome) {
    _seen.push_back({std::string(station.Kind()), outcome});
    _replan = true;
    if (dynamic_cast<const Boxer*>(&station)) {
        if (std::find(_metBoxers.begin(), _metBoxers.end(), station.Id()) == _metBoxers.end())
            _metBoxers.push_back(station.Id());
        // Fights have their own goal in BoxerGoal, so meeting a boxer does not use up a turn of
        // the stations' alternation.
        return;
    }
    if (_policy.kind != AutoplayPolicy::Kind::Mix) return;
    // Success, then failure or refusal in turn, then success again.
    if (_goal == Goal::Success) {
        // _lastMiss starts as Refusal, so the goals run success, failure, success, refusal,
        // success. Each station contact passes the turn on, whatever its outcome was.
        _goal = _lastMiss == Goal::Failure ? Goal::Refusal : Goal::Failure;
        _lastMiss = _goal;
    } else {
        _goal = Goal::Success;
    }
}

TaskJob::Outcome AutoPlayer::BoxerGoal(const TaskJob& boxer) const {
    // Mix lets each boxer hit the character once, then beats it.
    const bool met = std::find(_metBoxers.begin(), _metBoxers.end(), boxer.Id()) != _metBoxers.end();
    return _policy.kind == AutoplayPolicy::Kind::Mix && !met ? Outcome::Hit : Outcome::Beaten;
}

float AutoPlayer::Score(const TaskJob& station, Outcome outcome) const {
    if (dynamic_cast<const Boxer*>(&station)) return outcome == BoxerGoal(station) ? 100.0f : 5.0f;
    float value = 5.0f;
    switch (_goal) {
        case Goal::Success:
            value = outcome == Outcome::Success ? 100.0f : 8.0f;
            break;
        case Goal::Failure:
            // The other kind of miss is a strong second at 60, so where no failure can be had a
            // refusal is still preferred to a success at 5.
            value = outcome == Outcome::Failure ? 100.0f : outcome == Outcome::Refused ? 60.0f : 5.0f;
            break;
        case Goal::Refusal:
            value = outcome == Outcome::Refused ? 100.0f : outcome == Outcome::Failure ? 60.0f : 5.0f;
            break;
    }
    // What has not been seen yet is worth more: one run should show each kind's success and failure, and a
    // refusal.
    // Of two kinds not seen yet, the one with fewer stations left further on comes first.
    const bool seen = std::any_of(_seen.begin(), _seen.end(), [&](const Seen& s) {
        return s.outcome == outcome && (outcome == Outcome::Refused || s.kind == station.Kind());
    });
    if (seen) return value;
    const auto later = _stationsLater.find(std::string(station.Kind()));
    const int left = later == _stationsLater.end() ? 0 : later->second;
    // The bonus is 50 when no station of the kind is left further on and 45 with one left, but
    // stays above 40. An unseen second-best miss (60 + 45 = 105) thus beats a seen 100, while an
    // unseen success or miss valued at 5 or 8 ends at 58 at most and cannot displace the goal.
    return value + 40.0f + 10.0f / static_cast<float>(1 + left);
}

AutoPlanner::Road AutoPlayer::ReadRoad() {
    AutoPlanner::Road road;
    // Stations are read first so that an index in this list is also the index in road.things,
    // which is what a gate's `wakes` holds. Adding other things ahead of them would make the gates
    // point at wrong entries.
    std::vector<const TaskJob*> stations;
    for (TaskJob* station : engine::FindObjectsOfType<TaskJob>(/*includeInactive=*/true)) {
        const engine::Collider* trigger = TriggerOf(*station);
        if (!trigger) continue;  // used up: refused, beaten, or on its way out
        Thing t = Make(Thing::Kind::Station, *trigger);
        t.station = station;
        // Sleeping stations are listed too, since a gate ahead may wake them.
        t.awake = station->gameObject().ActiveInHierarchy();
        road.things.push_back(t);
        stations.push_back(station);
    }
    std::vector<float> lanes;
    for (Gate* gate : engine::FindObjectsOfType<Gate>()) {
        const engine::Collider* trigger = TriggerOf(*gate);
        if (!trigger) continue;
        Thing t = Make(Thing::Kind::Gate, *trigger);
        t.job = gate->GateJob();
        const auto it = std::find(stations.begin(), stations.end(), gate->taskJob.Get());
        // A gate whose station is unset, or has no enabled trigger, keeps -1.
        if (it != stations.end()) t.wakes = static_cast<int>(it - stations.begin());
        road.things.push_back(t);
        // Rounding to hundredths puts gates at 1.499 and 1.501 in the same lane, 1.5, so that they
        // compare equal below.
        lanes.push_back(std::round(gate->transform().Position().x * 100.0f) / 100.0f);
    }
    for (JobTool* tool : engine::FindObjectsOfType<JobTool>()) {
        if (tool->inCharacter) continue;
        if (const engine::Collider* trigger = TriggerOf(*tool)) {
            Thing t = Make(Thing::Kind::Pickup, *trigger);
            t.job = tool->JobToolType();
            road.things.push_back(t);
        }
    }
    for (ShatterOnTouch* crate : engine::FindObjectsOfType<ShatterOnTouch>())
        if (const engine::Collider* trigger = TriggerOf(*crate))
            road.things.push_back(Make(Thing::Kind::Crate, *trigger));
    // The lanes are where the gates stand; the gaps between them let the character pass pickups by.
    std::sort(lanes.begin(), lanes.end());
    // unique drops only neighbouring duplicates, hence the sort before it. Lanes -1.5, 0 and 1.5
    // then give the positions -1.5, -0.75, 0, 0.75 and 1.5.
    lanes.erase(std::unique(lanes.begin(), lanes.end()), lanes.end());
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        road.positions.push_back(lanes[i]);
        if (i + 1 < lanes.size()) road.positions.push_back((lanes[i] + lanes[i + 1]) * 0.5f);
    }
    // Without gates there is still one position, so RandomTarget does not take a remainder by
    // zero.
    if (road.positions.empty()) road.positions.push_back(0.0f);
    return road;
}

void AutoPlayer::Replan(const PlayerModel& model) {
    _replan = false;
    AutoPlanner::Runner runner;
    runner.x = model.transform().LocalPosition().x;
    runner.z = model.transform().Position().z;
    // Without a capsule, or below without a player or follower, the Runner's own defaults stand.
    if (const auto* capsule = model.GetComponent<engine::CapsuleCollider>())
        runner.radius = capsule->radius * model.transform().LossyScale().x;
    if (model.player && model.player->SplineFollower())
        runner.forwardSpeed = model.player->SplineFollower()->speed;
    runner.sideSpeed = model.moveSpeed;
    runner.job = model.CurrentJob();
    runner.tool = model.CurrentJobTool();
    const AutoPlanner::Road road = ReadRoad();
    // Stations of each kind beyond the first row of stations ahead.
    float firstRow = 1e30f;
    // A station counts as ahead once its near edge lies beyond the character's front. With none
    // ahead, firstRow stays at 1e30 and nothing is counted as later.
    for (const Thing& t : road.things)
        if (t.kind == Thing::Kind::Station && t.zMin > runner.z + runner.radius)
            firstRow = std::min(firstRow, t.zMin);
    _stationsLater.clear();
    // Stations starting within 2 units of the nearest belong to its row: with that one at 50, one
    // at 51 is left out and one at 60 is counted.
    for (const Thing& t : road.things)
        if (t.kind == Thing::Kind::Station && t.zMin > firstRow + 2.0f)
            ++_stationsLater[std::string(t.station->Kind())];
    _plan = AutoPlanner::Make(road, runner, [this](const TaskJob& s, Outcome o) { return Score(s, o); });
    // Replanning often gives the same aim again, so the event is written only when the station or
    // its expected outcome differs from the pair traced last.
    if (FollowsPlan() && _plan.station &&
        (_plan.station != _tracedStation || _plan.outcome != _tracedOutcome)) {
        _tracedStation = _plan.station;
        _tracedOutcome = _plan.outcome;
        const bool boxer = BoxerAhead();
        if (engine::Trace::On())
            engine::Trace::Event("autoplay")
                .Str("policy", _policy.Name())
                .Str("goal", boxer ? TaskJob::OutcomeName(BoxerGoal(*_plan.station)) : GoalName(_goal))
                .Object("station", _plan.station->gameObject())
                .Str("expect", TaskJob::OutcomeName(_plan.outcome));
    }
}

bool AutoPlayer::BoxerAhead() const {
    return _plan.station && dynamic_cast<const Boxer*>(_plan.station) != nullptr;
}

bool AutoPlayer::FollowsPlan() const {
    return _policy.kind != AutoplayPolicy::Kind::Random || BoxerAhead();
}

float AutoPlayer::RandomTarget(float x) {
    const double now = engine::Time::GameTime();
    if (_positions.empty()) _positions = ReadRoad().positions;
    // Each change takes two draws, first the position and then the delay. An extra draw would
    // alter the whole run that a given seed produces.
    if (now >= _nextRandomChange) {
        _randomTarget = _positions[_random() % _positions.size()];
        // Between 0.4 s and 1.6 s until the next change.
        _nextRandomChange = now + 0.4 + 1.2 * static_cast<double>(_random() % 1000) / 1000.0;
    }
    return _positions.empty() ? x : _randomTarget;
}

void AutoPlayer::Update() {
    Gameplay* gameplay = Gameplay::Instance();
    PlayerModel* model = gameplay ? gameplay->PlayerModel() : nullptr;
    GameplayUI* hud = GameplayUI::Instance();
    engine::FloatingJoystick* joystick = hud ? hud->Joystick() : nullptr;
    engine::TrackFollower* follower = model && model->player ? model->player->SplineFollower() : nullptr;
    // Between scenes some of these can be missing; the finger is lifted so that no touch stays
    // down meanwhile.
    if (!model || !joystick || !follower) {
        Lift();
        return;
    }
    const float x = model->transform().LocalPosition().x;
    const float z = model->transform().Position().z;
    if (z < _lastZ - 0.5f) _replan = true;  // thrown back and restarted behind
    _lastZ = z;
    // _replan stays set through the halt, so the first moving frame plans with the job, tool and
    // goal as they are by then.
    if (!follower->Follow()) {
        // Stopped at a station or a boxer: nothing to steer until the run goes on.
        _replan = true;
        Lift();
        return;
    }
    // This comes before FollowsPlan, which looks at the plan's station: even the random policy
    // needs a plan to know whether a boxer is next. Passing the first step's end is enough to plan
    // afresh.
    if (_replan || (!_plan.steps.empty() && z > _plan.steps.front().zEnd)) Replan(*model);
    float target = x;
    if (!FollowsPlan()) {
        target = RandomTarget(x);
    } else {
        // The first step not yet finished gives the position even before its zStart, so the
        // character moves over early. With no step left the target stays at x and the stick rests.
        for (const AutoPlanner::Step& step : _plan.steps)
            if (step.zEnd > z) {
                target = step.x;
                break;
            }
    }
    Steer(*joystick, x, target);
}

void AutoPlayer::Steer(engine::FloatingJoystick& joystick, float x, float target) {
    if (!joystick.IsActiveAndEnabled()) {
        Lift();
        return;
    }
    // Low on the screen, where the joystick's ring hides neither the character nor what lies ahead.
    const engine::Vector2 centre{static_cast<float>(engine::Screen::Width()) * 0.5f,
                                 static_cast<float>(engine::Screen::Height()) * TouchHeight};
    engine::InputFeed& feed = engine::World::Current().Feed();
    // Touching down takes a frame of its own; the drag starts only once the joystick reports that
    // it is held.
    if (!_down) {
        feed.TouchDown(Finger, centre);
        _down = true;
        _downFrames = 0;
        _at = centre;
        return;
    }
    if (!joystick.IsHeld()) {
        // Not taken (an overlay was over the screen, or the joystick was switched off and on): try anew.
        if (++_downFrames >= RetouchFrames) Lift();
        return;
    }
    const float error = target - x;
    // The push is proportional to the distance: 0.1 off gives 0.4, and 0.25 or more gives full
    // deflection. Below 0.02 the stick is centred, which keeps it from twitching around the
    // target.
    const float deflection = std::fabs(error) < Settled ? 0.0f : std::clamp(error * Gain, -1.0f, 1.0f);
    const engine::Canvas* canvas = joystick.GetComponentInParent<engine::Canvas>();
    // The range is scaled from canvas units to screen pixels: a handleRange of 60 at scale 2 makes
    // full deflection 120 pixels.
    const float pixels = joystick.handleRange * (canvas ? canvas->ScaleFactor() : 1.0f);
    // The touch began there, so the drag from there is the deflection.
    _at = {centre.x + deflection * pixels, centre.y};
    feed.TouchMove(Finger, _at);
}

// Does nothing unless the finger is down, so Update can call it on every idle frame. OnDisable may
// come when no world is left; _down is cleared all the same.
void AutoPlayer::Lift() {
    if (!_down) return;
    if (engine::World* world = engine::World::CurrentOrNull()) world->Feed().TouchUp(Finger, _at);
    _down = false;
}

}  // namespace Pelorin
