// The held tools' own part of a task: the doctor's injection, the chef's dish flying to its target, and
// nothing from the other kinds.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tests/game/gameplay/StationFixture.h"

using namespace Pelorin;
using gameplay_test::StationTest;

namespace {

// Calls DoTask directly on the character's held tools against a free-standing target, with no
// station running the task.
class JobToolTask : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        Build();
        target = &engine::GameObject::Create("Target").transform();
        target->SetPosition({3, 1, 6});
        // Turned a quarter about y, so that a copy which merely inherited the target's rotation
        // would be 90 degrees off upright.
        target->SetEulerAngles({0, 90, 0});
    }
    engine::Transform* target = nullptr;
};

}  // namespace

TEST_F(JobToolTask, TheDoctorsToolInjectsAtOnceAndSaysSo) {
    JobTool& syringe = *c.held[JobType::Doctor];
    c.playerModel->OnTouchJobTool(JobType::Doctor);
    syringe.DoTask(*target, "Inject");
    ASSERT_EQ(syringe.ToolAnimator()->Triggers().size(), 1u);
    EXPECT_EQ(syringe.ToolAnimator()->Triggers().back(), "Inject");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "inb ject"), 1);
    // The injection places nothing under the target, unlike the chef's dish, which leaves a copy
    // there.
    EXPECT_EQ(target->ChildCount(), 0u);
}

TEST_F(JobToolTask, TheChefsDishFliesToTheTargetForASecondAndOnlyThenPlaysItsTrigger) {
    JobTool& dish = *c.held[JobType::Chef];
    c.playerModel->OnTouchJobTool(JobType::Chef);
    // An offset other than zero on each axis shows that the copy takes over the dish's local
    // position; it starts 1.3 units from the target, the length of (0.4, 1.2, 0.3).
    dish.transform().SetLocalPosition({0.4f, 1.2f, 0.3f});
    dish.DoTask(*target, "ShowWin");
    ASSERT_EQ(target->ChildCount(), 1u);
    engine::Transform& copy = target->GetChild(0);
    // Under the target as it sat in the hand, but upright in the world.
    EXPECT_EQ(copy.LocalPosition(), dish.transform().LocalPosition());
    EXPECT_EQ(copy.LocalScale(), dish.transform().LocalScale());
    EXPECT_LT(engine::Quat::Angle(copy.Rotation(), engine::Quat::Identity), 0.01f);
    // The copy carries its own JobTool and animator, so its state can be checked apart from that
    // of the dish in the hand.
    JobTool* copied = copy.gameObject().GetComponent<JobTool>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->ToolAnimator(), nullptr);
    EXPECT_FALSE(copied->ToolAnimator()->Enabled()) << "switched off as the held one";
    // Made between frames, the move begins in the next frame and takes 60 more.
    Frames(60);
    EXPECT_TRUE(Find("trigger", "ShowWin") == std::nullopt);
    Frames(1);
    EXPECT_TRUE(copied->ToolAnimator()->Enabled());
    ASSERT_FALSE(copied->ToolAnimator()->Triggers().empty());
    EXPECT_EQ(copied->ToolAnimator()->Triggers().back(), "ShowWin");
    // The local offset of 1.3 units has shrunk to nothing by the frame in which the trigger is
    // set.
    EXPECT_LT(glm::length(copy.Position() - target->Position()), 1e-4f);
    EXPECT_FALSE(dish.ToolAnimator()->Enabled()) << "the dish in the hand stays as it was";
}

TEST_F(JobToolTask, EveryOtherKindDoesNothing) {
    for (JobType kind : {JobType::Boxing, JobType::Worker, JobType::Fireman, JobType::Artist}) {
        JobTool& tool = *c.held[kind];
        // Each kind is taken first, so its tool is the one in the hand when the task is asked of
        // it.
        c.playerModel->OnTouchJobTool(kind);
        tool.DoTask(*target, "Inject");
        EXPECT_TRUE(tool.ToolAnimator()->Triggers().empty()) << JobName(kind);
    }
    // Longer than the 61 frames of the dish's flight, so a delayed effect would have shown by now.
    Frames(70);
    EXPECT_EQ(target->ChildCount(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "inb ject"), 0);
}
