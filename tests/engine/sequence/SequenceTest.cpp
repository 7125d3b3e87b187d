/*
 * Checks when coroutine sequences run, wait and end, by stepping frames of 1/60 s and looking at
 * what the steps recorded. Making a sequence runs nothing; StartSequence runs it to its first
 * wait, and later frames resume it. A sequence can end by finishing, by its host being destroyed,
 * by being stopped or by throwing. Steps write to locals of the test through references, so those
 * locals and the lambdas that capture them must outlive the sequence.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/sequence/Sequence.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class Host : public Component {
public:
    std::vector<std::string> steps;
};

// A coroutine keeps a reference parameter as a reference, so the host and the vector must live
// until the last step has run.
Sequence Steps(Host& h, std::vector<std::string>& out) {
    out.push_back("first");
    co_await NextFrame{};
    out.push_back("second@" + std::to_string(Time::FrameCount()));
    co_await WaitForSeconds{0.5f};
    out.push_back("third@" + std::to_string(Time::FrameCount()));
    (void)h;
}

class Sequences : public WorldTest {};

}  // namespace

TEST_F(Sequences, FirstStepRunsInsideStartAndLaterStepsAfterTheirWaits) {
    Host& host = GameObject::Create("host").AddComponent<Host>();
    // Moves off frame 0 first, so the frame numbers recorded below count from a start in frame 1.
    Frames(1);  // frame 1
    std::vector<std::string> out;
    Sequence seq = Steps(host, out);
    EXPECT_TRUE(out.empty()) << "making a sequence runs nothing";
    StartSequence(host, std::move(seq));
    EXPECT_EQ(out, (std::vector<std::string>{"first"}));
    Frames(1);  // frame 2
    EXPECT_EQ(out.back(), "second@2");
    Frames(29);  // frame 31: 29/60 s after the wait began
    EXPECT_EQ(out.size(), 2u);
    Frames(1);  // frame 32: 30/60 s = 0.5 s
    EXPECT_EQ(out.back(), "third@32");
    EXPECT_EQ(RunningSequences(host), 0u);
}

TEST_F(Sequences, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    Host& host = GameObject::Create("host").AddComponent<Host>();
    bool game = false, real = false;
    auto gameWait = [&]() -> Sequence {
        co_await WaitForSeconds{1.0f};
        game = true;
    };
    auto realWait = [&]() -> Sequence {
        co_await WaitForSecondsRealtime{1.0f};
        real = true;
    };
    // At half speed 60 frames are 1 s of real time but 0.5 s of game time, so only the real-time
    // wait is over. After 120 frames game time reaches 1 s too.
    Time::SetTimeScale(0.5f);
    StartSequence(host, gameWait());
    StartSequence(host, realWait());
    Frames(60);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    Frames(60);
    EXPECT_TRUE(game);
}

TEST_F(Sequences, ZeroWaitAndConditionResumeNoEarlierThanTheNextFrame) {
    Host& host = GameObject::Create("host").AddComponent<Host>();
    std::int64_t resumedAt = -1;
    bool flag = false;
    int polls = 0;
    // A wait of zero still gives up the current step: the value stays -1 after the start and
    // becomes 1 in the next frame.
    auto zero = [&]() -> Sequence {
        co_await WaitForSeconds{0.0f};
        resumedAt = Time::FrameCount();
    };
    auto until = [&]() -> Sequence {
        co_await WaitUntil{[&] {
            ++polls;
            return flag;
        }};
        // Clearing the flag is the sign that the sequence went on past its wait.
        flag = false;
    };
    StartSequence(host, zero());
    StartSequence(host, until());
    EXPECT_EQ(resumedAt, -1);
    Frames(1);
    EXPECT_EQ(resumedAt, 1);
    Frames(3);
    // One poll in each of the four frames so far, and none during StartSequence.
    EXPECT_EQ(polls, 4);
    flag = true;
    Frames(1);
    EXPECT_FALSE(flag) << "resumed once the condition held";
    EXPECT_EQ(RunningSequences(host), 0u);
}

TEST_F(Sequences, ASequenceEndsWithItsHostAndRunsNoFurtherStep) {
    GameObject& go = GameObject::Create("host");
    Host& host = go.AddComponent<Host>();
    int steps = 0;
    bool destroyed = false;
    // Its destructor reports when the coroutine's locals are destroyed, which shows that the
    // suspended frame was released and not just left unresumed.
    struct Flag {
        bool* f;
        ~Flag() { *f = true; }
    };
    auto seq = [&]() -> Sequence {
        Flag guard{&destroyed};  // the coroutine frame is freed when the sequence ends
        ++steps;
        co_await WaitForSeconds{1.0f};
        ++steps;
    };
    StartSequence(host, seq());
    // The host goes at 0.5 s, before the 1 s wait is over. The 120 frames cover 2 s, so a
    // surviving sequence would have reached its second step.
    Destroy(go, 0.5f);
    Frames(120);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(destroyed);
}

TEST_F(Sequences, StopEndsASequenceEvenFromInsideItsOwnStep) {
    Host& host = GameObject::Create("host").AddComponent<Host>();
    int steps = 0;
    auto self = [&]() -> Sequence {
        co_await NextFrame{};
        ++steps;
        // This stops the sequence whose step is running now, so its frame must stay valid until
        // the step reaches the next wait.
        StopAllSequences(host);
        co_await NextFrame{};
        ++steps;
    };
    // Coroutine lambdas keep their captures in the closure, so the closures must outlive the sequences.
    auto longWait = [&]() -> Sequence {
        co_await WaitForSeconds{10.0f};
        ++steps;
    };
    StartSequence(host, self());
    SequenceId other = StartSequence(host, longWait());
    EXPECT_TRUE(other);
    // The long wait would need 600 frames, so the step count alone can't show that it was stopped;
    // the running count of 0 does.
    Frames(5);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(RunningSequences(host), 0u);
}

TEST_F(Sequences, AFailingStepIsLoggedAndEndsOnlyThatSequence) {
    LogCapture log;
    Host& host = GameObject::Create("host").AddComponent<Host>();
    bool otherRan = false;
    // This lambda captures nothing, so its closure may be a temporary that is gone before the
    // sequence resumes.
    StartSequence(host, []() -> Sequence {
        co_await NextFrame{};
        throw std::runtime_error("step failed");
    }());
    // Two waits carry this sequence past the frame in which the other one throws.
    auto other = [&]() -> Sequence {
        co_await NextFrame{};
        co_await NextFrame{};
        otherRan = true;
    };
    StartSequence(host, other());
    Frames(3);
    EXPECT_TRUE(otherRan);
    EXPECT_EQ(log.Count(LogLevel::Error, "step failed"), 1);
}
