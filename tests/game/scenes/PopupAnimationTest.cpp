/*
 * Follows the two popup animations frame by frame: a flight that moves its target along a squared
 * curve, and a pop that scales the popup with overshooting eases. Both report to the scene manager
 * when done, and the manager stays busy until then, so Busy() shows the tests the moment of the
 * report. A popup asked for through the manager is loaded a frame later, animated in, and consumed
 * once a close has animated it out. Flights run at 1/64 s a frame and the pop test at the
 * fixture's default step, so their frame counts are not interchangeable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/scenes/ScenesFixture.h"

using namespace Pelorin;

namespace {

constexpr double Dt = 1.0 / 64.0;  // sums exactly in floats, so the flight's strict end test shows as written
// 32 * 1/64 is exactly 0.5, so frame 32 lands on the end and only frame 33 is past it.
constexpr int FramesPerFlight = 32;  // 0.5 s

class PopupAnimations : public testing_support::ScenesTest {
protected:
    void Frames64(int n = 1) { Frames(n, Dt); }
    float Y(SceneID id) { return PopupTransform(id)->LocalPosition().y; }
    // Returns null while the flying popup is not loaded; the tests dereference the result, so they
    // must have run the loading frame first.
    PopupFlyingAnimation* Flying() {
        SceneBase* root = sm->GetLoadedScene(SceneID::SamplePopupFlying);
        return root ? root->GetComponent<PopupFlyingAnimation>() : nullptr;
    }
    // Opens the flying popup; it is loaded and starts flying in the second frame.
    void OpenFlying() {
        sm->OpenPopup(SceneID::SamplePopupFlying);
        // This frame starts the request. The frame that loads the popup also takes the first
        // flight step, so the tests run it themselves and count it as frame 1.
        Frames64(1);
    }
};

// The squared curve: flying in, n frames into the flight.
float FlyInY(int n) {
    // k is the part of the flight still to go. At n = 16 it is 0.5, which gives -1500 * 0.25 =
    // -375; n = 0 gives -1500 and n = 32 gives 0.
    const float k = 1.0f - static_cast<float>(n) / FramesPerFlight;
    return -1500.0f * k * k;
}

}  // namespace

TEST_F(PopupAnimations, FlyingInFollowsTheSquaredCurveAndReportsOnlyAfterTheLastPlacement) {
    OpenFlying();
    for (int n = 1; n <= FramesPerFlight; ++n) {
        Frames64();
        ASSERT_NEAR(Y(SceneID::SamplePopupFlying), FlyInY(n), 1e-3) << "frame " << n << " of the flight";
        ASSERT_TRUE(sm->Busy()) << "frame " << n;
    }
    EXPECT_EQ(PopupTransform(SceneID::SamplePopupFlying)->LocalPosition(), engine::Vector3(0, 0, 0))
        << "at rest when the time line reaches 0.5 s exactly";
    EXPECT_TRUE(Flying()->Enabled()) << "but 0.5 is not past 0.5: the flight goes on";
    Frames64();
    EXPECT_FALSE(sm->Busy()) << "the frame whose time passes 0.5 s tells the manager";
    EXPECT_FALSE(Flying()->Enabled());
    EXPECT_EQ(Flying()->time, 0.5f) << "clamped to the end";
    EXPECT_EQ(PopupTransform(SceneID::SamplePopupFlying)->LocalPosition(), engine::Vector3(0, 0, 0));
    Frames64(10);
    EXPECT_EQ(Y(SceneID::SamplePopupFlying), 0.0f) << "idle and disabled";

    // Flying out runs the curve backwards: it leaves slowly and lands at `from`.
    sm->ClosePopup();  // AnimateOut in the manager's step, the first flight step in the same frame
    for (int n = 1; n <= FramesPerFlight; ++n) {
        Frames64();
        // Mirrored in time: frame 1 on the way out sits where frame 31 on the way in sat, at -1500
        // / 1024, about -1.46.
        ASSERT_NEAR(Y(SceneID::SamplePopupFlying), FlyInY(FramesPerFlight - n), 1e-3) << "frame " << n;
    }
    EXPECT_EQ(Y(SceneID::SamplePopupFlying), -1500.0f);
    EXPECT_TRUE(sm->Busy());
    Frames64();
    EXPECT_FALSE(sm->Busy());
    EXPECT_EQ(sm->GetLoadedScene(SceneID::SamplePopupFlying), nullptr) << "consumed after it reported";
}

TEST_F(PopupAnimations, TheFlightRunsOnTheSmoothedFrameTime) {
    OpenFlying();
    Frames64(8);  // steady: the smoothed time is the frame time
    EXPECT_EQ(Flying()->time, 8.0f / 64.0f);
    Frames(1, 0.25);  // one long frame: the running average moves a fifth of the way
    // 0.015625 + 0.234375 * 0.2 = 0.0625, so the time becomes 0.1875 and not the 0.375 that the
    // raw frame time would give.
    const float smooth = 1.0f / 64.0f + (0.25f - 1.0f / 64.0f) * 0.2f;
    EXPECT_NEAR(Flying()->time, 8.0f / 64.0f + smooth, 1e-6);
    const float k = 1.0f - Flying()->time / 0.5f;
    EXPECT_NEAR(Y(SceneID::SamplePopupFlying), -1500.0f * k * k, 1e-3);
}

TEST_F(PopupAnimations, AFlightWithNothingToMoveOrNoTimeReportsAtOnce) {
    const struct {
        float duration;
        bool withTarget;
    } cases[] = {{0.0f, true}, {-1.0f, true}, {0.5f, false}};
    for (const auto& c : cases) {
        // New settings for the popup scene take effect because the close at the end of the pass
        // before left no loaded root to reuse.
        AddFlyingPopup("SamplePopupFlying", c.duration, c.withTarget);
        OpenFlying();
        Frames64();  // loaded: Init and AnimateIn
        EXPECT_FALSE(sm->Busy()) << "duration " << c.duration << " target " << c.withTarget;
        EXPECT_EQ(PopupTransform(SceneID::SamplePopupFlying)->LocalPosition(), engine::Vector3(0, 0, 0))
            << "nothing moved";
        EXPECT_FALSE(Flying()->Enabled());
        sm->ClosePopup();
        Frames64();
        EXPECT_FALSE(sm->Busy()) << "flying out reports at once too";
        EXPECT_EQ(sm->GetLoadedScene(SceneID::SamplePopupFlying), nullptr);
        Frames64();
    }
}

TEST_F(PopupAnimations, AFlyingAnimationEnabledBeforeItsFirstFlightHoldsTheTargetAtFromAndNeverReports) {
    engine::GameObject& go = engine::GameObject::Create("loose");
    // Inactive until target and from are set, so the animation is first enabled with both in
    // place.
    go.SetActive(false);
    auto& fly = go.AddComponent<PopupFlyingAnimation>();
    fly.target = &go.transform();
    fly.from = {10.0f, 20.0f};
    go.SetActive(true);
    Frames64(40);
    EXPECT_EQ(go.transform().LocalPosition(), engine::Vector3(10, 20, 0));
    EXPECT_TRUE(fly.Enabled());
    EXPECT_EQ(fly.direction, 0.0f);
}

TEST_F(PopupAnimations, APoppingPopupOvershootsOnTheWayInAndSwellsBeforeShrinkingAway) {
    sm->OpenPopup(SceneID::SamplePopupPopping);
    Frames(2);  // loaded in the second frame: scale 0, the tween begins
    engine::Transform& t = *PopupTransform(SceneID::SamplePopupPopping);
    EXPECT_EQ(t.LocalScale(), engine::Vector3(0.0f));
    float peak = 0.0f;
    // 0.3 s is 18 frames at the default step; this covers 17 of them, and the manager must be busy
    // in each.
    for (int i = 0; i < 17; ++i) {
        Frames(1);
        peak = std::max(peak, t.LocalScale().x);
        ASSERT_TRUE(sm->Busy()) << "frame " << i + 1 << " of 18";
    }
    EXPECT_GT(peak, 1.09f) << "the back-out ease overshoots by about 10 %";
    EXPECT_LT(peak, 1.1f);
    Frames(1);  // 0.3 s
    EXPECT_EQ(t.LocalScale(), engine::Vector3(1.0f));
    EXPECT_FALSE(sm->Busy()) << "told when the scale rests at 1";

    // Asked in the manager's step: the tween begins in that frame and ends 18 frames later.
    sm->ClosePopup();
    float swell = 0.0f;
    for (int i = 0; i < 19; ++i) {
        Frames(1);
        // The root is gone once the shrink is reported, so the reference t may be read only while
        // the popup is still loaded.
        if (sm->GetLoadedScene(SceneID::SamplePopupPopping)) swell = std::max(swell, t.LocalScale().x);
        if (i == 17) {
            EXPECT_TRUE(sm->Busy());
            EXPECT_GT(t.LocalScale().x, 0.0f);
        }
    }
    EXPECT_GT(swell, 1.09f) << "back-in swells past 1 before it shrinks";
    EXPECT_LT(swell, 1.1f);
    EXPECT_FALSE(sm->Busy());
    EXPECT_EQ(sm->GetLoadedScene(SceneID::SamplePopupPopping), nullptr);
}

TEST_F(PopupAnimations, StackedPopupsFlyAndPopThroughTheManagerWithOneShieldFade) {
    auto settle = [this] {
        int frames = 0;
        // The bound keeps a manager that never falls idle from hanging the test; the count then
        // comes back as 200.
        while ((sm->Busy() || sm->QueuedRequests() > 0) && frames < 200) {
            Frames64();
            ++frames;
        }
        return frames;
    };
    sm->OpenPopup(SceneID::SamplePopupFlying);
    sm->OpenPopup(SceneID::SamplePopupPopping);
    Frames64();
    EXPECT_TRUE(shield->gameObject().ActiveSelf()) << "the shield shows as the first popup is asked for";
    // Kept to compare with later: a new fade would put a different tween in the shield.
    const engine::Tween shieldFade = shield->tween;
    EXPECT_TRUE(shieldFade.IsActive());
    settle();
    EXPECT_EQ(shieldImage->Alpha(), 0.8f);
    EXPECT_EQ(shield->tween, shieldFade) << "not faded again for the second popup";
    auto* flying = Root<SamplePopup>(SceneID::SamplePopupFlying);
    auto* popping = Root<SamplePopup>(SceneID::SamplePopupPopping);
    ASSERT_TRUE(flying && popping);
    EXPECT_FALSE(flying->gameObject().ActiveSelf()) << "hidden beneath the newer popup";
    EXPECT_EQ(flying->transform().LocalPosition(), engine::Vector3(0, -1500, 0)) << "after flying out";
    EXPECT_EQ(popping->transform().LocalScale(), engine::Vector3(1.0f));
    ASSERT_EQ(sm->VisiblePopups().size(), 2u);

    // The back key closes the topmost sample popup; the one beneath flies in again.
    world->Feed().KeyDown(engine::KeyCode::Escape);
    Frames64();
    world->Feed().KeyUp(engine::KeyCode::Escape);
    EXPECT_TRUE(sm->Busy());
    // The 1 is the frame already run for the key press. The shrink takes 20 frames of 1/64 s, and
    // the flight 32 plus the one that passes 0.5 s, so at least 53 in all.
    const int closing = 1 + settle();
    EXPECT_GE(closing, 20 + 33) << "the shrink (0.3 s), then the whole flight in";
    EXPECT_EQ(sm->GetLoadedScene(SceneID::SamplePopupPopping), nullptr);
    EXPECT_TRUE(flying->gameObject().ActiveSelf());
    EXPECT_EQ(flying->transform().LocalPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(shield->tween, shieldFade);

    // Closing the last popup: the shield's fade-out starts with the popup's flight out.
    sm->ClosePopup();
    Frames64();
    EXPECT_LT(flying->transform().LocalPosition().y, 0.0f);
    EXPECT_NE(shield->tween, shieldFade);
    // The fade-out only begins in the frame of the close, so one more is needed before the alpha
    // has dropped.
    Frames64();
    EXPECT_LT(shieldImage->Alpha(), 0.8f);
    settle();
    EXPECT_TRUE(sm->VisiblePopups().empty());
    EXPECT_EQ(sm->GetLoadedScene(SceneID::SamplePopupFlying), nullptr);
    EXPECT_FALSE(shield->gameObject().ActiveSelf()) << "the 0.5 s fade-out ended with the 0.5 s flight";
    EXPECT_EQ(shieldImage->Alpha(), 0.0f);
}
