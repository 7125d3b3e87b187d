/*
 * Checks the game's Utils service against DesktopJava, a desktop Java runtime that counts calls,
 * live references and vibrations. Settings keys decide which API level, plug-in and installed apps
 * that runtime reports, so a test sets them before it makes the Utils or asks the query that
 * depends on them. Vibration requests pass from Utils through the Preference switch to either the
 * plug-in or the plain call, and the trace records them as well. The remaining tests cover the
 * static helpers, with touches and physics driven by running frames of the test world.
 */
#include "game/audio/Utils.h"

#include <gtest/gtest.h>

#include "engine/android/DesktopJava.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIRect.h"
#include "game/data/Preference.h"
#include "support/GameWorld.h"

using namespace Pelorin;
using engine::android::DesktopJava;

namespace {

// Gives each test a world and its own Java runtime, so the counts a test reads come from that test
// alone.
class UtilsTest : public testing_support::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        auto runtime = std::make_unique<DesktopJava>();
        // The raw pointer is taken before the move, because afterwards the local unique_ptr is
        // empty.
        java = runtime.get();
        engine::android::JavaRuntime::Install(std::move(runtime));
    }
    void TearDown() override {
        // Settings and the trace are process-wide and would leak into the next test. The world is
        // torn down while this test's runtime is still installed, and only then is a new runtime
        // put in its place.
        engine::Settings::Clear();
        engine::Trace::Close();
        GameWorldTest::TearDown();
        engine::android::JavaRuntime::Install(std::make_unique<DesktopJava>());
    }
    // A new Utils made under the settings as they stand (the singleton would keep the first).
    Utils& MakeUtils() { return engine::GameObject::Create("Utils").AddComponent<Utils>(); }

    // Borrowed: JavaRuntime owns the object after SetUp. A test that installs another runtime must
    // stop using this pointer and ask for the current one.
    DesktopJava* java = nullptr;
};

TEST_F(UtilsTest, CreationBindsThePlugInAndReadsTheApiLevelWithoutAnError) {
    engine::LogCapture log;
    Utils& u = *Utils::Instance();
    EXPECT_FALSE(u.activityContext.IsNull());
    EXPECT_EQ(u.plugin.ClassName(), Utils::PluginClassName);
    // No setting was made here, so this is the result under the default API level and plug-in.
    EXPECT_TRUE(u.vibrationCustomizable);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(java->LiveReferences(), 2u)
        << "the three classes are let go; the activity and plug-in are kept";
}

TEST_F(UtilsTest, WithoutThePlugInCreationStopsWithAnErrorAndTheLevelIsNotRead) {
    // Has to come before MakeUtils, since the plug-in is looked up while the component is being
    // created.
    engine::Settings::Set("android.plugin", "0");
    engine::LogCapture log;
    Utils& u = MakeUtils();
    EXPECT_FALSE(u.activityContext.IsNull());
    EXPECT_TRUE(u.plugin.IsNull());
    EXPECT_FALSE(u.vibrationCustomizable);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "[Utils] the vibration plug-in: java.lang.ClassNotFoundException: "
                        "com.kestrow.utilslibrary.Utils"),
              1);
    // Only the activity is still held; the failed class lookup leaves no reference behind.
    EXPECT_EQ(java->LiveReferences(), 1u);
}

// With the switch on, level 26 or above and the plug-in present, each request reaches the plug-in
// with its own duration and amplitude. At level 25, or without the plug-in, the four requests
// together give one plain vibration. With the switch off neither path is used.
TEST_F(UtilsTest, VibrationGoesByTheSwitchTheApiLevelAndThePlugIn) {
    using V = DesktopJava::Vibration;
    struct Case {
        bool on;
        const char* sdk;
        const char* plugin;
        std::vector<V> pluginVibrations;  // Flash, Light, Medium, Heavy asked in turn
        int plain;
    } cases[] = {
        {true, "26", "1", {{6, 20}, {20, 40}, {40, 100}, {80, 255}}, 0},
        {true, "33", "1", {{6, 20}, {20, 40}, {40, 100}, {80, 255}}, 0},
        {true, "25", "1", {}, 1},
        {true, "26", "0", {}, 1},
        {false, "26", "1", {}, 0},
        {false, "25", "1", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sdk) + " plug-in " + c.plugin + (c.on ? " on" : " off"));
        engine::Settings::Set("android.sdk_int", c.sdk);
        engine::Settings::Set("android.plugin", c.plugin);
        // A fresh runtime for each row starts its counts at zero. The fixture's java pointer does
        // not refer to it, so the row reads the current runtime instead; the cast holds because a
        // DesktopJava was just installed.
        engine::android::JavaRuntime::Install(std::make_unique<DesktopJava>());
        auto& stand_in = static_cast<DesktopJava&>(engine::android::JavaRuntime::Current());
        Preference::Instance()->SetVibrationOn(c.on);
        Utils& u = MakeUtils();
        u.VibrateFlash();
        u.VibrateLight();
        u.VibrateMedium();
        u.VibrateHeavy();
        // ASSERT rather than EXPECT: the loop below indexes by the expected count and would run
        // past the end of a shorter list.
        ASSERT_EQ(stand_in.PluginVibrations().size(), c.pluginVibrations.size());
        for (std::size_t i = 0; i < c.pluginVibrations.size(); ++i) {
            EXPECT_EQ(stand_in.PluginVibrations()[i].milliseconds, c.pluginVibrations[i].milliseconds);
            EXPECT_EQ(stand_in.PluginVibrations()[i].amplitude, c.pluginVibrations[i].amplitude);
        }
        EXPECT_EQ(stand_in.PlainVibrations(), c.plain);
        // The component goes first, with a frame run after the request, and then the singletons
        // are reset so that the next row builds a new Preference.
        engine::Destroy(u.gameObject());
        Frames(1);
        detail::ResetSingletonsForTests();
    }
}

// The switch is off and both requests still appear, so tracing does not depend on whether the
// phone vibrates.
TEST_F(UtilsTest, EveryRequestIsTracedWithItsLevel) {
    Preference::Instance()->SetVibrationOn(false);
    Utils& u = *Utils::Instance();
    // Opened after the Utils exists, so the text holds the two requests and nothing from creation.
    // No frame has run, which is why time and frame are both zero.
    engine::Trace::OpenInMemory();
    u.VibrateFlash();
    u.VibrateHeavy();
    const std::string text = engine::Trace::TakeText();
    EXPECT_EQ(text,
              "{\"t\":0.0000,\"frame\":0,\"event\":\"vibrate\",\"level\":\"Flash\"}\n"
              "{\"t\":0.0000,\"frame\":0,\"event\":\"vibrate\",\"level\":\"Heavy\"}\n");
    // Values outside the enumeration, above or below, give zero instead of reading beyond a table.
    EXPECT_EQ(Utils::DurationOf(static_cast<Utils::VibrationLevel>(7)), 0);
    EXPECT_EQ(Utils::AmplitudeOf(static_cast<Utils::VibrationLevel>(-1)), 0);
}

TEST_F(UtilsTest, ABodyEnteringATriggerOnTheServiceBuzzesWithoutAskingTheSwitch) {
    Preference::Instance()->SetVibrationOn(false);
    Utils& u = *Utils::Instance();
    // The collider sits on the service's own object, so that entering it reaches Utils.
    auto& trigger = u.gameObject().AddComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {2, 2, 2};
    // Called after both fields are assigned, so it works from their final values.
    trigger.OnValidate();
    engine::GameObject& runner = engine::GameObject::Create("Runner");
    // The trigger is two units wide around the service, and the runner starts five units away,
    // clear of it.
    runner.transform().SetPosition({-5, 0, 0});
    runner.AddComponent<engine::BoxCollider>();
    // Kinematic, so the runner moves only when the test sets its position.
    runner.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    engine::Trace::OpenInMemory();
    Frames(3);
    EXPECT_EQ(java->PlainVibrations(), 0);
    runner.transform().SetPosition({0, 0, 0});
    Frames(3);
    // Three frames inside give one vibration: it is the entry that counts, not the stay. It takes
    // the plain call although the plug-in is present, and comes through with the switch off.
    EXPECT_EQ(java->PlainVibrations(), 1);
    EXPECT_TRUE(java->PluginVibrations().empty());
    EXPECT_NE(engine::Trace::TakeText().find("\"event\":\"vibrate\",\"level\":\"plain\""), std::string::npos);
}

TEST_F(UtilsTest, ColourFromAPackedIntegerAndDistanceOnTheGround) {
    // The two inputs differ only in the top byte, which is ignored: FF gives red 1, 80 gives green
    // 128/255, 00 gives blue 0, and alpha is 1 in both.
    for (std::uint32_t hex : {0xFF8000u, 0x12FF8000u}) {
        const engine::Color c = Utils::ColorFromUint(hex);
        EXPECT_EQ(c, engine::Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f)) << std::hex << hex;
    }
    EXPECT_EQ(Utils::ColorFromUint(0x0000FFu), engine::Color(0, 0, 1, 1));
    // Height is left out: the steps of 3 in x and 4 in z give 5, whatever the drop from 5 to -2.
    // The next case differs in height alone and gives 0.
    EXPECT_FLOAT_EQ(Utils::LandDistance({0, 5, 0}, {3, -2, 4}), 5.0f);
    EXPECT_FLOAT_EQ(Utils::LandDistance({1, 0, 1}, {1, 9, 1}), 0.0f);
}

TEST_F(UtilsTest, TouchQueriesIgnoreTouchesOnTheInterface) {
    engine::Screen::SetResolution(400, 800);
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& button = engine::GameObject::Create("Button");
    button.transform().SetParent(&canvas.transform());
    auto& rect = button.AddComponent<engine::UIRect>();
    // With anchors and pivot at the zero corner, the button covers 0 to 100 on both axes. A touch
    // at (50, 50) lands on it and one at (300, 500) does not.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
    rect.sizeDelta = {100.0f, 100.0f};
    button.AddComponent<engine::Image>();
    button.AddComponent<engine::Button>();
    // Input is fed before the frame runs, so the queries that follow see the state of that frame.
    auto frame = [&](auto feed) {
        feed(world->Feed());
        Frames(1);
    };

    EXPECT_FALSE(Utils::NonUIHold() || Utils::NonUITapped() || Utils::TouchReleased());
    frame([](engine::InputFeed& f) { f.TouchDown(1, {50, 50}); });  // on the button
    EXPECT_FALSE(Utils::NonUITapped());
    EXPECT_FALSE(Utils::NonUIHold());
    EXPECT_EQ(Utils::TouchPosition(), engine::Vector2(50, 50));
    frame([](engine::InputFeed& f) { f.TouchUp(1, {50, 50}); });
    // This touch began and ended on the button, so TouchReleased, unlike the tap and hold queries,
    // does not leave out the interface.
    EXPECT_TRUE(Utils::TouchReleased());

    frame([](engine::InputFeed& f) { f.TouchDown(1, {300, 500}); });  // open ground
    EXPECT_TRUE(Utils::NonUITapped());
    EXPECT_TRUE(Utils::NonUIHold());
    frame([](engine::InputFeed& f) { f.TouchMove(1, {320, 520}); });
    // A tap is reported only in the frame the finger goes down, while the hold lasts through
    // moving and resting.
    EXPECT_FALSE(Utils::NonUITapped());
    EXPECT_TRUE(Utils::NonUIHold());
    frame([](engine::InputFeed&) {});  // held still
    EXPECT_TRUE(Utils::NonUIHold());
    EXPECT_FALSE(Utils::TouchReleased());
    frame([](engine::InputFeed& f) { f.TouchUp(1, {320, 520}); });
    EXPECT_FALSE(Utils::NonUIHold());
    EXPECT_TRUE(Utils::TouchReleased());
    frame([](engine::InputFeed&) {});
    // The release, too, is seen for one frame only.
    EXPECT_FALSE(Utils::TouchReleased());
}

TEST_F(UtilsTest, AnAppIsInstalledWhenAndroidCanLaunchIt) {
    engine::Settings::Set("android.installed_apps", "com.example.maps");
    const int before = java->Calls();
    EXPECT_FALSE(Utils::IsAppInstalled(""));
    EXPECT_EQ(java->Calls(), before) << "no call into Android for an empty name";
    EXPECT_TRUE(Utils::IsAppInstalled("com.example.maps"));
    EXPECT_FALSE(Utils::IsAppInstalled("com.example.chat"));
    // Zero is possible because this test creates no Utils, which would keep the activity and
    // plug-in.
    EXPECT_EQ(java->LiveReferences(), 0u) << "every handle of the query is let go";
}

TEST_F(UtilsTest, ARandomCurveValueComesFromBetweenTheFirstAndLastKeys) {
    // Both tangents equal the slope between the keys, so the curve is a straight line, value = 10
    // * time: time 1.5 gives 15. Times from 1 to 2 therefore give values from 10 to 20.
    engine::AnimationCurve rising(
        {engine::Keyframe(1.0f, 10.0f, 10.0f, 10.0f), engine::Keyframe(2.0f, 20.0f, 10.0f, 10.0f)});
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 500; ++i) {
        const float v = Utils::RandomCurveValue(rising);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GE(low, 10.0f);
    EXPECT_LE(high, 20.0f);
    // The draws must also reach both ends. If they are even, the chance that 500 of them all miss
    // the lowest twentieth of the range is about 0.95^500, far below one in a billion.
    EXPECT_LT(low, 10.5f);
    EXPECT_GT(high, 19.5f);
    // With a single key the first and last times coincide, leaving its value as the only result.
    EXPECT_EQ(Utils::RandomCurveValue(engine::AnimationCurve({engine::Keyframe(3.0f, 7.0f)})), 7.0f);
}

TEST_F(UtilsTest, ALayerIsSetOnTheWholeTreeInactiveChildrenIncluded) {
    engine::GameObject& root = engine::GameObject::Create("Root");
    engine::GameObject& child = engine::GameObject::Create("Child");
    engine::GameObject& grandchild = engine::GameObject::Create("Grandchild");
    child.transform().SetParent(&root.transform());
    grandchild.transform().SetParent(&child.transform());
    // The inactive object sits between root and grandchild, so a walk that skipped it would miss
    // both.
    child.SetActive(false);
    Utils::SetLayerRecursively(root, 12);
    EXPECT_EQ(root.Layer(), 12);
    EXPECT_EQ(child.Layer(), 12);
    EXPECT_EQ(grandchild.Layer(), 12);
}

}  // namespace
