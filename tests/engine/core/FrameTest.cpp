/*
 * Runs a world frame by frame and checks what game code sees: the order of hooks and subsystem
 * phases, the clocks, keys and touches, log lines, random numbers, and pause and quit messages.
 * Most tests set up objects or feed input first, then call Frames(count, seconds) and read static
 * state such as Time and Input, which describes the frame just run. Order is checked through one
 * shared journal: probes, the subsystem recorder and the self-destroying component all append to
 * it, so a single list shows how their calls interleave. A test clears that journal after its
 * setup, because adding a probe already writes entries.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/CodeScenes.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Probe;
using testing_support::WorldTest;

namespace {

// Writes the frame phases that subsystems see into the shared journal.
class PhaseRecorder : public Subsystem {
public:
    // Must be set before the first frame, because every hook below uses it without a null check.
    Journal* journal = nullptr;
    // What the input phase saw: this frame's keys and this frame's time are already current there.
    bool sawKey = false;
    // Overwritten by each input phase, so a test has to read it before it runs another frame.
    float sawDelta = 0.0f;
    void OnInput() override {
        journal->Add("sys:Input");
        sawKey = Input::GetKeyDown(KeyCode::Escape);
        sawDelta = Time::DeltaTime();
    }
    void OnFixedStep(float) override { journal->Add("sys:FixedStep"); }
    void OnAfterFixedSteps() override { journal->Add("sys:AfterFixedSteps"); }
    void OnUpdate() override { journal->Add("sys:Update"); }
    void OnSequences() override { journal->Add("sys:Sequences"); }
    void OnTweens() override { journal->Add("sys:Tweens"); }
    void OnRender() override { journal->Add("sys:Render"); }
    void OnEndOfFrame() override { journal->Add("sys:EndOfFrame"); }
};

// Destroys its own object in the middle of a frame, to show that the rest of that frame still runs
// for it.
class DestroyInUpdate : public Component {
public:
    Journal* journal = nullptr;
    void Update() override {
        Destroy(gameObject());
        // Written after the Destroy call on purpose: the entry proves that Update carries on and
        // that OnDestroy does not run inside Destroy.
        journal->Add("killer:Update");
    }
    void OnDestroy() override { journal->Add("killer:OnDestroy"); }
};

class Thrower : public Component {
public:
    int updates = 0;
    void Update() override {
        // Counted before the throw, so that the count shows how often Update was entered although
        // it never returns normally.
        ++updates;
        throw std::runtime_error("boom");
    }
};

// Overrides Update and nothing else. It serves as the healthy neighbour of a throwing component,
// and as the type whose noUpdate flag has to stay false.
class Counter : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class Frame : public testing_support::JournalWorldTest {};

}  // namespace

TEST_F(Frame, PhasesRunInTheDocumentedOrder) {
    auto& rec = world->GetSubsystem<PhaseRecorder>();
    rec.journal = &journal;
    GameObject& go = GameObject::Create("p");
    AddProbe(go, "p");
    auto& killer = go.AddComponent<DestroyInUpdate>();
    killer.journal = &journal;
    // A scene that is due this frame, one that unloads at its end, and this frame's key.
    testing_support::CodeScenes& scenes = testing_support::InstallCodeScenes(*world);
    // The builder runs only when the load is activated inside the frame, so q's Awake and OnEnable
    // land in the journal after the Clear below.
    scenes.builders["Level"] = [this](Scene& s) { AddProbe(GameObject::Create("q", &s), "q"); };
    world->AddSceneLoadedHandler([this](Scene& s, LoadSceneMode) { journal.Add("notice:" + s.Name()); });
    world->LoadSceneAsync("Level");
    Scene& old = world->CreateScene("Old");
    AddProbe(GameObject::Create("u", &old), "u");
    // Only a request: u still gets Start, Update and LateUpdate in the coming frame and goes at
    // its end, after the objects destroyed one by one.
    world->UnloadSceneAsync(old);
    world->Feed().KeyDown(KeyCode::Escape);
    journal.Clear();  // the creation hooks of p and u

    Frames(1, 0.02);  // exactly one fixed step
    // Creation order: p, then u (made before the frame), then q (made by the load).
    // clang-format off
    const std::vector<std::string> expected = {
        "sys:Input",                                       // 1-2: input, time, then the UI's routing
        "sys:FixedStep", "sys:AfterFixedSteps",            // 3: nothing has started, so no FixedUpdate
        "q:Awake", "q:OnEnable", "notice:Level",           // 4: the due load, activated, then its notice
        "p:Start", "u:Start", "q:Start",                   // 5
        "sys:Update", "p:Update", "killer:Update",         // 6: followers, then Update in creation order
        "u:Update", "q:Update",
        "sys:Sequences", "sys:Tweens",                     // 7, 8
        "p:LateUpdate", "u:LateUpdate", "q:LateUpdate",    // 9
        "sys:Render",                                      // 10
        "p:OnDisable", "p:OnDestroy", "killer:OnDestroy",  // 11: deferred destruction,
        "u:OnDisable", "u:OnDestroy",                      //     then the scene unloads,
        "sys:EndOfFrame"};                                 //     then the subsystems' end of frame
    // clang-format on
    EXPECT_EQ(journal.entries, expected);
    EXPECT_TRUE(rec.sawKey) << "the input phase sees this frame's keys";
    EXPECT_FLOAT_EQ(rec.sawDelta, 0.02f) << "and this frame's time";

    // Once started, a component's FixedUpdate comes before the subsystems' fixed step.
    journal.Clear();
    // p with its killer, and u, are gone by now, so q is the only component left to write entries.
    // Another 0.02 s makes exactly one more fixed step due.
    Frames(1, 0.02);
    const std::vector<std::string> next = {
        "sys:Input",     "q:FixedUpdate", "sys:FixedStep", "sys:AfterFixedSteps", "sys:Update",    "q:Update",
        "sys:Sequences", "sys:Tweens",    "q:LateUpdate",  "sys:Render",          "sys:EndOfFrame"};
    EXPECT_EQ(journal.entries, next);
}

TEST_F(Frame, TimeIsScaledSmoothedAndCounted) {
    Frames(10, 0.1);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);
    EXPECT_EQ(Time::FrameCount(), 10);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::SmoothDeltaTime(), 0.1f) << "a steady frame time smooths to itself";

    // From here game time and unscaled time part. Two frames of 0.1 s add 2 * 0.05 to the game
    // clock, 1.0 to 1.1, and 2 * 0.1 to the unscaled one, 1.0 to 1.2.
    Time::SetTimeScale(0.5f);
    Frames(2, 0.1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::GameTime(), 1.1, 1e-6);
    EXPECT_NEAR(Time::UnscaledTime(), 1.2, 1e-6);
    // The smoothed value lags behind a change: after two frames it has left the old 0.1 but not
    // yet reached the new 0.05. Only these bounds are checked, not the smoothing formula.
    EXPECT_GT(Time::SmoothDeltaTime(), 0.05f);
    EXPECT_LT(Time::SmoothDeltaTime(), 0.1f);

    // A long stall is clamped for game time but not for real time.
    Time::SetTimeScale(1.0f);
    // The 2 s frame counts as 1/3 s in DeltaTime, while the real clock takes all of it: 1.2 + 2.0
    // = 3.2.
    Frames(1, 2.0);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(Time::RealTimeSinceStart(), 3.2, 1e-6);
}

TEST_F(Frame, FixedStepsFollowGameTimeAt50Hz) {
    // Set before the probe is added, since adding it to an active object runs its first hooks at
    // once and they are journalled under this tag.
    Probe::nextTag = "p";
    GameObject::Create("p").AddComponent<Probe>();
    Frames(1);  // start
    journal.Clear();
    Frames(60);  // one second after the first frame
    // 60 frames of 1/60 s make one second, thus 50 steps of 0.02 s. The tolerance of one allows
    // for the part of a step left over at either end of the span.
    EXPECT_NEAR(static_cast<double>(journal.Count("p:FixedUpdate")), 50.0, 1.0);
    journal.Clear();
    // With a scale of zero no game time passes, so no fixed step ever falls due, yet Update still
    // runs once in each of the ten frames.
    Time::SetTimeScale(0.0f);
    Frames(10);
    EXPECT_EQ(journal.Count("p:FixedUpdate"), 0u);
    EXPECT_EQ(journal.Count("p:Update"), 10u);
}

TEST_F(Frame, AThrowingComponentIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    // Created before the good object, so in each frame the throw comes first and would cut off the
    // counter's Update if it were not caught per component.
    GameObject& go = GameObject::Create("bad");
    Thrower& t = go.AddComponent<Thrower>();
    Counter& c = GameObject::Create("good").AddComponent<Counter>();
    Frames(3);
    EXPECT_EQ(t.updates, 3);
    EXPECT_EQ(c.updates, 3);
    // Three lines for three frames: a component that throws is neither disabled nor silenced after
    // its first error.
    EXPECT_EQ(log.Count(LogLevel::Error, "[engine] Update on 'bad' (" + t.TypeName() + ") threw: boom"), 3);
}

TEST_F(Frame, KeysHaveDownHeldAndUpFrames) {
    world->Feed().KeyDown(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // Nothing new is fed before this frame. The down edge lasts one frame only, while the held
    // state stays until a KeyUp arrives.
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    world->Feed().KeyUp(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(Frame, TouchesHavePhasesAndFingerIds) {
    world->Feed().TouchDown(3, {100, 100});
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1u);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The finger went down at (100, 100), so this move gives a delta of (130 - 100, 90 - 100) =
    // (30, -10). From here touches are looked up by finger id, which does not depend on their
    // place in the list.
    world->Feed().TouchMove(3, {130, 90});
    world->Feed().TouchDown(4, {10, 10});
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 2u);
    EXPECT_EQ(Input::FindTouch(3)->phase, TouchPhase::Moved);
    EXPECT_EQ(Input::FindTouch(3)->deltaPosition, Vector2(30, -10));
    EXPECT_EQ(Input::FindTouch(4)->phase, TouchPhase::Began);
    // A lifted finger stays listed for one more frame with the phase Ended, so that game code can
    // react to it. The frame after that drops it, and only finger 4 is left.
    world->Feed().TouchUp(3, {130, 90});
    Frames(1);
    EXPECT_EQ(Input::FindTouch(3)->phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Input::FindTouch(3), nullptr);
    EXPECT_EQ(Input::TouchCount(), 1u);
}

TEST_F(Frame, LogLinesCanBeReadByLevel) {
    LogCapture log;
    // The arguments are joined as they are, with no separator added: the space in the output comes
    // from the string itself.
    Log::Info("hello ", 42);
    Log::Warning("careful");
    Log::Error("bad ", 1.5);
    EXPECT_EQ(log.Lines(LogLevel::Info), (std::vector<std::string>{"hello 42"}));
    EXPECT_EQ(log.Lines(LogLevel::Warning), (std::vector<std::string>{"careful"}));
    EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{"bad 1.5"}));
}

TEST_F(Frame, RandomIsSeedableAndInRange) {
    Random::InitState(7);
    std::vector<float> a;
    for (int i = 0; i < 100; ++i)
        a.push_back(Random::Range(-2.0f, 3.0f));
    // Seeding again restarts the same sequence, so the floats are compared for exact equality and
    // not within a tolerance.
    Random::InitState(7);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Random::Range(-2.0f, 3.0f), a[i]);
    for (float v : a) {
        EXPECT_GE(v, -2.0f);
        EXPECT_LE(v, 3.0f);
    }
    for (int i = 0; i < 1000; ++i) {
        // The integer form leaves out its upper bound, so Range(0, 3) gives 0, 1 or 2, whereas the
        // float check above allows the upper bound itself.
        const int k = Random::Range(0, 3);
        EXPECT_TRUE(k >= 0 && k < 3);
    }
    // An empty integer range gives back its lower bound, so callers may pass a count of zero as
    // Range(0, 0).
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(Frame, QuitAndPauseReachEveryActiveComponentOnce) {
    Probe::nextTag = "p";
    GameObject::Create("p").AddComponent<Probe>();
    // These calls reach the components directly, without a frame in between. The second Quit must
    // not send the hook again.
    world->SendApplicationPause(true);
    world->SendApplicationPause(false);
    world->Quit();
    world->Quit();
    EXPECT_EQ(journal.Count("p:Pause"), 1u);
    EXPECT_EQ(journal.Count("p:Resume"), 1u);
    EXPECT_EQ(journal.Count("p:OnApplicationQuit"), 1u);
    EXPECT_TRUE(world->QuitRequested());
}

TEST_F(Frame, ComponentsWithoutUpdateLeaveTheUpdateList) {
    // A component type that overrides nothing costs nothing per frame after its first frame.
    class Idle : public Component {};
    for (int i = 0; i < 10; ++i)
        GameObject::Create("idle").AddComponent<Idle>();
    // The flags are read only after frames have run, because a type is found to lack a hook by its
    // first call. They are kept per type, so all ten Idle objects share them.
    Frames(2);
    EXPECT_TRUE(TypeOf<Idle>().noUpdate);
    EXPECT_TRUE(TypeOf<Idle>().noLateUpdate);
    EXPECT_FALSE(TypeOf<Counter>().noUpdate);
}
