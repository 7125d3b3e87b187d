/*
 * Runs a self-playing demonstration on a spline track: a scripted cycle of animation, camera and
 * movement cues, plus simulated finger touches that steer the runner's model. Start lays tiles
 * along the track once. Each Update then advances one clock and uses it for both the touches and
 * the cues, so the gesture period and the script cycle run independently of each other. Touches
 * pass through the engine's input feed and come back as joystick values, which move the model
 * sideways. Most scene references are checked before use, so a part that is not set is skipped
 * while the rest plays on.
 */
#include "game/scenes/TrackSampleScene.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Screen.h"
#include "game/frame/GameTweens.h"

namespace Pelorin {

namespace {

enum Step {
    Hop,
    SideCamera,
    WaveAndFanCheers,
    Spin,
    ChaseCamera,
    CrateJumps,
    StopAndPunch,
    FaceTheFan,
    Cheer,
    TurnBack,
    RunOn,
    TopCamera,
    Slump,
    RestartRun,
    ChaseAgain,
    FanWaves,
};

// A time must be less than Cycle, because RunScript looks only at the cycles that the current
// frame touches.
struct Cue {
    double time;  // seconds into the cycle
    Step step;
};

// One cycle of the script, in time order.
constexpr Cue Script[] = {
    {0.5, Hop},        {2.5, SideCamera},   {3.0, WaveAndFanCheers}, {5.5, Spin},        {6.0, ChaseCamera},
    {7.0, CrateJumps}, {8.0, StopAndPunch}, {8.7, FaceTheFan},       {10.5, Cheer},      {11.2, TurnBack},
    {12.0, RunOn},     {13.0, TopCamera},   {16.0, Slump},           {18.0, RestartRun}, {18.5, ChaseAgain},
    {20.0, FanWaves},  {22.0, Hop},
};

// The scripted finger presses for 2.5 s of every 4, sweeping right and left once in between.
constexpr double GesturePeriod = 4.0;
constexpr double GestureStart = 1.2;  // after the loading overlay, which takes touches while it fades
// Start plus length is 3.7, below the period of 4, so the finger lifts before the next press
// begins.
constexpr double GestureLength = 2.5;

constexpr float TileSpacing = 1.6f;

}  // namespace

void TrackSampleScene::VisitFields(engine::FieldVisitor& v) {
    engine::VisitInherited<Scene>(*this, v);
    v("follower", follower);
    v("model", model);
    v("runner", runner);
    v("fan", fan);
    v("joystick", joystick);
    v("cameras", cameras);
    v("brain", brain);
    v("crate", crate);
    v("stateLabel", stateLabel);
    v("caption", caption);
    v("sideSpeed", sideSpeed);
    v("sideLimit", sideLimit);
    v("tileColor", tileColor);
}

// The tiles are laid only here, so the follower and its track must be set by now.
void TrackSampleScene::Start() {
    LayTiles();
    Label();
}

// The count is rounded down: a length of 40 gives 25 tiles at fractions 0, 0.04 and so on to 0.96.
// The end point gets no tile, so a closed track has no double tile at its seam. A track shorter
// than one spacing gives 0 tiles, and the division by count is never reached.
void TrackSampleScene::LayTiles() {
    if (!follower || !follower->track) return;
    engine::SplineTrack& track = *follower->track;
    const double length = track.Length();
    const int count = static_cast<int>(length / TileSpacing);
    for (int i = 0; i < count; ++i) {
        const engine::TrackSample s = track.Evaluate(static_cast<double>(i) / count);
        engine::GameObject& tile = engine::GameObject::Create("Tile");
        tile.transform().SetParent(&track.transform(), true);
        tile.transform().SetPosition(s.position + s.up * 0.03f);
        tile.transform().SetRotation(s.rotation);
        // The width reaches 0.6 past the steering limit on both sides; the 0.86 leaves a gap
        // between neighbouring tiles.
        tile.transform().SetLocalScale({2.0f * sideLimit + 1.2f, 0.06f, TileSpacing * 0.86f});
        auto& mesh = tile.AddComponent<engine::MeshRenderer>();
        mesh.mesh = engine::PrimitiveMesh::Cube;
        mesh.color = tileColor;
        mesh.castShadows = false;
    }
}

// The cues due in a frame are those between the old and the new clock value, so both are kept.
// Label comes last to show the camera choice after this frame's cues.
void TrackSampleScene::Update() {
    const double before = _time;
    _time += engine::Time::DeltaTime();
    DriveJoystick(_time);
    Steer();
    RunScript(before, _time);
    Label();
}

// Over one press the sine makes a full turn: at phase 0.625 the finger is at 0.64 of the width, at
// 1.875 at 0.36, and it ends in the middle, where the release is also sent.
void TrackSampleScene::DriveJoystick(double t) {
    if (!joystick) return;
    const double phase = std::fmod(t, GesturePeriod) - GestureStart;
    const bool down = phase >= 0.0 && phase < GestureLength;
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    const float sweep =
        down ? static_cast<float>(std::sin(2.0 * 3.14159265358979 * phase / GestureLength)) : 0.0f;
    const engine::Vector2 at{w * (0.5f + 0.14f * sweep), h * 0.2f};
    engine::InputFeed& feed = engine::World::Current().Feed();
    // Touches reach the joystick next frame, as a finger's would.
    if (down && !_touching)
        feed.TouchDown(Finger, at);
    else if (down)
        feed.TouchMove(Finger, at);
    else if (_touching)
        feed.TouchUp(Finger, at);
    // Remembering the last state is what makes a press send one TouchDown, then moves, then one
    // TouchUp.
    _touching = down;
}

void TrackSampleScene::Steer() {
    if (!joystick || !model) return;
    const float x = joystick->Horizontal();
    if (x == 0.0f) return;
    engine::Vector3 p = model->LocalPosition();
    p.x = std::clamp(p.x + sideSpeed * x * engine::Time::DeltaTime(), -sideLimit, sideLimit);
    model->SetLocalPosition(p);
}

// Runs the cues in the interval after `from` up to and including `to`, so a cue on a frame
// boundary runs once. A frame from 0.49 to 0.52 runs the Hop at 0.5. The loop over cycles catches
// cues on both sides of a wrap, and a long frame runs all it passed, in order.
void TrackSampleScene::RunScript(double from, double to) {
    const auto first = static_cast<long>(std::floor(from / Cycle));
    const auto last = static_cast<long>(std::floor(to / Cycle));
    for (long k = first; k <= last; ++k)
        for (const Cue& cue : Script) {
            const double at = static_cast<double>(k) * Cycle + cue.time;
            if (at > from && at <= to) Act(cue.step);
        }
}

void TrackSampleScene::SetCamera(std::size_t index, int priority) {
    if (index < cameras.size() && cameras[index]) cameras[index]->priority = priority;
}

// Takes an int because Step is local to this source file.
void TrackSampleScene::Act(int step) {
    auto trigger = [](engine::Ref<engine::Animator>& a, const char* name) {
        if (a) a->SetTrigger(name);
    };
    switch (static_cast<Step>(step)) {
        case Hop:
            trigger(runner, "TouchGate");
            break;
        case SideCamera:
            SetCamera(1, 20);
            break;
        case WaveAndFanCheers:
            trigger(runner, "Wave");
            trigger(fan, "Cheer");
            break;
        case Spin:
            trigger(runner, "Spin");
            break;
        case ChaseCamera:
            SetCamera(1, 5);
            break;
        case CrateJumps:
            if (engine::GameObject* c = crate.Get()) {
                const engine::Vector3 p = c->transform().Position();
                engine::Tween::Jump(c->transform(), p + engine::Vector3(6, 0, 0), 2.5f, 1, 0.9f);
                // The delay outlasts the 0.9 s jump, so the crate lands before it goes.
                engine::Destroy(*c, 1.0f);
            }
            break;
        case StopAndPunch:
            // Steering and running stay off until RunOn, from 8.0 to 12.0. In the first cycle this
            // covers the whole press from 9.2 to 11.7.
            if (joystick) joystick->SetEnabled(false);
            if (follower) follower->SetFollow(false);
            trigger(runner, "Punch");
            break;
        case FaceTheFan:
            trigger(runner, "Wave");
            if (model && fan) {
                engine::Vector3 toward = fan->transform().Position() - model->Position();
                // Dropping the height difference keeps the model upright while it turns.
                toward.y = 0.0f;
                GameTweens::Rotate(*model, engine::Quat::LookRotation(toward), 0.6f);
            }
            break;
        case Cheer:
            trigger(runner, "Cheer");
            trigger(fan, "Cheer");
            break;
        case TurnBack:
            // The follower is still stopped here, so its rotation holds as a target; the 0.6 s
            // turn ends before RunOn.
            if (model && follower) GameTweens::Rotate(*model, follower->transform().Rotation(), 0.6f);
            break;
        case RunOn:
            if (follower) follower->SetFollow(true);
            if (joystick) joystick->SetEnabled(true);
            break;
        case TopCamera:
            SetCamera(2, 20);
            break;
        case Slump:
            if (follower) follower->SetFollow(false);
            trigger(runner, "GetHit");
            break;
        case RestartRun:
            if (follower) {
                follower->SetRangeStart(0.0f);
                follower->Restart(0.0);
                // Needed because Slump switched following off.
                follower->SetFollow(true);
            }
            trigger(runner, "Walking");
            break;
        case ChaseAgain:
            SetCamera(2, 5);
            break;
        case FanWaves:
            trigger(fan, "Wave");
            break;
    }
}

void TrackSampleScene::Label() {
    if (stateLabel && runner)
        stateLabel->text = runner->CurrentState().empty() ? "-" : runner->CurrentState();
    if (caption) {
        const engine::VirtualCamera* live = brain ? engine::CameraBrain::Choose(brain->channels) : nullptr;
        caption->text = std::string("camera: ") + (live ? live->gameObject().Name() : "none");
    }
}

}  // namespace Pelorin
