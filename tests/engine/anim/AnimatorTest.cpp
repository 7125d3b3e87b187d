// Animators: triggers start the states set beside them, a disabled animator ignores them, motions lie on
// top of what else moves the figure, and every trigger is traced.
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Moves its object sideways a little each Update, as the character's movement does.
class Shifter : public Component {
public:
    // Zero keeps the model still, so that other tests see the animator's motion alone.
    float step = 0.0f;
    // Adds to the position it finds instead of setting one, so an offset that the animator failed
    // to take back would stay in the position and pile up.
    void Update() override {
        Vector3 p = transform().LocalPosition();
        p.x += step;
        transform().SetLocalPosition(p);
    }
};

// Builds a Player with a Model under it and two arms under the Model. The mover, the animator and
// its states sit together on the Model, so that movement and motion write to the same transform.
class AnimatorTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        root = &GameObject::Create("Player");
        model = &GameObject::Create("Model");
        model->transform().SetParent(&root->transform());
        shifter = &model->AddComponent<Shifter>();
        left = &GameObject::Create("LeftArm").transform();
        right = &GameObject::Create("RightArm").transform();
        left->SetParent(&model->transform());
        right->SetParent(&model->transform());
        animator = &model->AddComponent<Animator>();
        animator->leftArm = left;
        animator->rightArm = right;
        // Of these three states only Walking loops, which makes it the one a finished motion can
        // fall back to.
        State("Walking", AnimMotion::Walk, 0.8f, true);
        State("TouchGate", AnimMotion::Hop, 0.5f);
        State("GetHit", AnimMotion::Slump, 0.6f);
    }
    void TearDown() override {
        Trace::Close();
        WorldTest::TearDown();
    }
    // Adds a state beside the animator, on the same object. The trigger string is also the name
    // CurrentState reports. The reference is returned so that a test can destroy the state again.
    AnimatorState& State(const std::string& trigger, AnimMotion motion, float duration, bool loop = false) {
        auto& s = model->AddComponent<AnimatorState>();
        s.trigger = trigger;
        s.motion = motion;
        s.duration = duration;
        s.loop = loop;
        return s;
    }
    Vector3 Pos() const { return model->transform().LocalPosition(); }

    GameObject* root = nullptr;
    GameObject* model = nullptr;
    Shifter* shifter = nullptr;
    Transform* left = nullptr;
    Transform* right = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ATriggerStartsItsStateWhichEndsBackInTheLoopingStateBeforeIt) {
    animator->entryState = "Walking";
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Walking");
    EXPECT_TRUE(animator->Triggers().empty()) << "the entry state is no trigger";
    // The new state is current as soon as SetTrigger returns; no frame has to pass.
    animator->SetTrigger("TouchGate");
    EXPECT_EQ(animator->CurrentState(), "TouchGate");
    // 15 frames of 1/60 s are 0.25 s, the middle of the 0.5 s hop.
    Frames(15);
    EXPECT_GT(Pos().y, 0.3f) << "in the air half way through the hop";
    // 31 frames in all are about 0.517 s, just past the hop's end.
    Frames(16);
    EXPECT_EQ(animator->CurrentState(), "Walking") << "back to walking after 0.5 s";

    animator->SetTrigger("Chef");  // no state answers it
    EXPECT_EQ(animator->CurrentState(), "Walking");
    EXPECT_EQ(animator->Triggers(), (std::deque<std::string>{"TouchGate", "Chef"})) << "both recorded";

    animator->SetTrigger("GetHit");
    // Two seconds, far beyond the slump's 0.6 s, so a return to Walking would have shown by now.
    Frames(120);
    EXPECT_EQ(animator->CurrentState(), "GetHit") << "a slump stays slumped";
    EXPECT_LT(Pos().y, -0.3f);

    // More triggers than the memory holds: the list stays at TriggerMemory entries and keeps the
    // newest at the back.
    for (int i = 0; i < 40; ++i)
        animator->SetTrigger("T" + std::to_string(i));
    EXPECT_EQ(animator->Triggers().size(), Animator::TriggerMemory);
    EXPECT_EQ(animator->Triggers().back(), "T39");
}

TEST_F(AnimatorTest, ADisabledAnimatorIgnoresTriggersAndHoldsItsPose) {
    animator->SetTrigger("TouchGate");
    // 10 frames are about 0.17 s, so the animator is switched off in mid-hop, with a pose clearly
    // away from rest.
    Frames(10);
    const Vector3 held = Pos();
    animator->SetEnabled(false);
    animator->SetTrigger("GetHit");
    EXPECT_EQ(animator->CurrentState(), "TouchGate");
    EXPECT_EQ(animator->Triggers().size(), 1u);
    // A whole second, in which a running hop would have ended and brought the figure down.
    Frames(60);
    EXPECT_EQ(Pos(), held) << "holds the pose it had";
    // Now the component is enabled but its object is not, which has to silence triggers just the
    // same.
    model->SetActive(false);
    animator->SetEnabled(true);
    animator->SetTrigger("GetHit");
    EXPECT_EQ(animator->Triggers().size(), 1u) << "an inactive object's animator is off too";
    model->SetActive(true);
    animator->SetTrigger("GetHit");
    EXPECT_EQ(animator->CurrentState(), "GetHit");
}

TEST_F(AnimatorTest, MotionsLieOnTopOfWhatElseMovesTheFigure) {
    shifter->step = 0.01f;
    animator->entryState = "Walking";
    Frames(1);
    // With the frame above this makes 201 frames. The hop starts at frame 50 and lasts 30 of them,
    // so it is long over when the height is checked.
    for (int frame = 0; frame < 200; ++frame) {
        if (frame == 50) animator->SetTrigger("TouchGate");
        Frames(1);
    }
    // The walk and the hop never touch x: the shift is the mover's alone, 201 steps of 0.01; and the
    // motions' rises do not pile up, the height is the walk's bob.
    EXPECT_NEAR(Pos().x, 2.01f, 1e-4f);
    EXPECT_GE(Pos().y, -1e-4f);
    // The hop alone rises above 0.3, so a remnant of it would break this bound.
    EXPECT_LE(Pos().y, 0.13f);
}

TEST_F(AnimatorTest, EveryMotionMovesTheFigureAndComesBackToRest) {
    const AnimMotion motions[] = {AnimMotion::Hop,   AnimMotion::Wave, AnimMotion::Spin, AnimMotion::Punch,
                                  AnimMotion::Cheer, AnimMotion::Walk, AnimMotion::Slump};
    for (AnimMotion m : motions) {
        const std::string name(EnumName(m));
        AnimatorState& s = State(name, m, 1.0f);
        animator->SetTrigger(name);
        // This frame and the 59 below make 60, exactly the state's one second.
        Frames(1);
        float moved = 0.0f;
        for (int i = 0; i < 59; ++i) {
            Frames(1);
            // Turns are divided by 90 so that they add up with distances: a quarter turn weighs as
            // much as one unit of travel.
            const float body = Distance(Pos(), Vector3(0.0f)) +
                               Quat::Angle(model->transform().LocalRotation(), Quat::Identity) / 90.0f;
            const float arms = (Quat::Angle(left->LocalRotation(), Quat::Identity) +
                                Quat::Angle(right->LocalRotation(), Quat::Identity)) /
                               90.0f;
            // Keeps the largest value seen, because a motion that returns to rest shows nothing at
            // its end.
            moved = std::max(moved, body + arms);
        }
        EXPECT_GT(moved, 0.2f) << name << " shows";
        // Two frames more carry the time safely past the end of the state.
        Frames(2);
        // Slump is left out because it holds its final pose and stays the current state.
        if (m != AnimMotion::Slump) {
            EXPECT_LT(Distance(Pos(), Vector3(0.0f)), 1e-4f) << name << " back at rest";
            EXPECT_LT(Quat::Angle(right->LocalRotation(), Quat::Identity), 0.01f) << name;
            // No entry state is set here, so a finished motion leaves no state at all.
            EXPECT_EQ(animator->CurrentState(), "") << name;
        }
        // The destroyed state is gone at the end of a frame, which the Frames(1) closing this loop
        // provides.
        Destroy(s);
        animator->SetEnabled(false);  // keeps the pose it has; reset it for the next motion
        model->transform().SetLocalPosition({});
        model->transform().SetLocalRotation(Quat::Identity);
        model->transform().SetLocalScale(Vec3::One);
        left->SetLocalRotation(Quat::Identity);
        right->SetLocalRotation(Quat::Identity);
        animator->SetEnabled(true);
        Frames(1);
    }
}

TEST_F(AnimatorTest, EachTriggerIsTracedAndADisabledOneSaysSo) {
    Trace::OpenInMemory();
    // One frame puts the trace at t = 1/60 = 0.0167 and frame 1.
    Frames(1);
    animator->SetTrigger("TouchGate");
    animator->SetEnabled(false);
    // A refused trigger is still written to the trace, marked with enabled false; the accepted one
    // above carries no such mark.
    animator->SetTrigger("Walking_Doctor");
    EXPECT_EQ(Trace::TakeText(),
              "{\"t\":0.0167,\"frame\":1,\"event\":\"trigger\",\"object\":\"Player/"
              "Model\",\"name\":\"TouchGate\"}\n"
              "{\"t\":0.0167,\"frame\":1,\"event\":\"trigger\",\"object\":\"Player/Model\",\"name\":"
              "\"Walking_Doctor\",\"enabled\":false}\n");
}

TEST_F(AnimatorTest, TheTimelinePlayerCountsOnlyWhilePlaying) {
    auto& timeline = root->AddComponent<TimelinePlayer>();
    Frames(30);
    EXPECT_EQ(timeline.Time(), 0.0);
    EXPECT_EQ(timeline.GetState(), TimelinePlayer::State::Paused) << "nothing starts it";
    timeline.duration = 1.0f;
    timeline.Play();
    // 90 frames are 1.5 s, half a second more than the duration, so the time has to be clamped to
    // 1.0.
    Frames(90);
    EXPECT_NEAR(timeline.Time(), 1.0, 1e-9) << "held at its end";
    // Stop rewinds to zero as well as ending playback.
    timeline.Stop();
    EXPECT_EQ(timeline.Time(), 0.0);
}

}  // namespace
