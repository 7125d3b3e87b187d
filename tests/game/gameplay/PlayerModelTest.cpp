// The character's state and operations, its outfits and its held tools, called directly as gates, tools and
// the movement call them.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIRect.h"
#include "game/gameplay/Movement.h"
#include "tests/game/gameplay/GameplayFixture.h"

using namespace Pelorin;
using gameplay_test::AllJobs;
using gameplay_test::Character;
using gameplay_test::GameplayTest;

namespace {

// Fixture that calls the character's operations directly, with no colliders involved.
// MovementTest, further down, builds on it to drive the same model through a joystick.
class PlayerModelTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        c = BuildCharacter();
    }
    // MoveTo as one frame of 1/60 s of smoothed frame time.
    void MoveOnce(float from, float x) {
        // The model is moved within its root, so x is the sideways offset. Nonzero y and z let the
        // caller check that MoveTo leaves them alone.
        c.model->transform().SetLocalPosition({from, 0.5f, 0.25f});
        // No frame runs here, so the smoothed frame time MoveTo reads is set by hand.
        engine::Time::State().smoothDeltaTime = 1.0f / 60.0f;
        c.playerModel->MoveTo(x);
    }
    float Offset() const { return c.model->transform().LocalPosition().x; }
    Character c;
};

}  // namespace

TEST_F(PlayerModelTest, ANewCharacterIsAnAmateurWithNothingInHand) {
    // Built outside the world to read the field defaults alone. The step and bound figures in the
    // tests below rest on moveSpeed 3 and distance 4.
    const PlayerModel fresh;
    EXPECT_EQ(fresh.moveSpeed, 3.0f);
    EXPECT_EQ(fresh.distance, 4.0f);
    EXPECT_EQ(fresh.getHitAnimTime, 1.5f);
    EXPECT_EQ(fresh.hitAnimTime, 1.5f);
    EXPECT_EQ(fresh.jumpPower, 0.75f);

    EXPECT_EQ(c.playerModel->CurrentJob(), JobType::None);
    EXPECT_EQ(c.playerModel->CurrentJobTool(), JobType::None);
    // The starting outfit is named "Amateurs" although the job is None, so it is not one that a
    // gate's job name would select.
    EXPECT_EQ(ShownOutfits(c), std::vector<std::string>{"Amateurs"});
    EXPECT_TRUE(ShownTools(c).empty()) << "empty-handed";
    EXPECT_EQ(c.playerModel->GetCurrentJobTool(), nullptr);
    EXPECT_EQ(c.playerModel->jobToolController.Get(), c.tools);
    EXPECT_EQ(c.playerModel->skinController.Get(), c.skins);
}

// The offset is not clamped after the step. A step allowed at exactly 4 therefore ends at 4.05,
// and the overshoot past the bound is at most one frame's step.
TEST_F(PlayerModelTest, MoveToTestsTheBoundStrictlyBeforeTheStep) {
    // distance 4, moveSpeed 3: one frame of full deflection is 3 / 60 = 0.05.
    struct Case {
        float from;
        float x;
        float to;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.05f},     // full deflection right
        {0.0f, -1.0f, -0.05f},   // and left
        {0.0f, 0.5f, 0.025f},    // half deflection
        {4.0f, 1.0f, 4.05f},     // at the bound: still moves outward, past it
        {4.01f, 1.0f, 4.01f},    // past it: refused
        {4.01f, -1.0f, 3.96f},   // and back toward the track
        {-4.0f, -1.0f, -4.05f},  // the same on the left
        {-4.01f, -1.0f, -4.01f}, {-4.01f, 1.0f, -3.96f},
        {-4.01f, 0.0f, -4.01f},  // no deflection counts as leftward: refused past the left bound
        {4.01f, 0.0f, 4.01f},    // and moves nothing anywhere else
    };
    for (const Case& k : cases) {
        MoveOnce(k.from, k.x);
        EXPECT_NEAR(Offset(), k.to, 1e-5f) << "from " << k.from << " by " << k.x;
        EXPECT_EQ(c.model->transform().LocalPosition().y, 0.5f);
        EXPECT_EQ(c.model->transform().LocalPosition().z, 0.25f);
    }
}

TEST_F(PlayerModelTest, MoveToStepsBySmoothedFrameTimeNotTheFramesOwn) {
    c.model->transform().SetLocalPosition({0, 0, 0});
    // The two times differ so that the result shows which one is used: 3 x 0.1 gives 0.3, while
    // the frame's own time would give 1.5.
    engine::Time::State().deltaTime = 0.5f;
    engine::Time::State().smoothDeltaTime = 0.1f;
    c.playerModel->MoveTo(1.0f);
    EXPECT_NEAR(Offset(), 0.3f, 1e-6f);
}

TEST_F(PlayerModelTest, IsRightJobWhenJobAndHeldToolAgree) {
    struct Case {
        JobType job;
        JobType tool;
        bool right;
    };
    // Only equality counts, so None with None is right as well, although the character then has
    // neither job nor tool.
    const Case cases[] = {
        {JobType::None, JobType::None, true},      {JobType::Chef, JobType::Chef, true},
        {JobType::Chef, JobType::None, false},     {JobType::None, JobType::Chef, false},
        {JobType::Boxing, JobType::Doctor, false},
    };
    for (const Case& k : cases) {
        // The fields are set directly, which leaves outfits, tools and triggers untouched and
        // tests the comparison by itself.
        c.playerModel->currentJob = k.job;
        c.playerModel->currentJobTool = k.tool;
        EXPECT_EQ(c.playerModel->IsRightJob(), k.right) << JobName(k.job) << "/" << JobName(k.tool);
    }
}

TEST_F(PlayerModelTest, GetJobToolTimeReadsEachKindsTuningField) {
    // Every field has a different value, so reading the wrong one shows. startTaskRotateTime
    // belongs to no kind and its 9 must not turn up in any result.
    WriteSetting(R"({"doctorTime": 1.1, "artTime": 1.2, "chefTime": 1.3, "boxingTime": 1.4,
                     "workerTime": 1.5, "firemanTime": 1.6, "startTaskRotateTime": 9})");
    // None, 7 and -1 have no tuning field and give a time of 0, so a caller gets a defined value
    // for any kind listed here.
    const std::pair<JobType, float> cases[] = {
        {JobType::Doctor, 1.1f}, {JobType::Artist, 1.2f},         {JobType::Chef, 1.3f},
        {JobType::Boxing, 1.4f}, {JobType::Worker, 1.5f},         {JobType::Fireman, 1.6f},
        {JobType::None, 0.0f},   {static_cast<JobType>(7), 0.0f}, {static_cast<JobType>(-1), 0.0f},
    };
    for (const auto& [kind, time] : cases)
        EXPECT_EQ(c.playerModel->GetJobToolTime(kind), time) << JobName(kind);
}

TEST_F(PlayerModelTest, AGateGivesJobOutfitAndLabelAndKeepsTheHeldTool) {
    // Held before the first gate, so the checks after both gates can show that changing jobs
    // leaves the tool in the hand.
    c.playerModel->OnTouchJobTool(JobType::Doctor);
    c.playerModel->OnTouchGate(JobType::Chef);
    EXPECT_EQ(c.playerModel->CurrentJob(), JobType::Chef);
    EXPECT_EQ(ShownOutfits(c), std::vector<std::string>{"Chef"});
    EXPECT_EQ(c.label->text, "Chef");
    EXPECT_EQ(c.playerModel->CurrentJobTool(), JobType::Doctor);
    EXPECT_EQ(ShownTools(c), std::vector<JobType>{JobType::Doctor});

    c.playerModel->OnTouchGate(JobType::Fireman);  // a second gate replaces the first
    EXPECT_EQ(c.playerModel->CurrentJob(), JobType::Fireman);
    EXPECT_EQ(ShownOutfits(c), std::vector<std::string>{"Fireman"});
    EXPECT_EQ(c.label->text, "Fireman");
    EXPECT_EQ(c.playerModel->CurrentJobTool(), JobType::Doctor);

    // No outfit is named "None": all are hidden, and the label says so.
    c.playerModel->OnTouchGate(JobType::None);
    EXPECT_EQ(c.playerModel->CurrentJob(), JobType::None);
    EXPECT_TRUE(ShownOutfits(c).empty());
    EXPECT_EQ(c.label->text, "None");

    // A value outside the enumeration is shown as its number rather than as nothing.
    c.playerModel->OnTouchGate(static_cast<JobType>(9));
    EXPECT_EQ(c.label->text, "9");
    EXPECT_TRUE(ShownOutfits(c).empty());
}

TEST_F(PlayerModelTest, PickupsTakeUpgradeAndReplaceTheHeldTool) {
    auto scale = [&](JobType kind) { return c.held[kind]->transform().LocalScale(); };
    // startScale 1, scaleRate 0.2.
    c.playerModel->OnTouchJobTool(JobType::Chef);
    EXPECT_EQ(c.playerModel->CurrentJobTool(), JobType::Chef);
    EXPECT_EQ(ShownTools(c), std::vector<JobType>{JobType::Chef});
    // Compared exactly, because a take assigns startScale itself; the upgraded sizes below are
    // float sums and are compared with a tolerance.
    EXPECT_EQ(scale(JobType::Chef), engine::Vector3(1.0f));
    EXPECT_EQ(c.playerModel->GetCurrentJobTool(), c.held[JobType::Chef]);

    c.playerModel->OnTouchJobTool(JobType::Chef);
    c.playerModel->OnTouchJobTool(JobType::Chef);
    // Two upgrades of 0.2 on a start of 1 give 1.4, on all three axes alike.
    EXPECT_NEAR(scale(JobType::Chef).x, 1.4f, 1e-6f);
    EXPECT_NEAR(scale(JobType::Chef).y, 1.4f, 1e-6f);
    EXPECT_NEAR(scale(JobType::Chef).z, 1.4f, 1e-6f);
    EXPECT_EQ(c.playerModel->CurrentJob(), JobType::None) << "a tool gives no job";

    c.playerModel->OnTouchJobTool(JobType::Doctor);
    EXPECT_EQ(c.playerModel->CurrentJobTool(), JobType::Doctor);
    EXPECT_EQ(ShownTools(c), std::vector<JobType>{JobType::Doctor});

    c.playerModel->OnTouchJobTool(JobType::Chef);  // taken again: starts over
    // Back at startScale rather than at the 1.4 reached before the Doctor tool replaced it.
    EXPECT_EQ(scale(JobType::Chef), engine::Vector3(1.0f));
    EXPECT_EQ(ShownTools(c), std::vector<JobType>{JobType::Chef});
}

TEST_F(PlayerModelTest, ANoneToolIsTakenEachTimeNeverUpgraded) {
    // Something is in the hand first, so the None tool has a held tool to take away.
    c.playerModel->OnTouchJobTool(JobType::Artist);
    c.playerModel->OnTouchJobTool(JobType::None);
    EXPECT_EQ(c.playerModel->CurrentJobTool(), JobType::None);
    EXPECT_TRUE(ShownTools(c).empty()) << "no held tool is of kind None";
    EXPECT_EQ(c.playerModel->GetCurrentJobTool(), nullptr);
}

TEST_F(PlayerModelTest, OutfitsAreChosenByExactName) {
    // The order of the rows matters: "Amateurs" is showing when "doctor" is tried, so the empty
    // result proves that a name with no match hides the previous outfit too. A trailing space is
    // enough to miss.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Doctor", {"Doctor"}}, {"Amateurs", {"Amateurs"}}, {"doctor", {}}, {"Doctor ", {}}, {"", {}},
    };
    for (const auto& [name, shown] : cases) {
        c.skins->SetSkin(name);
        EXPECT_EQ(ShownOutfits(c), shown) << "'" << name << "'";
    }
}

// Two chef tools with different sizes and rates show that kind decides which tools act, while each
// keeps its own scale settings.
TEST_F(PlayerModelTest, HeldToolsOfOneKindGoTogetherAndTheFirstIsTheCurrentOne) {
    engine::GameObject& spare = engine::GameObject::Create("SpareChef");
    spare.transform().SetParent(&c.model->transform());
    engine::GameObject& lid = engine::GameObject::Create("Lid");
    // The lid hangs under the model and not under the spare tool, so it cannot inherit visibility
    // or scale; what the checks see on it was set through subTool.
    lid.transform().SetParent(&c.model->transform());
    auto& second = spare.AddComponent<JobTool>();
    second.jobToolType = JobType::Chef;
    second.inCharacter = true;
    second.startScale = 2.0f;
    second.scaleRate = 0.5f;
    second.subTool = &lid;
    // Appended behind the tools the character was built with, so the original chef tool remains
    // the first match.
    c.tools->jobTools.emplace_back(&second);

    c.playerModel->OnTouchJobTool(JobType::Chef);
    EXPECT_TRUE(spare.ActiveSelf());
    EXPECT_TRUE(lid.ActiveSelf()) << "the sub-tool is shown with its tool";
    EXPECT_EQ(spare.transform().LocalScale(), engine::Vector3(2.0f));
    EXPECT_EQ(lid.transform().LocalScale(), engine::Vector3(2.0f)) << "and sized with it";
    c.playerModel->OnTouchJobTool(JobType::Chef);
    // Each tool grows by its own rate from its own start: the spare from 2.0 to 2.5, the original
    // from 1.0 to 1.2.
    EXPECT_EQ(spare.transform().LocalScale(), engine::Vector3(2.5f));
    EXPECT_EQ(lid.transform().LocalScale(), engine::Vector3(2.5f));
    EXPECT_NEAR(c.held[JobType::Chef]->transform().LocalScale().x, 1.2f, 1e-6f);
    EXPECT_EQ(c.tools->GetCurrentJobTool(JobType::Chef), c.held[JobType::Chef]) << "the first in the list";

    // Switching kind hides both chef tools, and the sub-tool goes with its own.
    c.playerModel->OnTouchJobTool(JobType::Worker);
    EXPECT_FALSE(spare.ActiveSelf());
    EXPECT_FALSE(lid.ActiveSelf());
}

namespace {

// The movement on the character's root, steered by a joystick over the lower half of a 1000 x 1000 screen.
class MovementTest : public PlayerModelTest {
protected:
    void SetUp() override {
        PlayerModelTest::SetUp();
        // The resolution is set before the canvas and the joystick area are made, since the touch
        // positions in the tests are given in pixels of this screen.
        engine::Screen::SetResolution(1000, 1000);
        engine::GameObject& canvasObject = engine::GameObject::Create("HUD");
        canvasObject.AddComponent<engine::Canvas>();
        engine::GameObject& area = engine::GameObject::Create("Joystick");
        area.transform().SetParent(&canvasObject.transform());
        auto& rect = area.AddComponent<engine::UIRect>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 0.5f};
        // With no size beyond its anchors the area fills them exactly, so touches at a height of
        // 200 fall inside it.
        rect.sizeDelta = {0, 0};
        area.AddComponent<engine::Image>().color = engine::Color::Clear();
        joystick = &area.AddComponent<engine::FloatingJoystick>();
        // A drag of 100 pixels is full deflection, so 50 pixels to the right give 0.5.
        joystick->handleRange = 100;
        movement = &c.root->AddComponent<Movement>();
        // Assigned before the first frame runs, because a movement that has no joystick logs an
        // error.
        movement->joystick = joystick;
        Frames(1);
    }
    engine::FloatingJoystick* joystick = nullptr;
    Movement* movement = nullptr;
};

}  // namespace

TEST_F(MovementTest, FindsTheModelBelowItAndSteersItByTheDrag) {
    EXPECT_EQ(movement->playerModel.Get(), c.playerModel);
    // A start other than 0 shows that a joystick at rest neither moves the model nor draws it back
    // to the middle.
    c.model->transform().SetLocalPosition({1.0f, 0, 0});
    Frames(5);
    EXPECT_EQ(Offset(), 1.0f) << "the joystick at rest moves nothing";

    // The press gets a frame of its own, so the stick is centred at (500, 200) before the drag
    // moves away from it.
    world->Feed().TouchDown(0, {500, 200});
    Frames(1);
    world->Feed().TouchMove(0, {550, 240});  // half the range right, and up (never used)
    Frames(1);
    ASSERT_NEAR(joystick->Direction().x, 0.5f, 1e-5f);
    // Sampled once the drag has reached 0.5, so the next frame adds one full step at that
    // deflection, about 0.025 at 60 frames a second.
    const float before = Offset();
    Frames(1);
    // The engine's own smoothed time is used here, since it need not be exactly 1/60 in a running
    // world.
    EXPECT_NEAR(Offset() - before, 3.0f * 0.5f * engine::Time::SmoothDeltaTime(), 1e-5f);

    world->Feed().TouchUp(0, {550, 240});
    Frames(1);
    // The baseline is taken after the frame that handles the release; only the frames after it
    // have to stand still.
    const float released = Offset();
    Frames(3);
    EXPECT_EQ(Offset(), released);
}

TEST_F(MovementTest, ADragHeldOutwardStopsJustPastTheBound) {
    world->Feed().TouchDown(0, {500, 200});
    Frames(1);
    world->Feed().TouchMove(0, {700, 200});  // full deflection right
    // Unbounded, this would carry the model about 10 units; the bound is reached after some 80
    // frames and the rest are refused.
    Frames(200);                             // 0.05 a frame: far more than the bound needs
    EXPECT_GT(Offset(), 4.0f);
    // The last accepted step starts at 4 or less, so the offset ends no more than one step of 0.05
    // beyond the bound; the remainder is rounding.
    EXPECT_LE(Offset(), 4.0f + 0.05f + 1e-5f);
}

TEST_F(MovementTest, WithoutAJoystickItSaysSoOnceAndStandsStill) {
    engine::GameObject& other = engine::GameObject::Create("Other");
    // The capture starts before the component is added, so an error logged while it is being added
    // would be counted as well.
    engine::LogCapture log;
    other.AddComponent<Movement>();
    // Three frames would give three messages if the complaint were repeated on every update; one
    // of each is expected, for the joystick and for the model that is not below this object.
    Frames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "joystick"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "PlayerModel"), 1);
}
