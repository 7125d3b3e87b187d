// Root of the track sample: a figure runs a looping track while a script plays the part of the player and
// the level. It drags the floating joystick (fed as touches, like a finger), which shifts the figure across
// the track; switches virtual cameras by priority; sets animator triggers on the runner and on a fan beside
// the track; stops, resumes and restarts the follower; jumps and removes a crate; and turns the runner
// toward the fan and back. Every one of these shows in the play trace. Open it with
// --set dev.open_scene=TrackSample.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/WorldText.h"
#include "engine/track/TrackFollower.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Text.h"
#include "game/scenes/SceneBase.h"

namespace Pelorin {

class TrackSampleScene : public Scene {
public:
    static constexpr double Cycle = 24.0;  // seconds after which the script plays again
    static constexpr int Finger = 9;       // the scripted touch, clear of the mouse (0) and real touches

    // Editor-set.
    engine::Ref<engine::TrackFollower> follower;
    engine::Ref<engine::Transform> model;  // shifted sideways by the joystick, as the character's model is
    engine::Ref<engine::Animator> runner;
    engine::Ref<engine::Animator> fan;
    engine::Ref<engine::FloatingJoystick> joystick;
    std::vector<engine::Ref<engine::VirtualCamera>> cameras;  // chase (the default), side, top
    engine::Ref<engine::CameraBrain> brain;
    engine::Ref<engine::GameObject> crate;
    engine::Ref<engine::WorldText> stateLabel;
    engine::Ref<engine::Text> caption;
    float sideSpeed = 3.0f;  // world units per second at full deflection
    float sideLimit = 2.2f;  // largest shift from the track
    engine::Color tileColor{0.89f, 0.86f, 0.79f, 1.0f};

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    void LayTiles();
    void Steer();
    void DriveJoystick(double t);
    void RunScript(double from, double to);
    void Act(int step);
    void Label();
    void SetCamera(std::size_t index, int priority);

    double _time = 0.0;
    bool _touching = false;
};

}  // namespace Pelorin
