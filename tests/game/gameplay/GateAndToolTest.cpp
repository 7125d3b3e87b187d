// Gates and pickups met by the character's collider as it is carried through them, with the physics world's
// trigger contacts: what the character becomes, what the gate wakes, what the pickup leaves in its hand,
// and the trace lines they write.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/Gate.h"
#include "game/gameplay/JobTool.h"
#include "game/gameplay/TaskJob.h"
#include "tests/game/gameplay/GameplayFixture.h"

using namespace Pelorin;
using gameplay_test::AllJobs;
using gameplay_test::Character;
using gameplay_test::GameplayTest;

namespace {

// Fixture for contacts made by the physics world rather than by direct calls. The Make functions
// place triggers along +z, RunTo carries the character through them, and TraceLines and Triggers
// read back what the contacts caused. The character and the trace gathered so far are kept in c
// and text.
class ContactTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        c = BuildCharacter();
        // Opened after the character is built, so nothing written while building it counts toward
        // the number of trace lines a test expects.
        engine::Trace::OpenInMemory();
    }
    void TearDown() override {
        engine::Trace::Close();
        GameplayTest::TearDown();
    }

    // A gate at z with one picture per job and, when asked, a station behind it.
    Gate& MakeGate(JobType job, float z, bool withStation = false) {
        engine::GameObject& go = engine::GameObject::Create("Gate" + JobName(job));
        // The object stays inactive until its job, pictures, collider and station are set, so the
        // gate first becomes active fully configured.
        go.SetActive(false);
        go.transform().SetPosition({0, 0, z});
        auto& gate = go.AddComponent<Gate>();
        gate.gateJobType = job;
        // Each picture is named after the job it stands for, which lets a test tell by name which
        // one the gate left active.
        for (const char* name : {"None", "Doctor", "Artist", "Chef", "Boxing", "Worker", "Fireman"}) {
            engine::GameObject& pic = engine::GameObject::Create(name);
            pic.transform().SetParent(&go.transform());
            gate.listJobPic.emplace_back(&pic);
        }
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        // The box spans y 0 to 3 and only 0.25 to either side of the gate's z. A gate at 5 covers
        // z 4.75 to 5.25, and the steps of RunTo, at 4.5, 5.0 and 5.5, put one frame inside it.
        box.size = {3, 3, 0.5f};
        box.center = {0, 1.5f, 0};
        if (withStation) {
            engine::GameObject& station = engine::GameObject::Create("Station");
            // Ten units behind the gate is beyond where the tests stop: with a gate at 5 the
            // station stands at 15 and the run ends at 8, so only the gate can wake it.
            station.transform().SetPosition({0, 0, z + 10});
            gate.taskJob = &station.AddComponent<TaskJob>();
        }
        go.SetActive(true);
        return gate;
    }
    // A pickup lying at z.
    JobTool& MakePickup(JobType kind, float z) {
        engine::GameObject& go = engine::GameObject::Create("Pickup" + JobName(kind));
        go.SetActive(false);
        go.transform().SetPosition({0, 0.5f, z});
        auto& tool = go.AddComponent<JobTool>();
        tool.jobToolType = kind;
        auto& sphere = go.AddComponent<engine::SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.5f;
        go.SetActive(true);
        return tool;
    }
    // Carries the character's root forward to z over frames of 1/60 s, half a unit a frame.
    void RunTo(float z) {
        // The position is read once and then written each frame, so x and y stay as they were at
        // the start. A root already at or past z is not moved, and only the two closing frames
        // run.
        engine::Vector3 p = c.root->transform().Position();
        while (p.z < z) {
            // The minimum makes the last step land exactly on z. From 0 to 8 this takes 16 frames.
            p.z = std::min(z, p.z + 0.5f);
            c.root->transform().SetPosition(p);
            Frames(1);
        }
        // Two more frames at rest leave time for the effects of the last step before a test looks
        // at them.
        Frames(2);
    }
    // Returns every trace line of the given event since the test began. Newly taken text is
    // appended to what earlier calls gathered, so asking for "gate" and then for "tool" loses
    // nothing.
    std::vector<std::string> TraceLines(std::string_view event) {
        text += engine::Trace::TakeText();
        std::vector<std::string> lines;
        std::size_t at = 0;
        const std::string tag = "\"event\":\"" + std::string(event) + "\"";
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            // Without a closing newline, end is npos and substr takes the rest of the text. The
            // break below must then come before at is advanced, because npos + 1 wraps to 0 and
            // the scan would start over.
            const std::string line = text.substr(at, end - at);
            if (line.find(tag) != std::string::npos) lines.push_back(line);
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return lines;
    }
    std::vector<std::string> Triggers() const {
        const auto& t = c.animator->Triggers();
        return {t.begin(), t.end()};
    }

    Character c;
    std::string text;
};

}  // namespace

TEST_F(ContactTest, AGateShowsOnlyItsOwnPictureAtCreationAndAfterAnEdit) {
    Gate& gate = MakeGate(JobType::Chef, 5);
    auto shown = [&] {
        std::vector<std::string> names;
        for (const auto& pic : gate.listJobPic)
            if (pic->ActiveSelf()) names.push_back(pic->Name());
        return names;
    };
    EXPECT_EQ(shown(), std::vector<std::string>{"Chef"});
    // The field alone is changed here; the call to OnValidate plays the part of the edit and makes
    // the gate choose its picture again.
    gate.gateJobType = JobType::None;
    gate.OnValidate();
    EXPECT_EQ(shown(), std::vector<std::string>{"None"});
}

TEST_F(ContactTest, RunningThroughAGateGivesItsJobAndWakesItsStation) {
    // Taking a tool first gives the gate something it must leave alone, and puts Walking_Doctor
    // ahead of TouchGate in the trigger list.
    c.playerModel->OnTouchJobTool(JobType::Doctor);
    Gate& gate = MakeGate(JobType::Chef, 5, true);
    engine::GameObject& station = gate.taskJob->gameObject();
    EXPECT_FALSE(station.ActiveSelf()) << "off until the gate is touched";

    RunTo(8);
    EXPECT_EQ(c.playerModel->CurrentJob(), JobType::Chef);
    EXPECT_EQ(ShownOutfits(c), std::vector<std::string>{"Chef"});
    EXPECT_EQ(c.label->text, "Chef");
    EXPECT_EQ(Triggers(), (std::vector<std::string>{"Walking_Doctor", "TouchGate"}));
    EXPECT_TRUE(station.ActiveSelf());
    EXPECT_EQ(c.playerModel->CurrentJobTool(), JobType::Doctor) << "the held tool is kept";
    EXPECT_EQ(ShownTools(c), std::vector<JobType>{JobType::Doctor});

    const auto lines = TraceLines("gate");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("object":"GateChef","job":"Chef")"), std::string::npos) << lines[0];
}

TEST_F(ContactTest, ANoneGateTakesTheOutfitAwayAndAStationlessGateOnlyGivesTheJob) {
    MakeGate(JobType::Worker, 5);
    MakeGate(JobType::None, 10);
    // Stops between the gates: the second one begins at z 9.75, so the Worker job can be checked
    // before it is taken away.
    RunTo(7);
    EXPECT_EQ(c.playerModel->CurrentJob(), JobType::Worker);
    RunTo(12);
    EXPECT_EQ(c.playerModel->CurrentJob(), JobType::None);
    // The outfit the character started with does not come back either.
    EXPECT_TRUE(ShownOutfits(c).empty());
    EXPECT_EQ(c.label->text, "None");
    const auto lines = TraceLines("gate");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(R"("job":"None")"), std::string::npos);
}

TEST_F(ContactTest, AGateWhoseStationIsGoneOnlyGivesTheJob) {
    Gate& gate = MakeGate(JobType::Artist, 5, true);
    // The station is destroyed and a frame passes before the run, so the gate meets the character
    // while its taskJob refers to an object that is gone.
    engine::Destroy(gate.taskJob->gameObject());
    Frames(1);
    RunTo(8);
    EXPECT_EQ(c.playerModel->CurrentJob(), JobType::Artist);
}

TEST_F(ContactTest, GatesAndPickupsIgnoreBodiesWithoutACharacter) {
    Gate& gate = MakeGate(JobType::Boxing, 5, true);
    JobTool& pickup = MakePickup(JobType::Boxing, 5);
    // A loose crate dropped through both.
    engine::GameObject& crate = engine::GameObject::Create("Crate");
    // The crate starts above the gate's box, whose top is at y 3, and directly over the pickup, so
    // falling takes it into both triggers.
    crate.transform().SetPosition({0, 4, 5});
    crate.AddComponent<engine::Rigidbody>();
    crate.AddComponent<engine::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    Frames(90);
    // With its centre below 1 the crate's lower face is below 0.75, under the top of the pickup's
    // sphere at 1 and well inside the gate's box. This shows that the contacts took place and that
    // the checks below are not passing for want of one.
    EXPECT_LT(crate.transform().Position().y, 1.0f) << "it fell through";
    EXPECT_EQ(c.playerModel->CurrentJob(), JobType::None);
    EXPECT_FALSE(gate.taskJob->gameObject().ActiveSelf());
    EXPECT_TRUE(static_cast<bool>(engine::Ref<JobTool>(pickup))) << "the pickup is still there";
    EXPECT_TRUE(TraceLines("gate").empty());
    EXPECT_TRUE(TraceLines("tool").empty());
}

TEST_F(ContactTest, PickupsAreTakenUpgradedOrReplacedAndGone) {
    // Held tools: startScale 1, scaleRate 0.2.
    struct Step {
        JobType kind;
        const char* action;
        float scale;
        JobType held;
    };
    // The scale follows the held kind: 1.0 on the take, then 1.0 + 0.2 and 1.2 + 0.2 for two more
    // of the same. Doctor replaces Chef at 1.0, and the last Chef is a take again, so the earlier
    // 1.4 is not remembered.
    const Step steps[] = {
        {JobType::Chef, "take", 1.0f, JobType::Chef},    {JobType::Chef, "upgrade", 1.2f, JobType::Chef},
        {JobType::Chef, "upgrade", 1.4f, JobType::Chef}, {JobType::Doctor, "take", 1.0f, JobType::Doctor},
        {JobType::Chef, "take", 1.0f, JobType::Chef},
    };
    float z = 5;
    for (const Step& s : steps) {
        // A Ref is kept instead of a plain reference because the pickup is destroyed during the
        // run, and the Ref can still be tested afterwards.
        engine::Ref<JobTool> pickup = &MakePickup(s.kind, z);
        // Ends two units past this pickup and three short of where the next one will be made, so
        // each step has a single contact.
        RunTo(z + 2);
        EXPECT_FALSE(pickup) << "the pickup is destroyed at the contact";
        EXPECT_EQ(c.playerModel->CurrentJobTool(), s.held);
        EXPECT_EQ(ShownTools(c), std::vector<JobType>{s.held});
        EXPECT_NEAR(c.held[s.held]->transform().LocalScale().x, s.scale, 1e-5f);
        z += 5;
    }
    // Five contacts give three triggers, one for each take.
    EXPECT_EQ(Triggers(), (std::vector<std::string>{"Walking_Chef", "Walking_Doctor", "Walking_Chef"}))
        << "an upgrade sets no trigger";

    const auto lines = TraceLines("tool");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find(R"("object":"PickupChef","kind":"Chef","action":"take","scale":[1,1,1])"),
              std::string::npos)
        << lines[0];
    // Only the start of the number is matched, since the sum of two float steps of 0.2 need not
    // print as exactly 1.4.
    EXPECT_NE(lines[2].find(R"("action":"upgrade","scale":[1.4)"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find(R"("kind":"Doctor","action":"take")"), std::string::npos) << lines[3];
}

TEST_F(ContactTest, HeldToolsReactToNothing) {
    // Held tools with trigger colliders of their own, shown in the hand, run through a gate and a pickup.
    for (JobType job : AllJobs) {
        auto& sphere = c.held[job]->gameObject().AddComponent<engine::SphereCollider>();
        sphere.isTrigger = true;
    }
    c.playerModel->OnTouchJobTool(JobType::Worker);
    Frames(1);
    MakeGate(JobType::Fireman, 5);
    MakePickup(JobType::Worker, 10);
    RunTo(12);
    EXPECT_EQ(c.playerModel->CurrentJob(), JobType::Fireman) << "one gate contact, from the model";
    EXPECT_EQ(TraceLines("gate").size(), 1u);
    EXPECT_EQ(TraceLines("tool").size(), 1u);
    // A second contact reported through the tool's own collider would have made this 1.4.
    EXPECT_NEAR(c.held[JobType::Worker]->transform().LocalScale().x, 1.2f, 1e-5f) << "one upgrade";
    EXPECT_TRUE(c.held[JobType::Worker]->gameObject().ActiveSelf()) << "the held tool stays";

    // A held tool that meets the character itself, or a pickup that meets a held tool alone, does nothing.
    engine::GameObject& stray = engine::GameObject::Create("Stray");
    auto& held = stray.AddComponent<JobTool>();
    held.inCharacter = true;
    // Artist differs from the Worker tool in the hand, so taking the stray by mistake would change
    // the held kind.
    held.jobToolType = JobType::Artist;
    stray.AddComponent<engine::SphereCollider>().isTrigger = true;
    stray.transform().SetPosition(c.model->transform().Position() + engine::Vector3(0, 1, 0));
    Frames(3);
    EXPECT_EQ(c.playerModel->CurrentJobTool(), JobType::Worker);
    EXPECT_FALSE(stray.DestroyRequested());
}

TEST_F(ContactTest, RunningThroughTheSameGateAgainDoesItAllAgain) {
    Gate& gate = MakeGate(JobType::Doctor, 5, true);
    RunTo(8);
    // The station is switched off and the job changed by hand, so the second run has to produce
    // both results anew.
    gate.taskJob->gameObject().SetActive(false);
    c.playerModel->OnTouchGate(JobType::Artist);
    // The root is set straight back to 0 without stepping through the gate. The frames after it
    // let the world see the character outside the trigger, so the next run makes a new contact.
    c.root->transform().SetPosition({0, 0, 0});  // thrown back behind the gate
    Frames(2);
    RunTo(8);
    EXPECT_EQ(c.playerModel->CurrentJob(), JobType::Doctor);
    EXPECT_TRUE(gate.taskJob->gameObject().ActiveSelf());
    // One line for each run; the direct OnTouchGate call in between writes none.
    EXPECT_EQ(TraceLines("gate").size(), 2u);
}
