// What goes missing while a station's task or reaction waits: a station removed before a long task turned
// back, a reaction that comes after the removal, a figure, ragdoll, animator or held tool that is gone. The
// run always resumes, and whatever cannot happen is dropped with a warning, never a crash.
#include <gtest/gtest.h>

#include "tests/game/gameplay/StationFixture.h"

using namespace Pelorin;
using gameplay_test::StationTest;

namespace {

// Tolerance for comparing traced times with expected ones: 1/120 s, about 0.008 s.
constexpr double Tick = 1.0 / 120.0;

class ReactionFault : public StationTest {
protected:
    // Builds a doctor's station complete with patient and two items. The tests activate
    // stationObject themselves afterwards, so they can still take a reference away, as the one
    // that clears patientRagdoll does, before the station wakes.
    DoctorTask& MakeClinic() {
        auto& doctor = MakeStation<DoctorTask>("Clinic", 20);
        patient = AddFigure(*stationObject);
        doctor.patientRagdoll = patient.ragdoll;
        items = AddItems(*stationObject, 2);
        for (engine::Rigidbody* item : items)
            doctor.itemsRib.emplace_back(item);
        return doctor;
    }
    // The chef's counterpart of MakeClinic. The tray is made a child of the station, so it goes
    // when the station object goes.
    ChefTask& MakeDiner() {
        auto& chef = MakeStation<ChefTask>("Diner", 20);
        engine::GameObject& tray = engine::GameObject::Create("Tray");
        tray.transform().SetParent(&stationObject->transform());
        chef.trayTransform = &tray.transform();
        patient = AddFigure(*stationObject);
        chef.dinersRagdoll = patient.ragdoll;
        items = AddItems(*stationObject, 2);
        for (engine::Rigidbody* item : items)
            chef.itemsRib.emplace_back(item);
        return chef;
    }
    // Runs to the next "station" trace event and returns its time, which the tests pass on as the
    // zero point for their expected times. When no such event comes, the expectation fails and 0.0
    // is returned, so the test goes on instead of reading an empty optional.
    double Contact() {
        const auto t = RunUntil("station");
        EXPECT_TRUE(t.has_value());
        return t.value_or(0.0);
    }
    int Warnings(const std::string& piece) { return log.Count(engine::LogLevel::Warning, piece); }

    Figure patient;
    std::vector<engine::Rigidbody*> items;
};

}  // namespace

// With a 6 s task the station goes at 5 s, one second before the turn back is due. The wait must
// therefore outlive the station: turn at 6 s, then one more second of turning, and the run resumes
// at 7 s.
TEST_F(ReactionFault, AStationRemovedBeforeALongTaskTurnedBackStillLetsTheRunResume) {
    WriteSetting(R"({"workerTime": 6})");
    Build();
    Equip(JobType::Worker, JobType::Worker);
    MakeStation<WorkerTask>("Bench", 20);
    stationObject->SetActive(true);
    const double t0 = Contact();
    RunFor(9);
    EXPECT_NEAR(At("removed", R"("object":"Bench")", t0), 5.0, Tick);
    // The task's wait ends at 6 s as it would have: the turn back, then the run.
    EXPECT_NEAR(At("rotate", R"("to":[0,0,0])", t0), 6.0, Tick);
    EXPECT_NEAR(At("follower", R"("action":"resume")", t0), 7.0, Tick);
    EXPECT_NEAR(At("joystick", R"("enabled":true)", t0), 7.0, Tick);
    EXPECT_TRUE(follower->Follow());
    // A task still pending here would mean that the character never learned that its task had
    // ended.
    EXPECT_FALSE(c.playerModel->TaskPending());
    EXPECT_EQ(Warnings("removed before the task ended"), 1);
}

// The other side of the 5 s removal: the turn starts at 4.5 s and takes 2 s, so it is under way
// when the station goes and ends at 4.5 + 2 = 6.5 s.
TEST_F(ReactionFault, AShortTaskNeedsNoHelpAndWarnsOfNothing) {
    WriteSetting(R"({"workerTime": 4.5, "endTaskRotateTime": 2})");
    Build();
    Equip(JobType::Worker, JobType::Worker);
    MakeStation<WorkerTask>("Bench", 20);
    stationObject->SetActive(true);
    const double t0 = Contact();
    RunFor(8);
    // The turn back began before the removal; its end does not depend on the station.
    EXPECT_NEAR(At("follower", R"("action":"resume")", t0), 6.5, Tick);
    EXPECT_EQ(Warnings("removed before"), 0);
}

// The picture is due at 6 s, after the station's removal at 5 s, so there is nothing left to show
// it on. The reaction is lost but the character's own sequence is not: it still resumes at 6 + 1 =
// 7 s.
TEST_F(ReactionFault, AReactionDueAfterTheRemovalIsDroppedWithAWarning) {
    WriteSetting(R"({"artTime": 6})");
    Build();
    Equip(JobType::Artist, JobType::Artist);
    auto& easel = MakeStation<ArtistTask>("Easel", 20);
    engine::GameObject& blank = engine::GameObject::Create("Picture");
    blank.transform().SetParent(&stationObject->transform());
    easel.picture = &blank;
    stationObject->SetActive(true);
    const double t0 = Contact();
    RunFor(9);
    EXPECT_EQ(Warnings("station 'Easel' was removed before its finished picture"), 1);
    EXPECT_NEAR(At("follower", R"("action":"resume")", t0), 7.0, Tick) << "and the run resumes";
}

// Differing job types in Equip give a failure, matching ones a success. The diner is destroyed
// after the contact, so the station's reference was good when the task began and is dead by the
// time the reaction comes.
TEST_F(ReactionFault, AChefFailureWithoutItsDinerIsDropped) {
    Build();
    Equip(JobType::Chef, JobType::Boxing);
    MakeDiner();
    stationObject->SetActive(true);
    Contact();
    engine::Destroy(patient.object->GetComponent<Ragdoll>()->gameObject());
    RunFor(1);
    EXPECT_EQ(Warnings("the diner's ragdoll is gone"), 1);
    for (engine::Rigidbody* item : items)
        EXPECT_FALSE(item->useGravity) << "no direction to throw them in";
    RunFor(2);
    EXPECT_TRUE(follower->Follow());
}

// Unlike the chef's failure, this one does not need its figure to throw the items. The reference
// is cleared before the station wakes, while the patient itself lives on, so the test can check
// that it was left standing.
TEST_F(ReactionFault, ADoctorFailureWithoutItsPatientThrowsTheItemsOnly) {
    Build();
    Equip(JobType::Doctor, JobType::Fireman);
    DoctorTask& clinic = MakeClinic();
    clinic.patientRagdoll = nullptr;
    stationObject->SetActive(true);
    Contact();
    RunFor(1);
    EXPECT_EQ(Warnings("the patient's ragdoll is gone"), 1);
    for (engine::Rigidbody* item : items)
        EXPECT_TRUE(item->useGravity);
    EXPECT_TRUE(patient.ragdoll->rigidbodies.front()->isKinematic) << "the patient stays up";
}

// Only the animator component is destroyed, after the contact; the figure stays.
TEST_F(ReactionFault, ACheerWithoutAnAnimatorIsDropped) {
    Build();
    Equip(JobType::Doctor, JobType::Doctor);
    MakeClinic();
    stationObject->SetActive(true);
    Contact();
    engine::Destroy(*patient.animator);
    RunFor(1);
    EXPECT_EQ(Warnings("no animator to cheer with"), 1);
}

// The tool is erased from the list after Equip, so the task still ends as a chef's success
// although no object can be found for the serving part. The cheer and the resume must keep their
// usual times.
TEST_F(ReactionFault, AMissingHeldToolObjectSkipsOnlyTheToolsPart) {
    Build();
    Equip(JobType::Chef, JobType::Chef);
    // The character's hand has no chef's dish to serve.
    std::erase_if(c.tools->jobTools, [](const auto& t) { return t->jobToolType == JobType::Chef; });
    MakeDiner();
    stationObject->SetActive(true);
    const double t0 = Contact();
    RunFor(3);
    EXPECT_EQ(Warnings("holds no chef's tool object"), 1);
    EXPECT_NEAR(At("trigger", R"("name":"Happy")", t0), 0.5, Tick) << "the diners still cheer";
    EXPECT_NEAR(At("follower", R"("action":"resume")", t0), 2.0, Tick);
}

// The whole character goes after the contact, and the items must then stay where they are, without
// gravity.
TEST_F(ReactionFault, AReactionWhoseCharacterIsGoneIsDropped) {
    Build();
    Equip(JobType::Doctor, JobType::Boxing);
    MakeClinic();
    stationObject->SetActive(true);
    Contact();
    engine::Destroy(*c.root);
    RunFor(1);
    EXPECT_EQ(Warnings("the character is gone before the failure"), 1);
    for (engine::Rigidbody* item : items)
        EXPECT_FALSE(item->useGravity);
}

// The boxer is destroyed 0.3 s into the fight. The 3 s that follow give a leftover sequence time
// to show itself, as a jump traced for the boxer or as a character that never follows the track
// again.
TEST_F(ReactionFault, ABoxerRemovedMidFightEndsItsSequencesQuietly) {
    Build();
    Equip(JobType::Boxing, JobType::Boxing);
    Boxer& boxer = MakeBoxer(20, 0.0f);
    Contact();
    RunFor(0.3f);
    engine::Destroy(boxer.gameObject());
    RunFor(3);
    // The attack ends with its host; the task's host is gone too, so the character finishes it itself.
    EXPECT_TRUE(Find("jump", "Boxer") == std::nullopt);
    EXPECT_TRUE(follower->Follow());
}
