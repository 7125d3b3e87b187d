// The boxing fight: a boxer beaten by a boxer holding gloves, and any other character hit, thrown back and
// restarted from the boxer's point of the track, with the joystick's states and every step's time read from
// the play trace.
#include <gtest/gtest.h>

#include "tests/game/gameplay/StationFixture.h"

using namespace Pelorin;
using gameplay_test::StationTest;

namespace {

constexpr double Tick = 1.0 / 120.0;

class BoxerTest : public StationTest {
protected:
    std::vector<std::string> JoystickStates(double from) {
        std::vector<std::string> states;
        for (const auto& line : Lines())
            if (line.event == "joystick" && line.t >= from - 1e-9)
                states.push_back(line.Has("true") ? "on" : "off");
        return states;
    }
};

}  // namespace

TEST_F(BoxerTest, ABoxerWithGlovesBeatsTheBoxerOnTheDefaultTimeline) {
    Build();
    Equip(JobType::Boxing, JobType::Boxing);
    Boxer& boxer = MakeBoxer(20, 0.01f);
    const auto t0 = RunUntil("station");
    ASSERT_TRUE(t0);
    const float boxerZ = boxer.transform().Position().z;
    RunFor(3);
    EXPECT_TRUE(Find("station")->Has(R"("kind":"Boxer","job":"Boxing","tool":"Boxing","outcome":"beaten")"));
    // 0 s: stopped, the character's "Boxing", joystick off (by the task and by the attack); no turn.
    EXPECT_NEAR(At("follower", R"("action":"stop")", *t0), 0.0, Tick);
    EXPECT_NEAR(At("trigger", R"("object":"Player/Model","name":"Boxing")", *t0), 0.0, Tick);
    EXPECT_FALSE(boxer.Collider()->Enabled()) << "the attack takes the boxer's collider off at once";
    // 0.5 s: the boxer gets "GetHit" and jumps 3 units toward +z, 0.75 high, for 0.75 s.
    EXPECT_NEAR(At("trigger", R"("object":"Boxer/Look","name":"GetHit")", *t0), 0.5, Tick);
    const auto jump = Find("jump", R"("object":"Boxer")");
    ASSERT_TRUE(jump);
    EXPECT_NEAR(jump->t - *t0, 0.5, Tick);
    EXPECT_TRUE(jump->Has(R"("power":0.75,"duration":0.75)")) << jump->text;
    // 1 s: the turn back; 2 s: the run resumes.
    EXPECT_NEAR(At("rotate", R"("to":[0,0,0])", *t0), 1.0, Tick);
    EXPECT_NEAR(At("follower", R"("action":"resume")", *t0), 2.0, Tick);
    // The joystick: off, off at the start; off again when the boxer lands at 1.25 s; on at 2 s.
    EXPECT_EQ(JoystickStates(*t0), (std::vector<std::string>{"off", "off", "off", "on"}));
    const auto times = Times("joystick");
    ASSERT_EQ(times.size(), 4u);
    EXPECT_NEAR(times[2] - *t0, 1.25, Tick);
    EXPECT_NEAR(times[3] - *t0, 2.0, Tick);
    EXPECT_TRUE(joystick->Enabled()) << "with the default tuning the run goes on with steering";
    EXPECT_NEAR(boxer.transform().Position().z, boxerZ + 3.0f, 1e-3f);
    EXPECT_TRUE(boxer.gameObject().ActiveInHierarchy()) << "a beaten boxer stays in the scene";
    EXPECT_TRUE(Find("removed") == std::nullopt);
}

TEST_F(BoxerTest, WhenTheAttackOutlastsTheTurnBackTheJoystickStaysOff) {
    // The boxer lands at 0.5 + 1.5 = 2 s, after the turn back ends at 0.2 + 0.5 = 0.7 s.
    WriteSetting(R"({"boxingTime": 0.2, "endTaskRotateTime": 0.5})");
    Build();
    c.playerModel->getHitAnimTime = 3.0f;
    Equip(JobType::Boxing, JobType::Boxing);
    MakeBoxer(20, 0.0f);
    const auto t0 = RunUntil("station");
    ASSERT_TRUE(t0);
    RunFor(3);
    EXPECT_EQ(JoystickStates(*t0), (std::vector<std::string>{"off", "off", "on", "off"}));
    EXPECT_FALSE(joystick->Enabled());
    EXPECT_TRUE(follower->Follow()) << "the character runs on, unsteered";
}

TEST_F(BoxerTest, AnyOtherCharacterIsHitThrownBackAndRestartedAtThePercentRestart) {
    Build();
    Equip(JobType::Boxing, JobType::Worker);
    Boxer& boxer = MakeBoxer(40, 0.025f);                 // 10 units along the 400-unit track
    c.model->transform().SetLocalPosition({1.5f, 0, 0});  // steered aside: the offset survives
    const auto t0 = RunUntil("station");
    ASSERT_TRUE(t0);
    const float zHit = c.root->transform().Position().z;
    RunFor(1.0f);
    EXPECT_TRUE(Find("station")->Has(R"("kind":"Boxer","job":"Boxing","tool":"Worker","outcome":"hit")"));
    // 0 s: joystick off, stopped, the boxer's "Boxing".
    EXPECT_NEAR(At("joystick", R"("enabled":false)", *t0), 0.0, Tick);
    EXPECT_NEAR(At("follower", R"("action":"stop")", *t0), 0.0, Tick);
    EXPECT_NEAR(At("trigger", R"("object":"Boxer/Look","name":"Boxing")", *t0), 0.0, Tick);
    EXPECT_TRUE(boxer.Collider()->Enabled()) << "the boxer keeps its collider";
    // 0.5 s: the character's "GetHit", and its root jumps 3 units toward -z, 0.75 high, for 1.5 s.
    EXPECT_NEAR(At("trigger", R"("object":"Player/Model","name":"GetHit")", *t0), 0.5, Tick);
    const auto jump = Find("jump", R"("object":"Player")");
    ASSERT_TRUE(jump);
    EXPECT_NEAR(jump->t - *t0, 0.5, Tick);
    EXPECT_TRUE(jump->Has(R"("power":0.75,"duration":1.5)")) << jump->text;
    RunFor(1.0f);
    EXPECT_NEAR(c.root->transform().Position().z, zHit - 3.0f, 1e-3f) << "landed 3 units back";
    EXPECT_TRUE(Find("follower", "restart") == std::nullopt);
    // 2.2 s: the run restarts at the boxer's point with the tuning's speed and the joystick on.
    ASSERT_TRUE(RunUntil("follower", R"("action":"restart")", 1.0f));
    EXPECT_NEAR(c.root->transform().Position().z, 10.0f, 1e-3f);
    const auto restart = Find("follower", R"("action":"restart")");
    EXPECT_NEAR(restart->t - *t0, 2.2, Tick);
    EXPECT_TRUE(restart->Has(R"("percent":0.025,"rangeStart":0.025,"speed":8)")) << restart->text;
    EXPECT_NEAR(At("follower", R"("action":"resume")", *t0), 2.2, Tick);
    EXPECT_NEAR(At("joystick", R"("enabled":true)", *t0), 2.2, Tick);
    EXPECT_EQ(c.model->transform().LocalPosition().x, 1.5f);
    EXPECT_TRUE(follower->Follow());
}

TEST_F(BoxerTest, AHitCharacterMeetsTheBoxerAgainAndTheRangeStaysClipped) {
    Build();
    Equip(JobType::Worker, JobType::Boxing);
    MakeBoxer(30, 0.05f);  // 20 units along the track
    RunFor(12);
    // Every meeting repeats the hit and the restart: 10 units from the restart point to the boxer.
    EXPECT_GE(Times("station").size(), 3u);
    for (const auto& line : Lines()) {
        if (line.event == "station") {
            EXPECT_TRUE(line.Has(R"("outcome":"hit")")) << line.text;
        }
    }
    EXPECT_FLOAT_EQ(follower->rangeStart, 0.05f);
    EXPECT_GE(c.root->transform().Position().z, 17.0f - 1e-3f)
        << "never back past the range's start (less the jump)";
    // Once the character comes back as a boxer with gloves, the next meeting beats the boxer.
    c.playerModel->OnTouchGate(JobType::Boxing);
    RunFor(5);
    EXPECT_TRUE(Find("station", "beaten"));
    EXPECT_FLOAT_EQ(follower->rangeStart, 0.05f) << "the range stays clipped for the rest of the play";
}
