/*
 * Steps a test World frame by frame and checks, at frames worked out by hand, where tweens have
 * put their targets and when their callbacks ran. A tween begins with elapsed time 0 in the first
 * tween step that meets it and advances 1/60 s per frame at time scale 1, so 0.5 s ends 30 frames
 * after the beginning frame; hence the many Frames(1 + n) calls. Callbacks capture the test's
 * locals by reference, so those locals must outlive the frames that run them. The frame count
 * starts again with MakeWorld, which lets table-driven tests expect the same frame numbers in each
 * case.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// Runs test code from the frame's Update or LateUpdate.
class Hooks : public Component {
public:
    // Either may stay empty. Calling an empty std::function throws, so both overrides test it
    // first, and a Hooks with nothing set can serve below as a plain host for sequences.
    std::function<void()> update, late;
    void Update() override {
        if (update) update();
    }
    void LateUpdate() override {
        if (late) late();
    }
};

// A component with a colour of its own, reached through the callables of FloatTo and ColorTo.
class FakeImage : public Component {
public:
    Color color{0, 0, 0, 0};
};

class Tweens : public WorldTest {
protected:
    // The Transform belongs to the current World, so a test that calls MakeWorld again has to ask
    // for a new target.
    Transform& NewTransform(const char* name = "target") { return GameObject::Create(name).transform(); }
    float X(const Transform& t) const { return t.LocalPosition().x; }
};

}  // namespace

// ---- timing ----

TEST_F(Tweens, ATweenCompletesInTheFirstFrameWhoseElapsedTimeReachesItsDuration) {
    // Tweens are stepped after Update and before LateUpdate. One made in the Update of frame 3 is
    // met in that frame and ends in 33; one made in LateUpdate has missed the step, begins in
    // frame 4 and ends in 34.
    enum class MadeIn { Update, LateUpdate, BetweenFrames };
    const struct {
        MadeIn where;
        std::int64_t completes;  // made in frame 3 (between frames: after frame 2)
    } cases[] = {{MadeIn::Update, 33}, {MadeIn::LateUpdate, 34}, {MadeIn::BetweenFrames, 33}};
    for (const auto& c : cases) {
        MakeWorld();
        Transform& t = NewTransform();
        Hooks& hooks = GameObject::Create("hooks").AddComponent<Hooks>();
        std::int64_t completedAt = -1;
        Tween tween;
        // The handle is kept outside the lambda because a hook calls it from within Frames, while
        // the checks below still need the handle.
        auto make = [&] {
            tween = Tween::LocalMove(t, {3, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
                completedAt = Time::FrameCount();
            });
        };
        if (c.where == MadeIn::Update)
            hooks.update = [&] {
                // The hook runs every frame; without this test each frame would make a further
                // tween and overwrite the handle.
                if (Time::FrameCount() == 3) make();
            };
        if (c.where == MadeIn::LateUpdate)
            hooks.late = [&] {
                if (Time::FrameCount() == 3) make();
            };
        Frames(2);
        if (c.where == MadeIn::BetweenFrames) make();
        Frames(1);  // frame 3
        // Holds for each case: the tween has either begun with elapsed 0 or, when made in
        // LateUpdate, not begun yet.
        EXPECT_EQ(X(t), 0.0f);
        // Three frames have run, so this stops 15 frames before completion: 33 - 3 - 15 = 15 more
        // lead to frame 18, and for the LateUpdate case 16 lead to frame 19.
        Frames(static_cast<int>(c.completes) - 3 - 15);
        EXPECT_NEAR(X(t), 1.5f, 1e-5) << "half way, 15 frames before the end";
        Frames(14);
        EXPECT_EQ(completedAt, -1);
        EXPECT_TRUE(tween.IsActive());
        Frames(1);
        EXPECT_EQ(completedAt, c.completes);
        EXPECT_EQ(t.LocalPosition(), Vector3(3, 0, 0)) << "the end value exactly";
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(Tweens, TweensMadeInCallbacksBeginInTheSamePhaseAfterTheOlderOnes) {
    Transform& t = NewTransform();
    std::vector<std::string> journal;
    Tween::LocalMove(t, {3, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        journal.push_back("first@" + std::to_string(Time::FrameCount()));
        // Starts from where the first tween left the transform, in this frame.
        Tween::LocalMove(t, {5, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            journal.push_back("second@" + std::to_string(Time::FrameCount()));
        });
        // A delay of 0 is over at its first step. The step in progress also reaches tweens added
        // while it runs, so this fires in frame 31 and not in 32.
        Tween::DelayedCall(0.0f, [&] { journal.push_back("now@" + std::to_string(Time::FrameCount())); });
    });
    Frames(31);  // made before frame 1: completes in frame 31
    EXPECT_EQ(journal, (std::vector<std::string>{"first@31", "now@31"}));
    Frames(15);
    // The second move began at x = 3 in frame 31 with elapsed 0, so 15 frames later it is half way
    // from 3 to 5. Beginning one frame later would also move its end from 61 to 62.
    EXPECT_NEAR(X(t), 4.0f, 1e-5);
    Frames(15);
    EXPECT_EQ(journal.back(), "second@61");
    EXPECT_EQ(X(t), 5.0f);
}

TEST_F(Tweens, TheStartValueIsCapturedWhenTheDelayIsOver) {
    Transform& t = NewTransform();
    std::int64_t completedAt = -1;
    Tween::LocalMove(t, {20, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f).OnComplete([&] {
        completedAt = Time::FrameCount();
    });
    Frames(5);
    t.SetLocalPosition({10, 0, 0});  // moved by someone else during the delay
    Frames(10);                      // frame 15: 14/60 s of delay have passed
    EXPECT_EQ(X(t), 10.0f);
    Frames(1 + 15);  // the delay ends in frame 16; half the move 15 frames later
    // Half way from 10 to 20. Had the start been captured when the tween was made, the move would
    // run from 0 and stand at 10 here.
    EXPECT_NEAR(X(t), 15.0f, 1e-4);
    Frames(14);
    EXPECT_EQ(completedAt, -1);
    Frames(1);
    EXPECT_EQ(completedAt, 46);
}

TEST_F(Tweens, GameTimeTweensFollowTheTimeScaleAndUnscaledOnesDoNot) {
    const struct {
        float scale;
        bool ignoreTimeScale;
        int framesToComplete;  // -1: never within 200 frames
    } cases[] = {{1.0f, false, 30}, {0.5f, false, 60}, {0.5f, true, 30}, {0.0f, false, -1}, {0.0f, true, 30}};
    for (const auto& c : cases) {
        MakeWorld();
        Transform& t = NewTransform();
        Time::SetTimeScale(c.scale);
        // -1 means the callback has not run, which is also what the table expects at time scale 0.
        int moveDone = -1, callDone = -1;
        Tween::LocalMove(t, {1, 0, 0}, 0.5f).SetIgnoreTimeScale(c.ignoreTimeScale).OnComplete([&] {
            moveDone = static_cast<int>(Time::FrameCount());
        });
        Tween::DelayedCall(
            0.5f, [&] { callDone = static_cast<int>(Time::FrameCount()); }, c.ignoreTimeScale);
        Frames(200);
        // The added 1 is the beginning frame. At scale 0.5 each frame gives half its time, so 0.5
        // s takes 60 frames and ends in frame 61.
        const int expected = c.framesToComplete < 0 ? -1 : 1 + c.framesToComplete;
        EXPECT_EQ(moveDone, expected) << "scale " << c.scale << " unscaled " << c.ignoreTimeScale;
        EXPECT_EQ(callDone, expected) << "scale " << c.scale << " unscaled " << c.ignoreTimeScale;
        // With scaled time standing still the move stays at elapsed 0, so the target keeps its
        // start value.
        if (expected < 0) {
            EXPECT_EQ(X(t), 0.0f);
        }
    }
}

// ---- loops ----

TEST_F(Tweens, LoopsRestartYoyoAndAddUp) {
    // A cycle lasts 30 frames. Incremental adds the distance of the finished cycles, 1 + 0.5 = 1.5
    // after one and a half and 3 after three. Yoyo ends where its last cycle leads: back at 0
    // after two, at 1 after three.
    const struct {
        LoopType type;
        int loops;
        float at45;   // value 45 frames in: 1.5 cycles
        float atEnd;  // after the last cycle (90 frames for 3 loops, 60 for 2)
    } cases[] = {
        {LoopType::Restart, 3, 0.5f, 1.0f},
        {LoopType::Yoyo, 2, 0.5f, 0.0f},
        {LoopType::Yoyo, 3, 0.5f, 1.0f},
        {LoopType::Incremental, 3, 1.5f, 3.0f},
    };
    for (const auto& c : cases) {
        MakeWorld();
        Transform& t = NewTransform();
        int completions = 0;
        Tween tween = Tween::LocalMove(t, {1, 0, 0}, 0.5f)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.type)
                          .OnComplete([&] { ++completions; });
        // 40 frames are one cycle and a third of the next, so a yoyo has come back from 1 to 2/3.
        Frames(1 + 40);
        if (c.type == LoopType::Yoyo) {
            EXPECT_NEAR(X(t), 1.0f - 1.0f / 3.0f, 1e-4) << "the second cycle runs backwards";
        }
        Frames(5);
        EXPECT_NEAR(X(t), c.at45, 1e-4);
        // Stops one frame before the end: of 90 frames 45 have passed, so 44 more run; with two
        // loops it is 14 of 60.
        Frames(c.loops * 30 - 45 - 1);
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(tween.IsActive());
        Frames(1);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(X(t), c.atEnd) << "exactly";
        // Another cycle's worth of frames shows that the callback belongs to the whole tween and
        // does not repeat.
        Frames(30);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(Tweens, EndlessLoopsNeverComplete) {
    Transform& t = NewTransform();
    Transform& spin = NewTransform("spin");
    bool completed = false;
    Tween move = Tween::LocalMove(t, {1, 0, 0}, 0.5f)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Yoyo)
                     .OnComplete([&] { completed = true; });
    // The loading icon's spin: +360 degrees about local z per second, linear, restarting.
    Tween turn = Tween::RotateBy(spin, {0, 0, 360}, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
    // For the spin, 615 frames are ten whole turns and a quarter, which leaves 90 degrees.
    Frames(1 + 600 + 15);  // 20 whole yoyo pairs, then half a forward cycle
    EXPECT_NEAR(X(t), 0.5f, 1e-3);
    EXPECT_NEAR(Quat::Angle(spin.LocalRotation(), Quat::AngleAxis(90, Vec3::Forward)), 0.0f, 0.05f);
    EXPECT_TRUE(move.IsActive());
    EXPECT_TRUE(turn.IsPlaying());
    EXPECT_FALSE(completed);
}

// ---- control ----

TEST_F(Tweens, KillStopsWithoutTheCallbackAndCompleteJumpsToTheEndWithIt) {
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    Transform& c = NewTransform("c");
    int killedCalls = 0, completedCalls = 0, loopCalls = 0;
    Tween killed =
        Tween::LocalMove(a, {3, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++killedCalls; });
    Tween completed = Tween::LocalMove(b, {3, 0, 0}, 0.5f).OnComplete([&] { ++completedCalls; });
    Tween looping = Tween::LocalMove(c, {1, 0, 0}, 0.5f).SetLoops(3, LoopType::Incremental).OnComplete([&] {
        ++loopCalls;
    });
    Frames(1 + 15);
    killed.Kill();
    completed.Complete();
    // Complete skips the cycles still to come as well: three steps of 1 end at 3 although the
    // first cycle is only half done, and the callback runs once, not once per cycle.
    looping.Complete();
    EXPECT_NEAR(X(a), 1.5f, 1e-5) << "a killed tween stops where it stands";
    EXPECT_EQ(X(b), 3.0f);
    EXPECT_EQ(X(c), 3.0f) << "the end of the last cycle";
    EXPECT_EQ(completedCalls, 1);
    EXPECT_EQ(loopCalls, 1);
    EXPECT_FALSE(killed.IsActive());
    EXPECT_FALSE(completed.IsActive());
    killed.Complete();  // a handle to an ended tween does nothing
    completed.Complete();
    Frames(60);
    EXPECT_NEAR(X(a), 1.5f, 1e-5);
    EXPECT_EQ(killedCalls, 0);
    EXPECT_EQ(completedCalls, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0u);

    // Completing a tween that has not begun captures its start first; completing an endless one ends its
    // cycle.
    a.SetLocalPosition({1, 0, 0});
    // No frame runs between making and completing, so the start of 1 has to be read inside
    // Complete for the relative end to be 1 + 2 = 3.
    Tween::LocalMove(a, {2, 0, 0}, 1.0f).SetRelative().Complete();
    EXPECT_EQ(X(a), 3.0f);
    Tween endless = Tween::LocalMove(b, {5, 0, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    // b stands at 3 from the Complete above. The first 60 frames take it to 5 and the next cycle
    // leads back, so completing 30 frames into that one must give 3 and not 5.
    Frames(1 + 90);  // in its second, backward cycle
    endless.Complete();
    EXPECT_EQ(X(b), 3.0f) << "a backward cycle ends at the start";
}

TEST_F(Tweens, PausePlayAndRestartFromTheBeginning) {
    Transform& t = NewTransform();
    std::int64_t completedAt = -1;
    Tween tween = Tween::LocalMove(t, {3, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        completedAt = Time::FrameCount();
    });
    Frames(1 + 15);  // frame 16
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    Frames(20);  // frame 36
    EXPECT_NEAR(X(t), 1.5f, 1e-5);
    // Paused frames are not made up for: 15 frames before the pause and 10 after it are 25 of 30,
    // and 3 * 25 / 30 = 2.5.
    tween.Play();
    Frames(10);  // frame 46
    EXPECT_NEAR(X(t), 2.5f, 1e-5);
    tween.Restart();
    EXPECT_EQ(X(t), 0.0f) << "back to the start at once";
    // The next step counts as a beginning again, so the full 30 frames follow it and the end falls
    // in frame 77.
    Frames(1);  // frame 47: begins again at elapsed 0
    EXPECT_EQ(X(t), 0.0f);
    Frames(29);
    EXPECT_EQ(completedAt, -1);
    Frames(1);
    EXPECT_EQ(completedAt, 77);

    // The loading icon's spin: made and paused at once, then restarted and played from its beginning.
    Transform& icon = NewTransform("icon");
    icon.SetLocalEulerAngles({0, 0, 30});
    Tween spin = Tween::RotateBy(icon, {0, 0, 360}, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
    spin.Pause();
    Frames(30);
    EXPECT_NEAR(Quat::Angle(icon.LocalRotation(), Quat::Euler(0, 0, 30)), 0.0f, 0.01f);
    // Restart also lifts the pause, as the icon turns with no Play in between: 15 of 60 frames are
    // 90 degrees, from 30 to 120.
    spin.Restart();
    Frames(1 + 15);
    EXPECT_NEAR(Quat::Angle(icon.LocalRotation(), Quat::Euler(0, 0, 120)), 0.0f, 0.05f);
    spin.Pause();
    Frames(10);
    spin.Restart();
    // No frame has run since Restart, so the start rotation must have been written by the call
    // itself.
    EXPECT_NEAR(Quat::Angle(icon.LocalRotation(), Quat::Euler(0, 0, 30)), 0.0f, 0.01f);
}

TEST_F(Tweens, AHandleOutlivesItsTweenHarmlessly) {
    Transform& t = NewTransform();
    Tween first = Tween::LocalMove(t, {1, 0, 0}, 0.1f);
    Frames(10);
    EXPECT_FALSE(first.IsActive());
    Tween second = Tween::LocalMove(t, {2, 0, 0}, 1.0f);  // may reuse the first one's slot
    // If the slot was reused, a handle that looked at the slot alone would now end or halt
    // `second`. Calls on an ended tween, setters included, must leave the new occupant as it is.
    first.Kill();
    first.Pause();
    first.SetLoops(-1);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(Tween().IsActive());
    // `t` belonged to the World replaced here and is not used past this point.
    MakeWorld();  // a handle from an earlier World never names a tween of this one
    Transform& other = NewTransform();
    Tween fresh = Tween::LocalMove(other, {1, 0, 0}, 1.0f);
    second.Kill();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(second.IsActive());
}

TEST_F(Tweens, OfTwoTweensOnOneTargetTheLaterMadeWritesLast) {
    Transform& t = NewTransform();
    Tween gone = Tween::LocalMove(t, {0, 9, 0}, 1.0f);
    Tween::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::LocalMove(t, {-10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(1);
    // Filling the gap with the last record would put the +10 move behind the -10 one, and x would
    // be 5 after 30 more frames instead of -5.
    gone.Kill();  // the records are compacted; their order must stay
    Frames(30);
    EXPECT_NEAR(X(t), -5.0f, 1e-4);
}

// Transform and UI tweens are written a stretch at a time; a value tween between them still sees the writes
// of the tweens made before it in this frame, and the ones made after it write later.
TEST_F(Tweens, WritesKeepTheMakingOrderAcrossKinds) {
    Transform& t = NewTransform();
    Image& image = GameObject::Create("image").AddComponent<Image>();
    image.color = {0, 0, 0, 0};
    std::vector<float> seenX, seenAlpha;
    Tween::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::Fade(image, 1.0f, 1.0f).SetEase(Ease::Linear);
    // A probe: its setter ignores the value and records what the target and the image hold at this
    // tween's turn in the frame.
    Tween::FloatTo(
        t, [](Transform&) { return 0.0f; },
        [&](Transform& self, float) {
            seenX.push_back(self.LocalPosition().x);
            seenAlpha.push_back(image.Alpha());
        },
        1.0f, 1.0f);
    // Its start is captured in frame 1, where the first move has just written 0, so it puts x back
    // to 0 each frame. A 5 seen by the probe can therefore only come from the first move in the
    // same frame.
    Tween::LocalMove(t, {0, 0, 0}, 1.0f).SetEase(Ease::Linear).SetRelative();  // stays put, written last
    Frames(1 + 30);
    // One call for each frame, the beginning one at elapsed 0 included.
    ASSERT_EQ(seenX.size(), 31u);
    EXPECT_NEAR(seenX.back(), 5.0f, 1e-4)
        << "the first move of this frame, not the last one of the frame before";
    EXPECT_NEAR(seenAlpha.back(), 0.5f, 1e-4);
    EXPECT_NEAR(X(t), 0.0f, 1e-4);
}

TEST_F(Tweens, KillAllEndsTheTweensOfOneTarget) {
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    int calls = 0;
    Tween::LocalMove(a, {1, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
    Tween::Scale(a, 2.0f, 1.0f).OnComplete([&] { ++calls; });
    Tween other = Tween::LocalMove(b, {1, 0, 0}, 1.0f);
    // No frame has run, so neither tween has begun; completing them still writes the end values
    // and runs both callbacks. The result is the number of tweens ended.
    EXPECT_EQ(Tween::KillAll(a, /*complete=*/true), 2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(a.LocalScale(), Vector3(2.0f));
    EXPECT_EQ(Tween::KillAll(a), 0);
    EXPECT_TRUE(other.IsActive());
}

// ---- lifetime ----

TEST_F(Tweens, ATweenWhoseTargetOrOwnerIsDestroyedIsKilledWithoutItsCallback) {
    GameObject& mover = GameObject::Create("mover");
    GameObject& holder = GameObject::Create("holder");
    FakeImage& image = holder.AddComponent<FakeImage>();
    GameObject& station = GameObject::Create("station");
    GameObject& icon = GameObject::Create("icon");
    Image& iconImage = icon.AddComponent<Image>();
    Transform& free = NewTransform("free");
    int callbacks = 0, sets = 0;
    Tween move = Tween::Jump(mover.transform(), {0, 0, 5}, 1.0f, 1, 1.0f).OnComplete([&] { ++callbacks; });
    Tween fade = Tween::FloatTo(
                     image, [](FakeImage& i) { return i.color.a; },
                     [&sets](FakeImage& i, float a) {
                         ++sets;
                         i.color.a = a;
                     },
                     1.0f, 1.0f)
                     .OnComplete([&] { ++callbacks; });
    Tween iconFade = Tween::Fade(iconImage, 0.0f, 1.0f).OnComplete([&] { ++callbacks; });
    Tween call = Tween::DelayedCall(0.5f, [&] { ++callbacks; }).SetOwner(station);
    // `free` itself is never destroyed, so this tween can only be stopped through its owner.
    Tween owned = Tween::LocalMove(free, {1, 0, 0}, 1.0f).SetOwner(station).OnComplete([&] { ++callbacks; });
    Frames(10);
    Destroy(mover);
    Destroy(holder);
    Destroy(station);
    Destroy(icon);
    // Destroy has been called but the objects still exist, so the setter is expected to run once
    // more, in frame 11, and from frame 12 on no longer.
    const int setsBefore = sets;
    Frames(1);  // the objects go at the end of this frame; the tweens see it in the next one
    EXPECT_EQ(sets, setsBefore + 1);
    // Goes well past frame 61, where the one-second tweens would have completed and run their
    // callbacks.
    Frames(100);
    EXPECT_EQ(sets, setsBefore + 1);
    EXPECT_EQ(callbacks, 0);
    for (const Tween& t : {move, fade, iconFade, call, owned})
        EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(Tweens, AThrowingCallbackIsLoggedAndTheOthersGoOn) {
    LogCapture log;
    Transform& t = NewTransform();
    bool otherDone = false;
    // Made before the move and just as long, so its exception comes up ahead of the move's own
    // completion.
    Tween::DelayedCall(0.1f, [] { throw std::runtime_error("callback failed"); });
    Tween::LocalMove(t, {1, 0, 0}, 0.1f).OnComplete([&] { otherDone = true; });
    Frames(10);
    EXPECT_TRUE(otherDone);
    EXPECT_EQ(log.Count(LogLevel::Error, "[tween] a completion callback threw: callback failed"), 1);
}

// ---- values ----

TEST_F(Tweens, FloatAndColourTweensGoThroughTheirCallablesWithTheDefaultEase) {
    FakeImage& image = GameObject::Create("image").AddComponent<FakeImage>();
    image.color = {0.2f, 0.2f, 0.2f, 0.0f};
    Tween::FloatTo(
        image, [](FakeImage& i) { return i.color.a; }, [](FakeImage& i, float a) { i.color.a = a; }, 0.8f,
        0.5f);
    Frames(1 + 15);
    // No ease was set, so the default applies: 1 - (1 - 0.5)^2 = 0.75 of the way to 0.8, which is
    // 0.6.
    EXPECT_NEAR(image.color.a, 0.8f * 0.75f, 1e-5) << "out-quad at half time";
    Frames(15);
    EXPECT_EQ(image.color.a, 0.8f);

    Tween::ColorTo(
        image, [](FakeImage& i) { return i.color; }, [](FakeImage& i, const Color& c) { i.color = c; },
        Color(1.0f, 0.6f, 0.2f, 0.0f), 0.5f)
        .SetEase(Ease::Linear);
    Frames(1 + 15);
    // The getter supplied the start, including the alpha of 0.8 left by the fade. Half way, red
    // from 0.2 to 1 is 0.6, green from 0.2 to 0.6 is 0.4 and alpha from 0.8 to 0 is 0.4.
    EXPECT_NEAR(image.color.r, 0.6f, 1e-5);
    EXPECT_NEAR(image.color.g, 0.4f, 1e-5);
    EXPECT_NEAR(image.color.a, 0.4f, 1e-5);
    Frames(15);
    EXPECT_EQ(image.color, Color(1.0f, 0.6f, 0.2f, 0.0f));
}

TEST_F(Tweens, RelativeEndValuesAddToTheStart) {
    Transform& t = NewTransform();
    t.SetLocalPosition({1, 1, 1});
    t.SetLocalScale({2, 2, 2});
    t.SetLocalEulerAngles({0, 30, 0});
    float value = 5.0f;
    Tween::LocalMove(t, {1, 2, 3}, 0.5f).SetRelative();
    Tween::Scale(t, {1, 0, -1}, 0.5f).SetRelative();
    Tween::FloatTo(
        t, [&] { return value; }, [&](float v) { value = v; }, -2.0f, 0.5f)
        .SetRelative();
    // By the shortest way a change of 360 degrees would be no turn at all. A relative one is kept
    // whole: from 30 it passes 210 and ends at 390, which is read back without being wrapped.
    Tween turn = Tween::LocalRotateEuler(t, {0, 360, 0}, 1.0f).SetRelative().SetEase(Ease::Linear);
    Frames(1 + 30);
    EXPECT_EQ(t.LocalPosition(), Vector3(2, 3, 4));
    EXPECT_EQ(t.LocalScale(), Vector3(3, 2, 1));
    EXPECT_EQ(value, 3.0f);
    EXPECT_NEAR(t.LocalEulerAngles().y, 210.0f, 1e-3) << "half of a whole turn, not the shortest way";
    Frames(30);
    EXPECT_FALSE(turn.IsActive());
    EXPECT_NEAR(t.LocalEulerAngles().y, 390.0f, 1e-3);
}

TEST_F(Tweens, EulerRotationsTakeTheShortestWayOnEachAxis) {
    Transform& t = NewTransform();
    t.SetLocalEulerAngles({0, 350, 10});
    // Each axis changes by less than half a turn: y from 350 to 10 is +20 and z from 10 to 350 is
    // -20, so half way they read 360 and 0.
    Tween::LocalRotateEuler(t, {0, 10, 350}, 1.0f).SetEase(Ease::Linear);
    Frames(1 + 30);
    const Vector3 half = t.LocalEulerAngles();
    EXPECT_NEAR(half.y, 360.0f, 1e-3) << "through 0, not back through 180";
    EXPECT_NEAR(half.z, 0.0f, 1e-3);
    Frames(30);
    // Compared as rotations, so that an angle a whole turn off, such as 370 for 10, counts as
    // equal.
    EXPECT_NEAR(Quat::Angle(t.LocalRotation(), Quat::Euler(0, 10, 350)), 0.0f, 0.01f);

    // World rotations, as a turned item does it: the angles read from the world rotation, changed by 180.
    GameObject& parent = GameObject::Create("parent");
    // The turned parent makes local and world angles differ, so writing the world angles as local
    // ones would miss the end by 90 degrees.
    parent.transform().SetEulerAngles({0, 90, 0});
    Transform& item = NewTransform("item");
    item.SetParent(&parent.transform());
    item.SetEulerAngles({30, 90, 0});
    const Vector3 from = item.EulerAngles();
    Tween::RotateEuler(item, from - Vector3(180, 0, 0), 1.0f).SetEase(Ease::Linear);
    Frames(1 + 60);
    EXPECT_NEAR(Quat::Angle(item.Rotation(), Quat::Euler(from - Vector3(180, 0, 0))), 0.0f, 0.05f);
}

TEST_F(Tweens, WorldTweensWriteWorldValuesUnderAParent) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({1, 0, 0});
    parent.transform().SetEulerAngles({0, 45, 0});
    Transform& t = NewTransform();
    t.SetParent(&parent.transform());
    const Quaternion look = Quat::LookRotation({1, 0, 1}, Vec3::Up);
    Tween::Move(t, {5, 2, 0}, 0.5f);
    Tween::Rotate(t, look, 0.5f);
    Frames(1 + 30);
    EXPECT_NEAR(Distance(t.Position(), {5, 2, 0}), 0.0f, 1e-4);
    EXPECT_NEAR(Quat::Angle(t.Rotation(), look), 0.0f, 0.05f);
    // Under a parent turned by 45 degrees, a world rotation of identity needs the opposite turn
    // locally; writing identity as the local rotation would be 45 degrees off.
    Tween::Rotate(t, Quat::Identity, 0.5f);
    Frames(1 + 30);
    EXPECT_NEAR(Quat::Angle(t.Rotation(), Quat::Identity), 0.0f, 0.05f);
}

TEST_F(Tweens, AJumpRisesToItsHeightAtTheMiddleAndLandsExactlyOnTheEnd) {
    Transform& t = NewTransform();
    t.SetPosition({0, 1, 0});
    Tween::Jump(t, {0, 0, -3}, 0.75f, 1, 1.0f).SetEase(Ease::Linear);
    Frames(1 + 15);
    // The height is added to the straight line as the parabola 4 * power * p * (1 - p). At p =
    // 0.25 the line from 1 to 0 is at 0.75 and the parabola adds 0.5625, giving 1.3125.
    EXPECT_NEAR(t.Position().y, 0.75f + 4 * 0.75f * 0.25f * 0.75f, 1e-5);
    EXPECT_NEAR(t.Position().z, -0.75f, 1e-5);
    Frames(15);
    EXPECT_NEAR(t.Position().y, 0.5f + 0.75f, 1e-5) << "the straight line's middle plus the height";
    EXPECT_NEAR(t.Position().z, -1.5f, 1e-5);
    Frames(30);
    EXPECT_EQ(t.Position(), Vector3(0, 0, -3));

    // Two jumps touch the line between them; snapping keeps whole units.
    Transform& s = NewTransform("snapped");
    // Each of the two jumps takes half the time. A quarter of the whole is the top of the first, x
    // = 1 and y = 2; at the half it has landed at x = 2.
    Tween::Jump(s, {4, 0, 0}, 2.0f, 2, 1.0f, /*snapping=*/true).SetEase(Ease::Linear);
    Frames(1 + 15);
    EXPECT_EQ(s.Position(), Vector3(1, 2, 0));
    Frames(15);
    EXPECT_EQ(s.Position(), Vector3(2, 0, 0));
    Frames(30);
    EXPECT_EQ(s.Position(), Vector3(4, 0, 0));
}

TEST_F(Tweens, BackEasesOvershootAsThePoppingAnimationNeeds) {
    Transform& t = NewTransform();
    t.SetLocalScale({0, 0, 0});
    float peak = 0.0f;
    bool done = false;
    Tween::Scale(t, 1.0f, 0.3f).SetEase(Ease::OutBack).OnComplete([&] { done = true; });
    Frames(1);
    // 0.3 s are 18 frames. The peak is sampled after each one because the overshoot lies inside
    // the run and the last frame writes exactly 1.
    for (int i = 0; i < 18; ++i) {
        Frames(1);
        peak = std::max(peak, t.LocalScale().x);
    }
    EXPECT_TRUE(done);
    EXPECT_GT(peak, 1.05f);
    EXPECT_EQ(t.LocalScale(), Vector3(1.0f));
}

// ---- sequences ----

TEST_F(Tweens, ASequenceWaitsForATweenToCompleteOrBeKilled) {
    Transform& t = NewTransform();
    Component& host = GameObject::Create("host").AddComponent<Hooks>();
    std::int64_t completedAt = -1, killedAt = -1;
    Tween doomed;
    // These lambdas are named locals because a coroutine reaches its captures through the closure
    // object, which has to live as long as the coroutine can still resume.
    auto waitForJump = [&]() -> Sequence {
        co_await WaitForTween(Tween::Jump(t, {0, 0, -3}, 0.75f, 1, 0.5f, false).SetEase(Ease::Linear));
        completedAt = Time::FrameCount();
    };
    auto waitForKill = [&]() -> Sequence {
        // Ten seconds, far longer than the test runs, so the wait can only be ended by the Kill.
        // The handle goes to the outer variable so that the test can reach it.
        doomed = Tween::LocalMove(t, {9, 9, 9}, 10.0f);
        co_await WaitForTween(doomed);
        killedAt = Time::FrameCount();
    };
    StartSequence(host, waitForJump());
    StartSequence(host, waitForKill());
    Frames(10);
    // Killed after frame 10, the tween is found ended by the sequence's next turn, in frame 11.
    doomed.Kill();
    Frames(1);
    EXPECT_EQ(killedAt, 11);
    Frames(30);
    EXPECT_EQ(completedAt, 32) << "completes in frame 31; sequences run before tweens";
}

TEST_F(Tweens, TheFirstTweenMayBeMadeInsideASequenceStep) {
    Transform& t = NewTransform();
    Component& host = GameObject::Create("host").AddComponent<Hooks>();
    bool done = false;
    auto later = [&]() -> Sequence {
        // Puts the making of the tween into a later frame's sequence step, while the World is in
        // the middle of running that frame.
        co_await NextFrame{};
        Tween::LocalMove(t, {1, 0, 0}, 0.1f).OnComplete([&] {
            done = true;
        });  // the tween subsystem is made here
    };
    StartSequence(host, later());
    Frames(10);
    EXPECT_TRUE(done);
}

TEST_F(Tweens, EveryJumpWritesItsTraceLineWhenMade) {
    Trace::OpenInMemory();
    Transform& root = NewTransform("Player");
    Tween::Jump(root, {0, 0, -3}, 0.75f, 1, 1.5f);
    Tween::LocalJump(root, {1, 2, 3}, 0.5f, 2, 0.25f);
    Tween::Move(root, {0, 0, 9}, 1.0f);  // no line for other tweens
    // No frame has run, so time and frame are 0. The number of jumps is not part of the line, and
    // a local jump writes the same event with its end value as given.
    EXPECT_EQ(Trace::TakeText(),
              "{\"t\":0.0000,\"frame\":0,\"event\":\"jump\",\"object\":\"Player\",\"to\":[0,0,-3],"
              "\"power\":0.75,\"duration\":1.5}\n"
              "{\"t\":0.0000,\"frame\":0,\"event\":\"jump\",\"object\":\"Player\",\"to\":[1,2,3],"
              "\"power\":0.5,\"duration\":0.25}\n");
    // Trace is used through static calls, so it is closed here rather than left open for later
    // tests. EXPECT_EQ does not leave the test when it fails, so this line is still reached.
    Trace::Close();
}
