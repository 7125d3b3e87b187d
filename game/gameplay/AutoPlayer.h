// The autoplay: a bot that plays the gameplay scene by itself, for headless runs and demonstrations. It reads
// the level ahead (gates and the stations they wake, pickups, stations, boxers, crates), plans the lanes to
// take with the AutoPlanner under its policy, and steers the HUD's joystick as a finger would: it touches
// the screen, drags toward the side it wants and lets go, through the input feed. It lives on an object of
// its own that outlasts scene loads and waits for the gameplay scene. Writes the `autoplay` trace event when
// it settles on a new aim. Depends on engine/core (input feed), engine/ui (joystick, canvas) and the
// gameplay components.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "game/gameplay/AutoPlanner.h"
#include "game/gameplay/AutoplayPolicy.h"

namespace engine {
class FloatingJoystick;
}

namespace Pelorin {

class PlayerModel;

class AutoPlayer : public engine::Component {
public:
    static constexpr int Finger = 7;         // the touch the bot steers with
    static constexpr float Gain = 4.0f;      // full deflection from this far off, in world units: 1 / Gain
    static constexpr float Settled = 0.02f;  // close enough to its aim to let the stick rest
    static constexpr int RetouchFrames = 3;  // a touch the joystick has not taken by then is lifted
    static constexpr float TouchHeight =
        0.18f;  // where the finger goes down, a fraction of the screen height

    // What the bot aims for at the next station.
    enum class Goal { Success, Failure, Refusal };

    // Makes the bot's object, kept across scene loads, playing by `policy`.
    static AutoPlayer& Launch(const AutoplayPolicy& policy);

    void SetPolicy(const AutoplayPolicy& policy);
    const AutoplayPolicy& Policy() const { return _policy; }
    Goal NextGoal() const { return _goal; }

    // The station contacts seen so far: the station's kind and the outcome, in order.
    struct Seen {
        std::string kind;
        TaskJob::Outcome outcome;
    };
    const std::vector<Seen>& Contacts() const { return _seen; }

    // The road ahead as the planner reads it, from the loaded scenes.
    static AutoPlanner::Road ReadRoad();

    void Awake() override;
    void Update() override;
    void OnDisable() override { Lift(); }

private:
    void OnContact(const TaskJob& station, TaskJob::Outcome outcome);
    float Score(const TaskJob& station, TaskJob::Outcome outcome) const;
    TaskJob::Outcome BoxerGoal(const TaskJob& boxer) const;
    void Replan(const PlayerModel& model);
    bool BoxerAhead() const;
    // Whether the steering follows the plan: always but under the random policy, which still plays the
    // boxers as best does (a character thrown back by a boxer may find the gloves it lost gone, since
    // picked-up tools stay gone, and would then never get past).
    bool FollowsPlan() const;
    float RandomTarget(float x);
    void Steer(engine::FloatingJoystick& joystick, float x, float target);
    void Lift();

    AutoplayPolicy _policy;
    std::mt19937 _random{AutoplayPolicy::DefaultSeed};
    Goal _goal = Goal::Success;
    Goal _lastMiss = Goal::Refusal;  // the failure-side goal aimed for last, so the next one is the other
    std::vector<engine::ObjectId> _metBoxers;  // boxers that have met the character
    std::vector<Seen> _seen;
    std::map<std::string, int> _stationsLater;  // stations of each kind beyond the next row of them

    AutoPlanner::Plan _plan;
    bool _replan = true;
    float _lastZ = 0.0f;
    const TaskJob* _tracedStation = nullptr;
    TaskJob::Outcome _tracedOutcome = TaskJob::Outcome::Refused;

    std::vector<float> _positions;  // for the random policy
    float _randomTarget = 0.0f;
    double _nextRandomChange = 0.0;

    bool _down = false;  // the bot's finger is on the screen
    int _downFrames = 0;
    engine::Vector2 _at{0.0f};
};

}  // namespace Pelorin
