// Virtual cameras and the brain: the live camera by priority and by recency on a tie, the blend when it
// changes, following, aiming and damping, and the camera trace line.
#include "engine/camera/VirtualCamera.h"

#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Keeps the brain and the object it moves apart: the brain writes the live camera's pose to its
// target, the Main Camera's transform, and the tests read the result from there.
class VirtualCameraTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        view = &GameObject::Create("Main Camera").transform();
        brain = &GameObject::Create("Brain").AddComponent<CameraBrain>();
        brain->target = view;
        // No blend by default, so that one frame is enough for the view to arrive at a new live
        // camera.
        brain->blendTime = 0.0f;
    }
    void TearDown() override {
        Trace::Close();
        WorldTest::TearDown();
    }
    // Cameras are enabled in the order in which they are made, so on equal priority the later call
    // wins until one is enabled again.
    VirtualCamera& Cam(const std::string& name, int priority, Vector3 at) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        auto& c = go.AddComponent<VirtualCamera>();
        c.priority = priority;
        return c;
    }

    Transform* view = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraTest, TheHighestPriorityIsLiveAndTheMostRecentlyEnabledWinsATie) {
    VirtualCamera& a = Cam("A", 10, {1, 0, 0});
    VirtualCamera& b = Cam("B", 20, {2, 0, 0});
    VirtualCamera& c = Cam("C", 15, {3, 0, 0});
    Frames(1);
    EXPECT_EQ(brain->ActiveCamera(), &b);
    EXPECT_EQ(view->Position(), Vector3(2, 0, 0)) << "the render camera's object is where the live one is";

    // The steps run in order on the same three cameras, and each starts from the state the one
    // before it left. A new step has to be worked out from that state, not from the priorities
    // given above.
    const struct {
        const char* what;
        std::function<void()> change;
        VirtualCamera* live;
    } steps[] = {
        {"a raised priority takes over", [&] { a.priority = 30; }, &a},
        {"a tie goes to the more recently enabled", [&] { c.priority = 30; }, &c},
        {"enabling again makes it the more recent",
         [&] {
             a.SetEnabled(false);
             a.SetEnabled(true);
         },
         &a},
        {"a disabled live camera hands over", [&] { a.SetEnabled(false); }, &c},
        {"so does an inactive object", [&] { c.gameObject().SetActive(false); }, &b},
        {"and a destroyed one (gone at the end of the frame)",
         [&] {
             a.SetEnabled(true);
             // With priority 1 this camera loses to B's 20 as long as B exists, so its going live
             // shows that B is gone.
             a.priority = 1;
             Destroy(b.gameObject());
             // The destroyed object leaves at the end of this frame, so the choice made in the
             // next one no longer sees it.
             Frames(1);
         },
         &a},
    };
    for (const auto& s : steps) {
        s.change();
        Frames(1);
        EXPECT_EQ(brain->ActiveCamera(), s.live) << s.what;
        // The static choice, made without a brain, has to agree with what the brain shows.
        EXPECT_EQ(CameraBrain::Choose(), s.live) << s.what;
        EXPECT_EQ(view->Position(), s.live->transform().Position()) << s.what;
    }
}

TEST_F(VirtualCameraTest, AChangeOfLiveCameraBlendsOverTheBlendTime) {
    brain->blendTime = 1.0f;
    Cam("Near", 10, {0, 0, 0});
    VirtualCamera& far = Cam("Far", 5, {10, 0, 0});
    far.transform().SetEulerAngles({0, 90, 0});
    Frames(1);
    EXPECT_EQ(view->Position(), Vector3(0, 0, 0)) << "the first camera is a cut";
    far.priority = 20;
    // 30 frames are half of the one-second blend. The easing is symmetric, so there the view is at
    // 5 of 10 units and 45 of 90 degrees.
    Frames(30);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(view->Position().x, 5.0f, 1e-3f) << "half way at half the time (eased in and out)";
    EXPECT_NEAR(view->EulerAngles().y, 45.0f, 0.05f);
    Frames(15);
    // At 45 of 60 frames a linear blend would stand at 7.5.
    EXPECT_GT(view->Position().x, 5.0f + 2.5f) << "eased: faster in the middle than linear";
    Frames(15);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(view->Position().x, 10.0f, 1e-5f);

    // A change during a blend starts from where the view stands.
    far.priority = 0;
    // Half a second into the way back, so the view is between the two cameras when the change is
    // reversed.
    Frames(30);
    const float mid = view->Position().x;
    far.priority = 20;
    Frames(1);
    // An eased blend moves slowly at its start, so one frame later the view is still near mid.
    // Starting over from the Near camera would jump by the whole of mid.
    EXPECT_NEAR(view->Position().x, mid, 0.1f);

    // Without a blend time it cuts.
    brain->blendTime = 0.0f;
    far.priority = 0;
    Frames(1);
    EXPECT_EQ(view->Position(), Vector3(0, 0, 0));
}

TEST_F(VirtualCameraTest, FollowsWithAnOffsetAimsAtItsTargetAndDampsTheWay) {
    Transform& runner = GameObject::Create("Runner").transform();
    VirtualCamera& cam = Cam("Follow", 10, {0, 0, 0});
    cam.follow = &runner;
    cam.lookAt = &runner;
    cam.offset = {0, 3, -6};
    Frames(1);
    EXPECT_EQ(view->Position(), Vector3(0, 3, -6));
    const Vector3 look = view->Rotation() * Vec3::Forward;
    // The way from (0, 3, -6) to the runner at the origin is (0, -3, 6); a dot product of 1
    // between unit vectors means the same direction.
    EXPECT_NEAR(glm::dot(look, Normalize(Vector3(0, -3, 6))), 1.0f, 1e-5f) << "aims at the runner";

    runner.SetPosition({0, 0, 10});
    Frames(1);
    // The runner's z of 10 plus the offset's -6 gives 4.
    EXPECT_EQ(view->Position(), Vector3(0, 3, 4)) << "rigid without damping";

    cam.offsetInTargetSpace = true;
    runner.SetEulerAngles({0, 90, 0});
    Frames(1);
    // A quarter turn about y carries the offset's -6 from the z axis to the x axis.
    EXPECT_NEAR(view->Position().x, -6.0f, 1e-4f) << "the offset turns with the target";

    cam.offsetInTargetSpace = false;
    cam.damping = 1.0f;
    // With the offset back in world space the camera's goal is z = 20 - 6 = 14, while the view
    // still stands at 10 from the turned offset.
    runner.SetPosition({0, 0, 20});
    Frames(1);
    const float lag = view->Position().z;  // from 10 toward 14
    EXPECT_GT(lag, 10.0f);
    EXPECT_LT(lag, 12.0f) << "damped: most of the gap is still there after a frame";
    Frames(60);
    // One percent of the gap of 4 is 0.04, which the tolerance of 0.045 just admits.
    EXPECT_NEAR(view->Position().z, 14.0f, 0.045f) << "99% of the gap closed after the damping time";
}

TEST_F(VirtualCameraTest, EachChangeOfLiveCameraWritesATraceLine) {
    // Opened before the cameras exist, so that the first choice is traced too.
    Trace::OpenInMemory();
    GameObject& rig = GameObject::Create("Rig");
    VirtualCamera& a = Cam("Run", 10, {});
    VirtualCamera& b = Cam("Fight", 5, {});
    b.transform().SetParent(&rig.transform());
    // Two frames but one line: the first choice is written at frame 1, and frame 2 changes
    // nothing.
    Frames(2);
    // Raised after frame 2, so the change is seen in frame 3, at 3/60 = 0.05 s.
    b.priority = 11;
    Frames(2);
    a.priority = 11;  // a tie: the more recent (Fight) stays
    Frames(1);
    EXPECT_EQ(Trace::TakeText(),
              "{\"t\":0.0167,\"frame\":1,\"event\":\"camera\",\"object\":\"Run\"}\n"
              "{\"t\":0.0500,\"frame\":3,\"event\":\"camera\",\"object\":\"Rig/Fight\"}\n");
}

TEST_F(VirtualCameraTest, WithoutAnyCameraTheViewStaysAndBadValuesAreMended) {
    view->SetPosition({4, 5, 6});
    Frames(2);
    EXPECT_EQ(brain->ActiveCamera(), nullptr);
    EXPECT_EQ(view->Position(), Vector3(4, 5, 6));
    VirtualCamera& c = Cam("C", 1, {});
    c.damping = -1.0f;
    // Validation turns a negative damping into 0, and below it does the same for a blend time that
    // is not a number.
    c.OnValidate();
    EXPECT_EQ(c.damping, 0.0f);
    brain->blendTime = NAN;
    brain->OnValidate();
    EXPECT_EQ(brain->blendTime, 0.0f);
    // A brain without a target moves its own object.
    brain->target = nullptr;
    Frames(1);
    EXPECT_EQ(brain->transform().Position(), Vector3(0, 0, 0));
}

TEST_F(VirtualCameraTest, ABrainShowsOnlyTheCamerasOfItsChannels) {
    VirtualCamera& level = Cam("Level", 10, {1, 0, 0});
    VirtualCamera& sample = Cam("Sample", 50, {2, 0, 0});
    // Channels are a bit mask: 2 is the second bit alone, and the 3 used further down sets the
    // first and second together.
    sample.channels = 2;
    Transform& sampleView = GameObject::Create("Sample View").transform();
    auto& sampleBrain = sampleView.gameObject().AddComponent<CameraBrain>();
    sampleBrain.channels = 2;
    sampleBrain.blendTime = 0.0f;
    Frames(1);
    EXPECT_EQ(brain->ActiveCamera(), &level) << "the higher priority is on another channel";
    EXPECT_EQ(sampleBrain.ActiveCamera(), &sample);
    EXPECT_EQ(sampleView.Position(), Vector3(2, 0, 0));
    // Called without a mask, Choose compares cameras across channels, so 50 beats 10.
    EXPECT_EQ(CameraBrain::Choose(), &sample) << "all channels";
    level.channels = 3;  // on both
    // Above Sample's 50, so Level wins on the second channel as soon as it belongs to it.
    level.priority = 60;
    Frames(1);
    EXPECT_EQ(sampleBrain.ActiveCamera(), &level);
}

}  // namespace
