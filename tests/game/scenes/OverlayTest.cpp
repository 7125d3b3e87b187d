/*
 * Asks the loading overlay, the popup shield and the splash for fades between frames, runs an
 * exact number of frames and then reads alphas, active flags and tween state. The loading overlay
 * starts shown, so tests of showing it hide it first. Expected alphas follow the out-quad ease,
 * and the frame counts are part of the assertions: one frame more or less moves a fade past the
 * point that is checked.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "game/scenes/ScenesFixture.h"

using namespace Pelorin;
namespace Quat = engine::Quat;

namespace {

// A fade asked for between frames begins in the next frame and ends 30 frames (0.5 s) after that one.
constexpr int Begin = 1;
constexpr int HalfFade = 15;

class Overlays : public testing_support::ScenesTest {
protected:
    // Angle between the icon's present rotation and 30 degrees about z, the pose the tests expect
    // while the spin has not turned.
    float SpinAngle() const {
        return Quat::Angle(iconImage->transform().LocalRotation(), Quat::Euler(0.0f, 0.0f, 30.0f));
    }
    // Takes the loading overlay from its boot state to hidden, as the gameplay root does.
    void HideLoadingAndWait() {
        sm->HideLoading();
        Frames(Begin + 30);
    }
};

}  // namespace

TEST_F(Overlays, TheLoadingOverlayHidesFromItsBootStateAndShowsWithASpinningIcon) {
    EXPECT_FALSE(loading->rotateTween.IsPlaying()) << "the spin is made paused";
    HideLoadingAndWait();
    EXPECT_FALSE(loading->gameObject().ActiveSelf());
    EXPECT_EQ(loadingImage->color, engine::Color(0, 0, 0, 0)) << "the editor's colour stays, the alpha goes";
    EXPECT_EQ(iconImage->Alpha(), 0.0f);
    EXPECT_NEAR(SpinAngle(), 0.0f, 0.01f) << "never turned";

    int completed = 0;
    sm->ShowLoading(true, 0.7f, [&] { ++completed; });
    EXPECT_TRUE(loading->gameObject().ActiveSelf()) << "active at once";
    EXPECT_TRUE(iconImage->gameObject().ActiveSelf());
    Frames(Begin + HalfFade);
    // 0.7 * 0.75 = 0.525 for the layer, while the icon fades to 1 and so stands at 0.75.
    EXPECT_NEAR(loadingImage->Alpha(), 0.7f * 0.75f, 1e-5) << "the default ease, out-quad, at half time";
    EXPECT_NEAR(iconImage->Alpha(), 0.75f, 1e-5);
    EXPECT_NEAR(SpinAngle(), 90.0f, 0.05f) << "a quarter turn in a quarter second";
    // Stops one frame short of the end, at frame 29 of 30, so the next single frame pins the
    // moment the action runs.
    Frames(HalfFade - 1);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(loadingImage->Alpha(), 0.7f);
    EXPECT_EQ(iconImage->Alpha(), 1.0f);
    // 60 frames since the spin began, one whole second, so the icon is back at its starting pose.
    Frames(30);
    EXPECT_NEAR(SpinAngle(), 0.0f, 0.05f) << "a whole turn per second, without end";
    Frames(15);
    EXPECT_NEAR(SpinAngle(), 90.0f, 0.05f);
    EXPECT_EQ(completed, 1);
}

TEST_F(Overlays, ShowingTheLoadingOverlayWithoutTheAnimationLeavesTheIconOffAndTheSpinPaused) {
    HideLoadingAndWait();
    sm->ShowLoading(false, 0.5f, {});
    Frames(Begin + 30);
    EXPECT_TRUE(loading->gameObject().ActiveSelf());
    EXPECT_EQ(loadingImage->Alpha(), 0.5f);
    EXPECT_FALSE(iconImage->gameObject().ActiveSelf());
    EXPECT_FALSE(loading->rotateTween.IsPlaying());
    EXPECT_NEAR(SpinAngle(), 0.0f, 0.01f);
    EXPECT_EQ(iconImage->Alpha(), 0.0f) << "the icon is not faded either";
}

TEST_F(Overlays, HidingTheLoadingOverlayDuringItsFadeInTurnsTheFadeAroundAndCancelsTheAction) {
    HideLoadingAndWait();
    int completed = 0;
    sm->ShowLoading(true, 0.7f, [&] { ++completed; });
    // 12 of 30 frames: 1 - 0.6 * 0.6 = 0.64 of the way, so about 0.448 for the layer and 0.64 for
    // the icon.
    Frames(Begin + 12);  // 0.2 s into the fade-in
    const float layerAlpha = loadingImage->Alpha();
    const float iconAlpha = iconImage->Alpha();
    EXPECT_GT(layerAlpha, 0.0f);
    sm->HideLoading();
    Frames(Begin);
    EXPECT_EQ(loadingImage->Alpha(), layerAlpha) << "the fade-out starts from where the fade-in stood";
    Frames(HalfFade);
    // 0.448 falls to about 0.112: the fade-out is scaled by where it started, not by the 0.7 that
    // was asked for.
    EXPECT_NEAR(loadingImage->Alpha(), layerAlpha * 0.25f, 1e-5);
    EXPECT_NEAR(iconImage->Alpha(), iconAlpha * 0.25f, 1e-5);
    EXPECT_TRUE(loading->rotateTween.IsPlaying()) << "the icon spins while it fades";
    Frames(HalfFade - 1);
    EXPECT_TRUE(loading->gameObject().ActiveSelf());
    Frames(1);
    EXPECT_FALSE(loading->gameObject().ActiveSelf());
    EXPECT_EQ(loadingImage->Alpha(), 0.0f);
    EXPECT_EQ(iconImage->Alpha(), 0.0f);
    EXPECT_FALSE(loading->rotateTween.IsPlaying()) << "paused once the icon has faded";
    EXPECT_TRUE(loading->rotateTween.IsActive());
    // Well past the frame where the cancelled fade-in would have ended, so a late call of its
    // action would be counted.
    Frames(60);
    EXPECT_EQ(completed, 0) << "the cancelled fade-in's action never runs";
}

TEST_F(Overlays, TheShieldStartsTransparentBlackAndTurnsItsFadesAround) {
    int completed = 0;
    shield->Show(0.8f, [&] { ++completed; });
    EXPECT_EQ(shieldImage->color, engine::Color(0, 0, 0, 0)) << "made transparent black when created";
    Frames(Begin + 12);
    shield->Hide();  // before the fade-in has ended
    Frames(Begin + 30);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(shield->gameObject().ActiveSelf());
    EXPECT_EQ(shieldImage->Alpha(), 0.0f);

    shield->Show(0.8f, [&] { ++completed; });
    Frames(Begin + 30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(shieldImage->color, engine::Color(0, 0, 0, 0.8f));
    shield->Hide();
    Frames(Begin + 12);
    shield->Show();  // before the fade-out has ended: the layer stays
    // Longer than the 18 frames the fade-out still had to run, so a deactivation left over from it
    // would show.
    Frames(Begin + 60);
    EXPECT_TRUE(shield->gameObject().ActiveSelf());
    EXPECT_EQ(shieldImage->Alpha(), 0.8f);

    shield->Hide();
    Frames(Begin + 10);
    shield->StopTween();
    const float stopped = shieldImage->Alpha();
    Frames(60);
    EXPECT_EQ(shieldImage->Alpha(), stopped) << "stopped where it stood";
    EXPECT_TRUE(shield->gameObject().ActiveSelf()) << "and its deactivation never comes";
}

TEST_F(Overlays, AnOverlayDestroyedDuringItsFadeIsLeftAlone) {
    shield->Show();
    Frames(Begin + 10);
    shield->Hide();
    // A copy of the handle, since the shield that holds the tween is about to go.
    engine::Tween fade = shield->tween;
    engine::Destroy(shield->gameObject());
    sm->ShowLoading();
    Frames(1);
    engine::Destroy(loading->gameObject());
    Frames(Begin + 60);  // nothing touches the destroyed shields (the sanitiser build would tell)
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(engine::Tween::ActiveCount(), 0u) << "the spin went with its overlay";
}

TEST_F(Overlays, TheSplashFadesOutOnceAndThenItsOverlayGoesOff) {
    splashImage->color = engine::Color(1, 1, 1, 1);
    sm->HideSplash();
    Frames(Begin + 6);
    EXPECT_NEAR(splashImage->Alpha(), 0.25f, 1e-5) << "half of 0.2 s, out-quad";
    sm->HideSplash();  // a second fade to the same end, not kept
    // The first fade began in frame 1 and ends in frame 13; these five reach frame 12, and the
    // next one switches the overlay off. The second fade began in frame 8 and so ends in frame 20.
    Frames(5);
    EXPECT_TRUE(splash->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(splash->ActiveSelf()) << "off after 0.2 s";
    Frames(7);  // the second fade ends 0.2 s after it began
    EXPECT_EQ(splashImage->Alpha(), 0.0f);
    EXPECT_EQ(engine::Tween::ActiveCount(), 1u) << "only the loading icon's paused spin";

    // An overlay that is off already, or no splash at all: nothing happens.
    splashImage->SetAlpha(1.0f);
    sm->HideSplash();
    Frames(30);
    EXPECT_EQ(splashImage->Alpha(), 1.0f);
    sm->loadingScreen = nullptr;
    sm->HideSplash();
    EXPECT_EQ(engine::Tween::ActiveCount(), 1u);
}
