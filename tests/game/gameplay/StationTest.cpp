// The task stations met by the running character: the outcome each gives by job and held tool, the
// character's task timeline and the station's reaction with their times (from the play trace), the items
// and figures they throw, and the removal 5 s after the contact.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "game/audio/SoundManager.h"
#include "support/WavFile.h"
#include "tests/game/gameplay/StationFixture.h"

using namespace Pelorin;
using gameplay_test::StationTest;
using Outcome = TaskJob::Outcome;

namespace {

// Half a frame: a step of a timeline is checked to its frame.
constexpr double Tick = 1.0 / 120.0;

// Adds station set-up and contact timing to StationTest. A test calls Build, then Equip if the
// character needs a job or tool, then MakeKind and Contact; the time Contact returns is the zero
// point for every later timeline check. Equip works on the character that Build makes, so it
// cannot come before Build.
class StationContact : public StationTest {
protected:
    // A station of the kind named, with two items and (chef and doctor) a figure, woken at z 20.
    TaskJob& MakeKind(const std::string& kind, float z = 20.0f) {
        // Each branch leaves the new station inactive, so its references can still be filled in
        // below before anything on it wakes.
        TaskJob* station = nullptr;
        if (kind == "Artist") {
            auto& artist = MakeStation<ArtistTask>("Easel", z);
            engine::GameObject& blank = engine::GameObject::Create("Picture");
            engine::GameObject& done = engine::GameObject::Create("PictureWin");
            blank.transform().SetParent(&stationObject->transform());
            done.transform().SetParent(&stationObject->transform());
            artist.picture = &blank;
            artist.pictureWin = &done;
            station = &artist;
        } else if (kind == "Chef") {
            auto& chef = MakeStation<ChefTask>("Diner", z);
            engine::GameObject& tray = engine::GameObject::Create("Tray");
            tray.transform().SetParent(&stationObject->transform());
            tray.transform().SetLocalPosition({0, 1, -0.5f});
            chef.trayTransform = &tray.transform();
            figure = AddFigure(*stationObject);
            chef.dinersRagdoll = figure.ragdoll;
            station = &chef;
        } else if (kind == "Doctor") {
            auto& doctor = MakeStation<DoctorTask>("Clinic", z);
            figure = AddFigure(*stationObject);
            doctor.patientRagdoll = figure.ragdoll;
            station = &doctor;
        } else {
            // Any name other than the three above ends up here, so a misspelt kind silently gives
            // a worker's bench.
            station = &MakeStation<WorkerTask>("Bench", z);
        }
        items = AddItems(*stationObject, 2);
        for (engine::Rigidbody* item : items)
            station->itemsRib.emplace_back(item);
        // Activation comes last because the creation hooks run now and must find the pictures,
        // tray, ragdoll and items already assigned.
        stationObject->SetActive(true);
        return *station;
    }
    // Runs to the contact; its time.
    double Contact() {
        // RunUntil gives up after 20 s. The expectation below is not fatal, so on a timeout the
        // test goes on with time 0 and its later checks fail as well. The search takes the first
        // "station" line kept, so lines from an earlier world must be cleared beforehand.
        const auto t = RunUntil("station");
        EXPECT_TRUE(t.has_value()) << "the character never reached the station";
        return t.value_or(0.0);
    }
    // An item counts as at rest only with gravity still off and almost no speed, so either effect
    // of a throw is noticed. Reads the bodies directly, so it must be called before the station is
    // removed together with its items.
    bool ItemsAtRest() const {
        for (engine::Rigidbody* item : items)
            if (item->useGravity || glm::length(item->Velocity()) > 1e-4f) return false;
        return true;
    }

    // Filled for the chef and the doctor only. For the other kinds its pointers stay null, which
    // the failure test uses to skip the figure checks.
    Figure figure;
    std::vector<engine::Rigidbody*> items;
};

}  // namespace

// The numbers fit adding one unit of height to the difference and then normalising. Coinciding
// points give (0,1,0), a difference of (1,0,0) gives (1,1,0)/1.414, and (0,0,10) gives z =
// 10/10.05, about 0.995. Because the lift is added before normalising, it matters less as the
// distance grows.
TEST(TaskJobRule, GetDirectionPointsFromTheSecondPointToTheFirstTiltedUp) {
    const engine::Vector3 up = TaskJob::GetDirection({0, 0, 0}, {0, 0, 0});
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
    const engine::Vector3 side = TaskJob::GetDirection({1, 0, 0}, {0, 0, 0});
    EXPECT_NEAR(side.x, 0.7071f, 1e-4f);
    EXPECT_NEAR(side.y, 0.7071f, 1e-4f);
    EXPECT_NEAR(side.z, 0.0f, 1e-6f);
    const engine::Vector3 far = TaskJob::GetDirection({0, 0, 10}, {0, 0, 0});
    EXPECT_GT(far.z, 0.99f) << "a distant item flies flatter";
}

namespace {

// One row of the rule table: which station is met, with what job and held tool, and the outcome
// expected from Judge.
struct RuleCase {
    const char* kind;
    JobType job;
    JobType tool;
    Outcome outcome;
};

// Derives straight from the gtest class and not from StationTest, so Judge is asked on bare
// components with no world, character or game object behind them.
class StationRule : public testing::TestWithParam<RuleCase> {};

}  // namespace

// Every station's rule, as its contact follows it and the autoplay reads it.
TEST_P(StationRule, JudgesTheJobAndTheHeldTool) {
    const RuleCase& r = GetParam();
    ArtistTask artist;
    ChefTask chef;
    DoctorTask doctor;
    WorkerTask worker;
    Boxer boxer;
    const std::string kind = r.kind;
    // The boxer is the default for a kind that matches none of the names below. The Kind check
    // further down turns a misspelt row into a failure, so it is not judged by the boxer's rule
    // unnoticed.
    const TaskJob* station = &boxer;
    if (kind == "Artist") station = &artist;
    if (kind == "Chef") station = &chef;
    if (kind == "Doctor") station = &doctor;
    if (kind == "Worker") station = &worker;
    EXPECT_EQ(station->Kind(), kind);
    // Comparing the names makes a mismatch print readable outcomes instead of raw enum values.
    EXPECT_EQ(TaskJob::OutcomeName(station->Judge(r.job, r.tool)), TaskJob::OutcomeName(r.outcome));
}

// For the artist, chef and doctor, the station's own tool succeeds with the matching job and fails
// with another. A tool of one of the other two trades is refused, while empty hands or a boxing or
// fireman's tool fail. At the worker's bench the tool alone decides, and the boxer is beaten only
// when job and tool are both Boxing.
INSTANTIATE_TEST_SUITE_P(
    Stations, StationRule,
    testing::Values(RuleCase{"Artist", JobType::Artist, JobType::Artist, Outcome::Success},
                    RuleCase{"Artist", JobType::Artist, JobType::Doctor, Outcome::Refused},
                    RuleCase{"Artist", JobType::Artist, JobType::Chef, Outcome::Refused},
                    RuleCase{"Artist", JobType::Doctor, JobType::Artist, Outcome::Failure},
                    RuleCase{"Artist", JobType::None, JobType::None, Outcome::Failure},
                    RuleCase{"Artist", JobType::Artist, JobType::Fireman, Outcome::Failure},
                    RuleCase{"Chef", JobType::Chef, JobType::Chef, Outcome::Success},
                    RuleCase{"Chef", JobType::Chef, JobType::Doctor, Outcome::Refused},
                    RuleCase{"Chef", JobType::Chef, JobType::Artist, Outcome::Refused},
                    RuleCase{"Chef", JobType::Doctor, JobType::Chef, Outcome::Failure},
                    RuleCase{"Chef", JobType::Chef, JobType::Boxing, Outcome::Failure},
                    RuleCase{"Doctor", JobType::Doctor, JobType::Doctor, Outcome::Success},
                    RuleCase{"Doctor", JobType::Doctor, JobType::Chef, Outcome::Refused},
                    RuleCase{"Doctor", JobType::Doctor, JobType::Artist, Outcome::Refused},
                    RuleCase{"Doctor", JobType::Worker, JobType::Doctor, Outcome::Failure},
                    RuleCase{"Doctor", JobType::None, JobType::None, Outcome::Failure},
                    RuleCase{"Worker", JobType::None, JobType::Worker, Outcome::Success},
                    RuleCase{"Worker", JobType::Chef, JobType::Worker, Outcome::Success},
                    RuleCase{"Worker", JobType::Worker, JobType::Boxing, Outcome::Refused},
                    RuleCase{"Worker", JobType::Worker, JobType::None, Outcome::Refused},
                    RuleCase{"Boxer", JobType::Boxing, JobType::Boxing, Outcome::Beaten},
                    RuleCase{"Boxer", JobType::Boxing, JobType::Worker, Outcome::Hit},
                    RuleCase{"Boxer", JobType::Worker, JobType::Boxing, Outcome::Hit},
                    RuleCase{"Boxer", JobType::None, JobType::None, Outcome::Hit}),
    [](const testing::TestParamInfo<RuleCase>& p) {
        // gtest needs test names that are unique and made of letters, digits and underscores.
        // Kind, job and tool together differ in each row, so a new row must not repeat all three.
        return std::string(p.param.kind) + "_" + JobName(p.param.job) + "_" + JobName(p.param.tool);
    });

TEST_F(StationContact, ADoctorWithTheDoctorsToolHealsThePatientOnTheDefaultTimeline) {
    Build();
    Equip(JobType::Doctor, JobType::Doctor);
    MakeKind("Doctor");
    const double t0 = Contact();
    RunFor(6);
    const auto station = Find("station");
    ASSERT_TRUE(station);
    // Has looks for one unbroken piece of text, so this check also fixes the order of the fields
    // in the trace line.
    EXPECT_TRUE(station->Has(
        R"("object":"Clinic","kind":"Doctor","job":"Doctor","tool":"Doctor","outcome":"success")"))
        << station->text;
    // At the contact: stopped, steering off, the task trigger, the turn toward the patient, the injection.
    EXPECT_NEAR(At("follower", R"("action":"stop")", t0), 0.0, Tick);
    // At returns -1 when no line matches, so a check against 0.0 also proves that the event took
    // place. It searches from just before t0, which lets events of the contact's own frame count.
    EXPECT_NEAR(At("joystick", R"("enabled":false)", t0), 0.0, Tick);
    EXPECT_NEAR(At("trigger", R"("object":"Player/Model","name":"Doctor")", t0), 0.0, Tick);
    EXPECT_NEAR(At("rotate", R"("duration":1)", t0), 0.0, Tick);
    EXPECT_NEAR(At("trigger", R"("object":"Player/Model/HeldDoctor","name":"Inject")", t0), 0.0, Tick);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "inb ject"), 1);
    // The patient cheers at half the doctor's time; the turn back takes the next second; the run resumes.
    EXPECT_NEAR(At("trigger", R"("object":"Clinic/Figure","name":"Happy")", t0), 0.5, Tick);
    // The target of zero angles tells the turn back apart from the turn toward the patient, which
    // has another target.
    EXPECT_NEAR(At("rotate", R"("to":[0,0,0])", t0), 1.0, Tick);
    EXPECT_NEAR(At("follower", R"("action":"resume")", t0), 2.0, Tick);
    EXPECT_NEAR(At("joystick", R"("enabled":true)", t0), 2.0, Tick);
    // The 5 s run from the contact, not from the end of the task; the worker's test, with a longer
    // task, expects the same figure.
    EXPECT_NEAR(At("removed", R"("object":"Clinic")", t0), 5.0, Tick);
    EXPECT_TRUE(follower->Follow());
    EXPECT_TRUE(joystick->Enabled());
    EXPECT_LT(engine::Quat::Angle(c.model->transform().Rotation(), engine::Quat::Identity), 0.01f);
    EXPECT_TRUE(Find("ragdoll") == std::nullopt) << "the patient stays on its feet";
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.Lines(engine::LogLevel::Warning).empty()) << log.Lines(engine::LogLevel::Warning).front();
}

TEST_F(StationContact, TheCharacterTurnsTowardTheStationThenBackToTheIdentity) {
    Build();
    Equip(JobType::Worker, JobType::Worker);
    MakeKind("Worker");
    const double t0 = Contact();
    // One second is the moment when the turn toward the bench is complete and the turn back is due
    // to begin. A later sample would catch the character already turning away.
    RunFor(1.0f);
    // The bench stands 2 units to the right of the character's line, a little ahead: a turn to the right.
    const engine::Vector3 forward = c.model->transform().Rotation() * engine::Vector3{0, 0, 1};
    // The bench is 2 units to the side. With 1.5 units still to go along the road, x would be
    // 2/2.5 = 0.8, so the limit holds for any contact closer than that.
    EXPECT_GT(forward.x, 0.8f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    // Brings the total to 2.1 s, just past the end of the turn back at 2 s.
    RunFor(1.1f);
    EXPECT_LT(engine::Quat::Angle(c.model->transform().Rotation(), engine::Quat::Identity), 0.01f);
    EXPECT_NEAR(At("follower", R"("action":"resume")", t0), 2.0, Tick);
}

TEST_F(StationContact, AChefWithTheChefsToolServesTheTrayAndTheDinersCheer) {
    Build();
    Equip(JobType::Chef, JobType::Chef);
    c.held[JobType::Chef]->transform().SetLocalPosition({0.4f, 1.2f, 0.3f});  // in the hand
    MakeKind("Chef");
    const double t0 = Contact();
    engine::Transform& tray = *stationObject->transform().Find("Tray");
    // Fatal on purpose, since GetChild(0) below needs the copy to exist.
    ASSERT_EQ(tray.ChildCount(), 1u) << "a copy of the dish is placed under the tray at once";
    engine::Transform& dish = tray.GetChild(0);
    EXPECT_EQ(dish.gameObject().Name(), "HeldChef(Clone)");
    EXPECT_LT(engine::Quat::Angle(dish.Rotation(), engine::Quat::Identity), 0.01f) << "upright";
    // The copy has to begin away from the tray, otherwise the later landing check would say
    // nothing about its flight.
    EXPECT_GT(glm::length(dish.Position() - tray.Position()), 0.5f) << "it starts where the hand holds it";
    EXPECT_TRUE(c.held[JobType::Chef]->gameObject().ActiveSelf()) << "the held dish stays in the hand";
    RunFor(6);
    EXPECT_NEAR(At("trigger", R"("object":"Diner/Figure","name":"Happy")", t0), 0.5, Tick);
    // It lands on the tray after 1 s and only then plays "ShowWin", its animator switched on for it.
    EXPECT_NEAR(At("trigger", R"x(HeldChef(Clone)","name":"ShowWin")x", t0), 1.0, Tick);
    EXPECT_TRUE(Find("trigger", "ShowWin")->text.find("enabled") == std::string::npos);
    EXPECT_NEAR(At("follower", R"("action":"resume")", t0), 2.0, Tick);
    EXPECT_NEAR(At("removed", R"("object":"Diner")", t0), 5.0, Tick);
}

// The station's own tool with the wrong job is a failure that throws nothing, unlike the chef's
// other failures. This is why the StationFailure table has no chef row with the chef's tool.
TEST_F(StationContact, TheChefsToolInOtherHandsShowsLoseAndNothingElse) {
    Build();
    Equip(JobType::Doctor, JobType::Chef);
    MakeKind("Chef");
    const double t0 = Contact();
    RunFor(3);
    EXPECT_TRUE(Find("station")->Has(R"("job":"Doctor","tool":"Chef","outcome":"failure")"));
    EXPECT_NEAR(At("trigger", R"("name":"ShowLose")", t0), 1.0, Tick);
    EXPECT_TRUE(ItemsAtRest()) << "the items stay where they are";
    EXPECT_TRUE(figure.animator->Enabled()) << "the diners stay animated";
    // The double negative passes while the first ragdoll body is still kinematic, meaning the
    // figure has not gone limp.
    EXPECT_FALSE(figure.ragdoll->rigidbodies.front()->isKinematic == false);
    EXPECT_TRUE(Find("trigger", "Happy") == std::nullopt);
    EXPECT_NEAR(At("follower", R"("action":"resume")", t0), 2.0, Tick) << "the task itself runs as ever";
}

namespace {

// One failing contact. The delay follows the held tool, whatever the job or station, and is 0 with
// empty hands.
struct FailureCase {
    const char* kind;
    JobType job;
    JobType tool;
    float delay;  // half of the held tool's task time in the tuning below
};

// StationContact is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class StationFailure : public StationContact, public testing::WithParamInterface<FailureCase> {};

}  // namespace

// Task times apart from each other, so each delay shows whose half it is.
constexpr const char* FailureTuning =
    R"({"boxingTime": 1.2, "workerTime": 1.6, "firemanTime": 0.8, "artTime": 1.4, "doctorTime": 1.8,
        "chefTime": 0.6})";

TEST_P(StationFailure, ThrowsTheItemsAndDropsTheFigureAfterHalfTheHeldToolsTime) {
    const FailureCase& f = GetParam();
    // The tuning has to be written before Build creates the character.
    WriteSetting(FailureTuning);
    Build();
    Equip(f.job, f.tool);
    TaskJob& station = MakeKind(f.kind);
    const double t0 = Contact();
    EXPECT_TRUE(Find("station")->Has(R"("outcome":"failure")"));
    // Frame by frame until the items take gravity: the reaction's frame.
    double thrownAt = -1.0;
    // Gravity is tested before a frame is run, so a throw in the contact's own frame is measured
    // as delay 0. The 200 frames, about 3.3 s, leave ample room for the longest delay of 0.9 s and
    // keep a missing throw from looping forever.
    for (int i = 0; i < 200 && thrownAt < 0.0; ++i) {
        if (items.front()->useGravity)
            thrownAt = engine::Time::GameTime();
        else
            Frames(1);
    }
    ASSERT_GE(thrownAt, 0.0) << "the items never flew";
    EXPECT_NEAR(thrownAt - t0, f.delay, Tick);
    // The character stopped at the contact, so its position now is still the one it had then. The
    // speeds are read in the frame of the throw, before gravity has had time to change them.
    const engine::Vector3 character = c.model->transform().Position();
    for (engine::Rigidbody* item : items) {
        EXPECT_TRUE(item->useGravity);
        // One impulse of force along the throw direction (mass 1): the velocity right after it.
        const std::string kind = f.kind;
        // Each kind aims differently. The artist's items share the direction to the easel and the
        // chef's the direction to the figure, while each of the doctor's items flies along its own
        // line from the character.
        const engine::Vector3 aim = kind == "Artist" ? station.transform().Position()
                                    : kind == "Chef" ? figure.ragdoll->transform().Position()
                                                     : item->transform().Position();
        const engine::Vector3 expected = TaskJob::GetDirection(aim, character) * station.force;
        EXPECT_NEAR(glm::length(item->Velocity() - expected), 0.0f, 1e-2f) << item->gameObject().Path();
    }
    if (figure.ragdoll) {
        EXPECT_FALSE(figure.animator->Enabled()) << "the figure's animator goes off";
        EXPECT_FALSE(figure.ragdoll->rigidbodies.front()->isKinematic) << "the figure falls limp";
        EXPECT_NEAR(At("ragdoll", R"("action":"active")", t0), f.delay, Tick);
    }
    EXPECT_TRUE(log.Lines(engine::LogLevel::Warning).empty()) << log.Lines(engine::LogLevel::Warning).front();
}

// The delays are half the times in FailureTuning: boxing 1.2 gives 0.6, artist 1.4 gives 0.7,
// worker 1.6 gives 0.8, fireman 0.8 gives 0.4 and doctor 1.8 gives 0.9. A changed tuning value
// needs its row changed too.
INSTANTIATE_TEST_SUITE_P(Stations, StationFailure,
                         testing::Values(FailureCase{"Artist", JobType::Artist, JobType::Boxing, 0.6f},
                                         FailureCase{"Artist", JobType::Doctor, JobType::Artist, 0.7f},
                                         FailureCase{"Artist", JobType::None, JobType::None, 0.0f},
                                         FailureCase{"Chef", JobType::Chef, JobType::Worker, 0.8f},
                                         FailureCase{"Chef", JobType::None, JobType::None, 0.0f},
                                         FailureCase{"Doctor", JobType::Doctor, JobType::Fireman, 0.4f},
                                         FailureCase{"Doctor", JobType::Chef, JobType::Doctor, 0.9f},
                                         FailureCase{"Doctor", JobType::Doctor, JobType::None, 0.0f}),
                         [](const testing::TestParamInfo<FailureCase>& p) {
                             return std::string(p.param.kind) + "_" + JobName(p.param.job) + "_" +
                                    JobName(p.param.tool);
                         });

// Without Equip both job and tool stay None and the task has no length. The turn back therefore
// starts one frame after the contact, and the run resumes when that 1 s turn ends.
TEST_F(StationContact, WithNoToolTheTaskIsTheNoneTriggerAndTheTurnBackComesNextFrame) {
    Build();
    MakeKind("Artist");
    const double t0 = Contact();
    RunFor(3);
    EXPECT_NEAR(At("trigger", R"("object":"Player/Model","name":"None")", t0), 0.0, Tick);
    EXPECT_NEAR(At("rotate", R"("to":[0,0,0])", t0), 1.0 / 60.0, Tick);
    EXPECT_NEAR(At("follower", R"("action":"resume")", t0), 1.0 + 1.0 / 60.0, Tick);
}

TEST_F(StationContact, AnItemTurnsHalfOverInOneSecond) {
    Build();
    Equip(JobType::Artist, JobType::Boxing);
    MakeKind("Artist");
    items.front()->isKinematic = true;  // held in place, so only the turn moves it
    const engine::Vector3 before = items.front()->transform().EulerAngles();
    Contact();
    // The first item is kinematic, so the last one is watched for the frame of the reaction, from
    // which the turn is timed.
    for (int i = 0; i < 200 && !items.back()->useGravity; ++i)
        Frames(1);
    RunFor(1.05f);
    // Compared as rotations, because different Euler angles can describe the same orientation.
    const engine::Quaternion expected = engine::Quat::Euler(before + engine::Vector3{-180, 0, 0});
    EXPECT_LT(engine::Quat::Angle(items.front()->transform().Rotation(), expected), 0.5f);
}

namespace {

struct RefusalCase {
    const char* kind;
    JobType tool;
};

class StationRefusal : public StationContact, public testing::WithParamInterface<RefusalCase> {};

}  // namespace

// Every case carries the Artist job, even at the chef's, doctor's and worker's stations, so the
// refusal is shown to follow from the tool.
TEST_P(StationRefusal, LetsTheCharacterPassAndStaysInertForGood) {
    const RefusalCase& r = GetParam();
    Build();
    Equip(JobType::Artist, r.tool);
    MakeKind(r.kind);
    Contact();
    // Six seconds go past the 5 s at which a station that took the contact would be removed.
    RunFor(6);
    EXPECT_TRUE(Find("station")->Has(R"("outcome":"refused")"));
    EXPECT_TRUE(Find("follower", R"("action":"stop")") == std::nullopt) << "the run never stops";
    EXPECT_TRUE(Find("joystick") == std::nullopt);
    EXPECT_TRUE(Find("removed") == std::nullopt) << "the station stays";
    ASSERT_TRUE(stationObject->ActiveInHierarchy());
    EXPECT_FALSE(stationObject->GetComponent<engine::Collider>()->Enabled()) << "and takes no more contacts";
    EXPECT_TRUE(ItemsAtRest());
    // The contact is near z 20, so passing 60 within 6 s shows that the character kept running at
    // nearly 7 units per second or more.
    EXPECT_GT(c.root->transform().Position().z, 60.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Stations, StationRefusal,
    testing::Values(RefusalCase{"Artist", JobType::Doctor}, RefusalCase{"Artist", JobType::Chef},
                    RefusalCase{"Chef", JobType::Doctor}, RefusalCase{"Chef", JobType::Artist},
                    RefusalCase{"Doctor", JobType::Chef}, RefusalCase{"Doctor", JobType::Artist},
                    RefusalCase{"Worker", JobType::None}, RefusalCase{"Worker", JobType::Boxing},
                    RefusalCase{"Worker", JobType::Fireman}),
    [](const testing::TestParamInfo<RefusalCase>& p) {
        return std::string(p.param.kind) + "_" + JobName(p.param.tool);
    });

TEST_F(StationContact, TheWorkersToolWorksAtTheBenchWhateverTheJob) {
    WriteSetting(R"({"workerTime": 1.5})");
    for (JobType job : {JobType::None, JobType::Chef, JobType::Worker}) {
        SCOPED_TRACE(JobName(job));
        // Each round needs a fresh world and an empty line list. With old lines left in place,
        // Contact would find the previous round's "station" event at once and return its time.
        MakeWorld();
        lines.clear();
        engine::Trace::OpenInMemory();
        Build();
        Equip(job, JobType::Worker);
        MakeKind("Worker");
        const double t0 = Contact();
        RunFor(3);
        // Looked at after 3 s because the bench is removed at 5 s, after which the item pointers
        // must not be used.
        EXPECT_TRUE(ItemsAtRest()) << "the bench has no reaction of its own";
        RunFor(3);
        // Two separate checks, since the job and tool fields stand between kind and outcome in the
        // line and the job changes with each round.
        EXPECT_TRUE(Find("station")->Has(R"("kind":"Worker")") &&
                    Find("station")->Has(R"("outcome":"success")"));
        EXPECT_NEAR(At("trigger", R"("object":"Player/Model","name":"Worker")", t0), 0.0, Tick);
        EXPECT_NEAR(At("rotate", R"("to":[0,0,0])", t0), 1.5, Tick);
        // The task's 1.5 s plus the 1 s turn back.
        EXPECT_NEAR(At("follower", R"("action":"resume")", t0), 2.5, Tick);
        EXPECT_NEAR(At("removed", R"("object":"Bench")", t0), 5.0, Tick);
    }
}

TEST_F(StationContact, TheArtistsPictureIsSwappedAfterTheArtistsTime) {
    WriteSetting(R"({"artTime": 1.5})");
    Build();
    Equip(JobType::Artist, JobType::Artist);
    // The cast is valid because MakeKind builds an ArtistTask for this name.
    auto& easel = static_cast<ArtistTask&>(MakeKind("Artist"));
    EXPECT_TRUE(easel.picture->ActiveSelf());
    EXPECT_FALSE(easel.pictureWin->ActiveSelf()) << "the finished picture is hidden from the start";
    const double t0 = Contact();
    // Stops after 3 s of game time if the swap never comes, and the time check below then fails.
    while (easel.picture->ActiveSelf() && engine::Time::GameTime() - t0 < 3.0)
        Frames(1);
    // The swap waits for the artist's whole time, not for half of it as the cheers and throws do.
    EXPECT_NEAR(engine::Time::GameTime() - t0, 1.5, Tick);
    EXPECT_TRUE(easel.pictureWin->ActiveSelf());
    EXPECT_TRUE(ItemsAtRest());
}

TEST_F(StationContact, ReactionsCountUnscaledTimeAndTheTaskGameTime) {
    Build();
    Equip(JobType::Doctor, JobType::Doctor);
    MakeKind("Doctor");
    const double t0 = Contact();
    // Set after the contact, so only the reaction and the task run slowed. Each frame now adds
    // 1/120 s of game time, and the trace times count game time.
    engine::Time::SetTimeScale(0.5f);
    RunFor(1.0f);
    auto happy = Find("trigger", "Happy");
    ASSERT_TRUE(happy);
    EXPECT_NEAR(happy->t - t0, 0.25, Tick) << "0.5 s of unscaled time is 0.25 s of game time at half speed";
    // Only 0.5 s of game time has passed here, well short of the resume at 2 s.
    EXPECT_TRUE(Find("follower", "resume") == std::nullopt);
    // Four seconds of frames in total make 2 s of game time, enough to include the turn back at 1
    // s.
    RunFor(3.0f);
    EXPECT_NEAR(At("rotate", R"("to":[0,0,0])", t0), 1.0, Tick) << "the task waits 1 s of game time";
    // The scale is set through a static call and is not held by the fixture, so it is put back
    // before the test ends.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(StationContact, EachOutcomeIsHeardWhenItHappens) {
    // Both sounds get a file, so the missing failure sound below cannot be explained by a missing
    // file.
    for (const char* key : {"task_success", "task_failure"})
        testing_support::WriteWav(assetsDir, std::string("Sound/") + key, 0.1);
    engine::GameObject::Create("Sound").AddComponent<SoundManager>();
    Build();
    Equip(JobType::Doctor, JobType::Doctor);
    MakeKind("Doctor");
    const double t0 = Contact();
    RunFor(1);
    // The cheer and its sound come together, half the doctor's time after the contact.
    EXPECT_NEAR(At("sound", R"("key":"task_success")", t0), 0.5, Tick);
    EXPECT_TRUE(Find("sound", "task_failure") == std::nullopt);
}

// The two turns overlap from 0.4 s to 1 s. The run resumes at 0.4 + 1 = 1.4 s, and the rotation is
// read at 2 s, when both would have ended, to show that the turn toward the patient did not win.
TEST_F(StationContact, AShortTaskTurnsBackWhileStillTurningTowardTheStation) {
    WriteSetting(R"({"doctorTime": 0.4})");
    Build();
    Equip(JobType::Doctor, JobType::Doctor);
    MakeKind("Doctor");
    const double t0 = Contact();
    RunFor(2);
    // The turn back starts at 0.4 s, under the 1 s turn toward the patient, and has the last word.
    EXPECT_NEAR(At("rotate", R"("to":[0,0,0])", t0), 0.4, Tick);
    EXPECT_NEAR(At("follower", R"("action":"resume")", t0), 1.4, Tick);
    EXPECT_LT(engine::Quat::Angle(c.model->transform().Rotation(), engine::Quat::Identity), 0.01f);
}
