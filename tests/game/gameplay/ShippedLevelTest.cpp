// The shipped gameplay scene (assets/scenes/Gameplay.scene.json and its prefabs), booted from the shipped
// boot scene as the game starts: what the level holds, the run it gives without a touch, and a drag that
// steers the character into another lane.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "engine/core/Trace.h"
#include "engine/io/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/track/TrackFollower.h"
#include "engine/ui/Screen.h"
#include "game/gameplay/ArtistTask.h"
#include "game/gameplay/AutoPlayer.h"
#include "game/gameplay/Boxer.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/ChefTask.h"
#include "game/gameplay/DoctorTask.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/GameplayUI.h"
#include "game/gameplay/Gate.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/Player.h"
#include "game/scenes/SceneManager.h"
#include "support/GameWorld.h"

using namespace Pelorin;

namespace {

class ShippedLevel : public testing_support::GameWorldTest {
protected:
    // The order matters: the scene source must be in place before LoadScene can find the shipped
    // files, and the trace is opened first so that it also holds what happens while booting. The
    // 540 by 960 screen is the one the drag coordinates below are written for. Loading the boot
    // scene does not bring up the gameplay at once, so up to 120 frames are given for its instance
    // to appear.
    void SetUp() override {
        GameWorldTest::SetUp();
        world->SetSceneSource(std::make_unique<engine::SceneFile>());
        engine::Screen::SetResolution(540, 960);
        engine::Trace::OpenInMemory();
        ASSERT_NE(world->LoadScene("GameManager"), nullptr);
        for (int i = 0; i < 120 && !Gameplay::Instance(); ++i)
            Frames(1);
        ASSERT_NE(Gameplay::Instance(), nullptr);
        model = Gameplay::Instance()->PlayerModel();
        ASSERT_NE(model, nullptr);
    }
    // The trace is closed before the base class takes the world down, so events of the teardown
    // are not recorded.
    void TearDown() override {
        engine::Trace::Close();
        GameWorldTest::TearDown();
    }
    // Runs until the character's root has passed z (at most 20 s).
    void RunPast(float z) {
        // Running out of frames ends the loop without a failure, so a test must check for itself
        // that the character got where it expects.
        for (int i = 0; i < 1200 && Root().Position().z < z; ++i)
            Frames(1);
    }
    // The root travels along the track, so its z tells how far the run has come. The steering
    // offset is not here but in the local x of the model's own transform.
    engine::Transform& Root() const { return model->player->transform(); }
    // Adds the newly taken text to what earlier calls took, so each call returns the events of the
    // whole test so far.
    std::string Trace() {
        text += engine::Trace::TakeText();
        return text;
    }
    static bool Has(const std::string& text, const std::string& piece) {
        return text.find(piece) != std::string::npos;
    }

    PlayerModel* model = nullptr;
    std::string text;
    // As a member it is built before SetUp runs, so errors logged while the game boots are caught
    // too.
    engine::LogCapture log;
};

}  // namespace

// Checks the content of the scene right after booting. The loop over JobType ties the assets to
// the enum by name: a job added to the enum needs an outfit, a held tool and a walking state named
// after it, or this test fails.
TEST_F(ShippedLevel, HoldsTheWholeFrameAndACharacterWithEveryOutfitToolAndTrigger) {
    EXPECT_EQ(Gameplay::Instance()->CurrentLevel(), Level::Instance());
    ASSERT_NE(GameplayUI::Instance(), nullptr);
    ASSERT_NE(CameraController::Instance(), nullptr);
    EXPECT_NE(CameraController::Instance()->FightingCam(), nullptr);

    // The HUD: the caption hidden, the joystick there, and no button that would do nothing.
    GameplayUI& hud = *GameplayUI::Instance();
    EXPECT_FALSE(hud.tapToPlayText->gameObject().ActiveInHierarchy());
    ASSERT_NE(hud.Joystick(), nullptr);
    EXPECT_TRUE(hud.Joystick()->IsActiveAndEnabled());
    ASSERT_NE(hud.restartBtn.Get(), nullptr);
    EXPECT_FALSE(hud.restartBtn->gameObject().ActiveInHierarchy());

    std::set<std::string> outfits;
    for (const auto& skin : model->skinController->listSkins)
        outfits.insert(skin->Name());
    std::set<JobType> held;
    for (const auto& tool : model->jobToolController->jobTools) {
        EXPECT_TRUE(tool->inCharacter) << tool->gameObject().Path();
        held.insert(tool->jobToolType);
    }
    ASSERT_NE(model->animator.Get(), nullptr);
    EXPECT_NE(model->animator->FindState(PlayerModel::TouchGateTrigger), nullptr);
    for (const engine::EnumEntry& job : engine::EnumNames<JobType>::Entries()) {
        const std::string name(job.name);
        // The entry with value 0 needs neither outfit nor tool, but it does need a walking state,
        // which is why that check stands outside this block.
        if (job.value != 0) {
            EXPECT_TRUE(outfits.count(name)) << name;
            EXPECT_TRUE(held.count(static_cast<JobType>(job.value))) << name;
        }
        EXPECT_NE(model->animator->FindState(PlayerModel::WalkingTriggerPrefix + name), nullptr) << name;
    }
    EXPECT_TRUE(outfits.count("Amateurs"));
    EXPECT_NE(model->playerJobText.Get(), nullptr);
    EXPECT_NE(Root().GetComponent<Player>()->SplineFollower(), nullptr);
    EXPECT_NE(Root().GetComponent<Player>()->Playable(), nullptr);
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty()) << log.Lines(engine::LogLevel::Error).front();
}

// Collects gates and pickups from the running scene and counts the distinct jobs in sets, so
// repeats do no harm. The 7 gate jobs are the 6 jobs and None, while a tool of kind None does not
// count towards the pickups' 6.
TEST_F(ShippedLevel, LaysOutGatesOfEveryJobAndPickupsOfEveryKindSomeTwiceInARow) {
    std::set<JobType> gateJobs, pickupKinds;
    for (Gate* gate : engine::FindObjectsOfType<Gate>()) {
        gateJobs.insert(gate->GateJob());
        // Each gate shows exactly the picture of its job.
        int shown = 0;
        for (const auto& pic : gate->listJobPic)
            if (pic->ActiveSelf()) {
                ++shown;
                EXPECT_EQ(pic->Name(), JobName(gate->GateJob()));
            }
        EXPECT_EQ(shown, 1) << gate->gameObject().Path();
    }
    // Pickups in the same lane, by kind, in the order the character meets them.
    std::map<float, std::vector<std::pair<float, JobType>>> lanes;
    for (JobTool* tool : engine::FindObjectsOfType<JobTool>()) {
        // The tools in the character's hands are JobTools as well and must not pass for pickups.
        if (tool->inCharacter) continue;
        pickupKinds.insert(tool->JobToolType());
        const engine::Vector3 p = tool->transform().Position();
        // Lanes are told apart by their exact x, so pickups meant for one lane must share the very
        // same value.
        lanes[p.x].push_back({p.z, tool->JobToolType()});
    }
    EXPECT_EQ(gateJobs.size(), 7u) << "every job and None";
    EXPECT_EQ(pickupKinds.size(), 6u) << "every kind of tool";
    int twiceInARow = 0;
    for (auto& [x, row] : lanes) {
        // Pairs sort by z first, which puts each lane in the order of the run.
        std::sort(row.begin(), row.end());
        // Adds one for each neighbour of the same kind: Chef, Chef, Doctor gives 1, and three
        // alike in a row give 2. Such pairs matter because taking the same kind again is what
        // makes a tool grow.
        for (std::size_t i = 1; i < row.size(); ++i)
            twiceInARow += row[i].second == row[i - 1].second;
    }
    EXPECT_GE(twiceInARow, 2);
}

// No input is fed, so the character stays in the middle lane and what it meets up to z = 36 is
// fixed by the level. Moving a gate or a dish in that lane changes what this test sees.
TEST_F(ShippedLevel, RunsByItselfThroughAGateAndTakesAndGrowsATool) {
    RunPast(36);
    const std::string trace = Trace();
    EXPECT_TRUE(Has(trace, R"("event":"gate")")) << trace;
    EXPECT_TRUE(Has(trace, R"("event":"tool")") && Has(trace, R"("action":"take")")) << trace;
    EXPECT_TRUE(Has(trace, R"("action":"upgrade")")) << trace;
    // The middle lane: the chef's gate, then two dishes.
    EXPECT_EQ(model->CurrentJob(), JobType::Chef);
    EXPECT_EQ(model->CurrentJobTool(), JobType::Chef);
    ASSERT_NE(model->GetCurrentJobTool(), nullptr);
    const JobTool& dish = *model->GetCurrentJobTool();
    // The first dish is taken at startScale and the second adds scaleRate once. A third dish
    // before z = 36 would break this equality.
    EXPECT_NEAR(dish.transform().LocalScale().x, dish.startScale + dish.scaleRate, 1e-5f);
    EXPECT_EQ(model->playerJobText->text, "Chef");
    EXPECT_EQ(model->transform().LocalPosition().x, 0.0f) << "nobody steered";
    EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty()) << log.Lines(engine::LogLevel::Error).front();
}

namespace {

struct Drag {
    int finger;     // 0 is the mouse; touches are 1 and up
    float towardX;  // where the drag goes, from the middle of the 540-pixel-wide screen
    float lane;     // the lane it should bring the character to
    JobType job;    // the first row's gate in that lane
};

class ShippedLevelDrag : public ShippedLevel, public testing::WithParamInterface<Drag> {};

}  // namespace

// Presses, drags sideways, lets go on reaching the lane, then runs through the first row of gates.
// The job received proves that the offset moved the character itself, as each lane's gate gives
// another job.
TEST_P(ShippedLevelDrag, SteersTheCharacterIntoAnotherLanesGate) {
    const Drag& d = GetParam();
    // Once the loading overlay has faded (it takes the touches while it is up), the drag begins in the middle
    // of the screen: the joystick covers the whole screen, so anywhere will do.
    const engine::GameObject& overlay = SceneManager::Instance()->loadingShield->gameObject();
    for (int i = 0; i < 120 && overlay.ActiveInHierarchy(); ++i)
        Frames(1);
    world->Feed().TouchDown(d.finger, {270, 400});
    // The joystick takes up the press during a frame, so IsHeld can be checked only after one has
    // run.
    Frames(1);
    ASSERT_TRUE(GameplayUI::Instance()->Joystick()->IsHeld());
    world->Feed().TouchMove(d.finger, {d.towardX, 400});
    // The sign of the lane gives the side: for -2.6 the offset must be -2.6 or less, for 2.6 it
    // must be 2.6 or more. Overshooting counts as reached.
    auto reached = [&] {
        const float x = model->transform().LocalPosition().x;
        return d.lane < 0 ? x <= d.lane : x >= d.lane;
    };
    // At most 300 frames, and the drag stops as soon as the lane is reached, so the character is
    // not carried on sideways for longer than needed.
    for (int i = 0; i < 300 && !reached(); ++i)
        Frames(1);
    world->Feed().TouchUp(d.finger, {d.towardX, 400});
    Frames(1);
    // Read after the release, so that the exact comparison further down shows that nothing pulls
    // the character back to the middle.
    const float lane = model->transform().LocalPosition().x;
    EXPECT_TRUE(reached()) << lane;
    EXPECT_LT(Root().Position().z, 12.0f) << "steered before the first gates";

    RunPast(20);
    EXPECT_EQ(model->CurrentJob(), d.job) << JobName(model->CurrentJob());
    EXPECT_EQ(model->transform().LocalPosition().x, lane) << "the offset stays once the drag ends";
    EXPECT_TRUE(Has(Trace(), "\"job\":\"" + JobName(d.job) + "\""));
}

// Both drags start at x = 270 and go 200 pixels, the mouse to the left (70) and the finger to the
// right (470). Together they cover both input kinds and both outer lanes.
INSTANTIATE_TEST_SUITE_P(MouseAndFinger, ShippedLevelDrag,
                         testing::Values(Drag{0, 70, -2.6f, JobType::Doctor},
                                         Drag{1, 470, 2.6f, JobType::Artist}),
                         [](const testing::TestParamInfo<Drag>& param) {
                             // The finger number tells the two cases apart, so a further touch
                             // case would need a name of its own.
                             return param.param.finger == 0 ? std::string("Mouse") : std::string("Finger");
                         });

// Checks the wiring of the stations in the scene file: references that a station needs for its
// reaction, and the state in which it must wait. Boxers are left out of the waking rules because
// they stand active from the start.
TEST_F(ShippedLevel, HoldsStationsOfEveryKindEachWokenByAGateWithTheirFiguresItemsTrayAndPictures) {
    std::map<std::string, int> kinds;
    std::map<const TaskJob*, int> wakers;
    // Counts how many gates point at each station; gates that wake nothing are passed over.
    for (Gate* gate : engine::FindObjectsOfType<Gate>())
        if (gate->taskJob) ++wakers[gate->taskJob.Get()];
    // Inactive objects have to be included, since the stations sleep until their gate. Without the
    // flag, boxers would be found but the sleeping stations missed.
    for (TaskJob* station : engine::FindObjectsOfType<TaskJob>(/*includeInactive=*/true)) {
        const std::string path = station->gameObject().Path();
        ++kinds[std::string(station->Kind())];
        ASSERT_NE(station->GetComponent<engine::Collider>(), nullptr) << path;
        EXPECT_TRUE(station->GetComponent<engine::Collider>()->isTrigger) << path;
        if (dynamic_cast<Boxer*>(station)) {
            EXPECT_TRUE(station->gameObject().ActiveInHierarchy())
                << path << ": a boxer waits from the start";
            continue;
        }
        // Looking up a station that no gate names adds it with a count of 0, so a forgotten
        // station fails here just as one with two gates does.
        EXPECT_EQ(wakers[station], 1) << path << " is woken by one gate";
        EXPECT_FALSE(station->gameObject().ActiveSelf()) << path << " sleeps until its gate";
        // The items hang in place because gravity is off, not because they are kinematic. That way
        // a push can move them as soon as they are let go.
        for (const auto& item : station->itemsRib) {
            ASSERT_NE(item.Get(), nullptr) << path;
            EXPECT_FALSE(item->isKinematic) << item->gameObject().Path();
            EXPECT_FALSE(item->useGravity) << item->gameObject().Path();
        }
        // Each kind has its own references to check. A worker's station matches none of these
        // branches, so for it the common checks above are enough.
        if (auto* chef = dynamic_cast<ChefTask*>(station)) {
            EXPECT_NE(chef->trayTransform.Get(), nullptr) << path;
            EXPECT_NE(chef->dinersRagdoll.Get(), nullptr) << path;
            EXPECT_FALSE(station->itemsRib.empty()) << path;
        } else if (auto* doctor = dynamic_cast<DoctorTask*>(station)) {
            EXPECT_NE(doctor->patientRagdoll.Get(), nullptr) << path;
            EXPECT_FALSE(station->itemsRib.empty()) << path;
        } else if (auto* artist = dynamic_cast<ArtistTask*>(station)) {
            ASSERT_NE(artist->picture.Get(), nullptr) << path;
            ASSERT_NE(artist->pictureWin.Get(), nullptr) << path;
            // The plain picture shows and the finished one is hidden until the artist succeeds.
            EXPECT_TRUE(artist->picture->ActiveSelf());
            EXPECT_FALSE(artist->pictureWin->ActiveSelf());
            EXPECT_FALSE(station->itemsRib.empty()) << path;
        }
    }
    for (const char* kind : {"Artist", "Chef", "Doctor", "Worker"})
        EXPECT_GE(kinds[kind], 2) << kind;
    // An exact count, since the restart test below also relies on there being two boxers.
    EXPECT_EQ(kinds["Boxer"], 2);
    EXPECT_EQ(Root().GetComponent<engine::TrackFollower>()->endBehaviour, engine::TrackEndBehaviour::Stop)
        << "the run ends at the finish";
}

// After a lost fight the character must be able to win the next one, so a boxing gate and a pair
// of gloves have to lie between the restart point and the boxer.
TEST_F(ShippedLevel, AHitCharacterRestartsBeforeABoxingGateAndGlovesAheadOfItsBoxer) {
    const engine::TrackFollower& follower = *Root().GetComponent<engine::TrackFollower>();
    const float length = static_cast<float>(follower.track->Length());
    std::set<float> restarts;
    for (Boxer* boxer : engine::FindObjectsOfType<Boxer>()) {
        const float boxerZ = boxer->transform().Position().z;
        // percentRestart is a fraction of the track's length: 0.5 on a track of 200 gives 100.
        // Comparing that with world z holds only while distance along the track equals z, so a
        // curved track would need another comparison.
        const float restartZ = boxer->percentRestart * length;
        restarts.insert(boxer->percentRestart);
        EXPECT_LT(restartZ, boxerZ) << boxer->gameObject().Path();
        bool gate = false, gloves = false;
        for (Gate* g : engine::FindObjectsOfType<Gate>()) {
            const float z = g->transform().Position().z;
            // Both bounds are strict, and the result is kept once a fitting gate has been found.
            gate = gate || (g->GateJob() == JobType::Boxing && z > restartZ && z < boxerZ);
        }
        for (JobTool* t : engine::FindObjectsOfType<JobTool>()) {
            const float z = t->transform().Position().z;
            gloves = gloves ||
                     (!t->inCharacter && t->JobToolType() == JobType::Boxing && z > restartZ && z < boxerZ);
        }
        EXPECT_TRUE(gate && gloves) << boxer->gameObject().Path();
        // Nothing lies within the throw back, so the jump back touches nothing.
        for (Gate* g : engine::FindObjectsOfType<Gate>()) {
            // For a boxer at z = 100, a gate between 95 and 100 fails. The character would cross
            // it again while being thrown back.
            const float z = g->transform().Position().z;
            EXPECT_FALSE(z < boxerZ && z > boxerZ - 5.0f) << g->gameObject().Path();
        }
    }
    // The set drops equal values, so two boxers sharing one restart point would leave a size of 1.
    EXPECT_EQ(restarts.size(), 2u) << "two boxers, two restart points";
}

// Lets the bot play until its first contact with a station, for at most 12 s at 60 frames a
// second. It must get there through the joystick, the way a player does, and not by moving the
// character directly.
TEST_F(ShippedLevel, TheAutoplaySteersTheJoystickWithAFingerToTheStationItAimsFor) {
    AutoPlayer& bot = AutoPlayer::Launch(AutoplayPolicy{});
    bool held = false;
    for (int i = 0; i < 60 * 12 && bot.Contacts().empty(); ++i) {
        Frames(1);
        // Remembers any frame with the joystick held, because the bot may already have let go by
        // the time of the contact.
        held = held || GameplayUI::Instance()->Joystick()->IsHeld();
    }
    EXPECT_TRUE(held) << "the bot steers through the joystick";
    ASSERT_EQ(bot.Contacts().size(), 1u);
    EXPECT_EQ(TaskJob::OutcomeName(bot.Contacts().front().outcome), "success") << "mix starts with a success";
    const std::string trace = Trace();
    // Cuts out the first autoplay line only, so the goal checked is the one chosen for the first
    // station and not a later one.
    const std::size_t aim = trace.find(R"("event":"autoplay")");
    ASSERT_NE(aim, std::string::npos);
    EXPECT_TRUE(Has(trace.substr(aim, trace.find('\n', aim) - aim), R"("goal":"success")"));
    // After the success the bot must aim for a failure next, so that the default policy shows both
    // outcomes in turn.
    EXPECT_EQ(bot.NextGoal(), AutoPlayer::Goal::Failure);
    EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty()) << log.Lines(engine::LogLevel::Error).front();
}
