/*
 * Exercises the Java bridge without a device: calls go through JavaClass and JavaObject, and
 * DesktopJava answers them. Each test gets a new DesktopJava, steers it through Settings where
 * needed, and checks what came back, what DesktopJava counted or what was logged. Failures come
 * back as results with an error text, so a result is tested before its Value is taken.
 */
#include <gtest/gtest.h>

#include "engine/android/DesktopJava.h"
#include "engine/android/JavaObject.h"
#include "engine/android/ToastView.h"
#include "engine/android/Vibration.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace engine::android;

namespace {

class JavaBridgeTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto runtime = std::make_unique<DesktopJava>();
        // The plain pointer is taken before ownership moves to Install; tests read the counters
        // through it.
        java = runtime.get();
        JavaRuntime::Install(std::move(runtime));
    }
    // Clears the settings so the next test starts from the defaults, and puts a new runtime in
    // place; java must not be used after that.
    void TearDown() override {
        Settings::Clear();
        JavaRuntime::Install(std::make_unique<DesktopJava>());
        WorldTest::TearDown();
    }
    static JavaObject Activity() {
        auto player = JavaClass::Find(DesktopJava::PlayerClass);
        // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which a function
        // returning JavaObject cannot do.
        EXPECT_TRUE(player);
        auto activity = As<JavaObject>(player.Value().GetStatic("currentActivity"), "currentActivity");
        EXPECT_TRUE(activity) << activity.Error();
        return activity.Value();
    }
    DesktopJava* java = nullptr;
};

TEST_F(JavaBridgeTest, TheApiLevelComesFromItsSetting) {
    struct Case {
        const char* setting;
        std::int32_t sdk;
    } cases[] = {{nullptr, 26}, {"25", 25}, {"33", 33}};
    // The case without a setting has to come first: a value set by an earlier pass stays until
    // TearDown, so the default 26 would no longer show after 25.
    for (const Case& c : cases) {
        if (c.setting) Settings::Set("android.sdk_int", c.setting);
        // Java names a nested class with a dollar sign, here VERSION inside Build.
        auto version = JavaClass::Find("android.os.Build$VERSION");
        ASSERT_TRUE(version);
        EXPECT_EQ(version.Value().Name(), "android.os.Build$VERSION");
        auto sdk = As<std::int32_t>(version.Value().GetStatic("SDK_INT"), "SDK_INT");
        ASSERT_TRUE(sdk) << sdk.Error();
        EXPECT_EQ(sdk.Value(), c.sdk);
    }
}

TEST_F(JavaBridgeTest, ThePlugInVibratesWithItsTwoIntegersAndLogsEachVibration) {
    LogCapture log;
    {
        // The handles live in this inner block so that they are gone before LiveReferences is
        // checked at the end.
        auto plugin = JavaClass::Find(DesktopJava::PluginClass);
        ASSERT_TRUE(plugin);
        auto instance = As<JavaObject>(plugin.Value().CallStatic("createInstance", {Activity()}), "plug-in");
        ASSERT_TRUE(instance) << instance.Error();
        EXPECT_TRUE(instance.Value().Call("Vibrate", {std::int32_t{40}, std::int32_t{100}}));
        // Java picks a method by its parameter types: no Vibrate(long, int) and no Vibrate(int).
        auto wrong = instance.Value().Call("Vibrate", {std::int64_t{40}, std::int32_t{100}});
        ASSERT_FALSE(wrong);
        EXPECT_EQ(wrong.Error(),
                  "java.lang.NoSuchMethodError: com.kestrow.utilslibrary.Utils.Vibrate(40L, 100)");
        EXPECT_FALSE(instance.Value().Call("Vibrate", {std::int32_t{40}}));
        EXPECT_FALSE(plugin.Value().CallStatic("createInstance", {JavaObject()}));
    }
    // One vibration, from the matching call: the two refused Vibrate calls add nothing, and their
    // errors are returned, not logged.
    ASSERT_EQ(java->PluginVibrations().size(), 1u);
    EXPECT_EQ(java->PluginVibrations()[0].milliseconds, 40);
    EXPECT_EQ(java->PluginVibrations()[0].amplitude, 100);
    EXPECT_EQ(log.Count(LogLevel::Info, "vibration plug-in: 40 ms at amplitude 100"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(java->LiveReferences(), 0u) << "every handle is released with its last copy";
}

TEST_F(JavaBridgeTest, WithoutThePlugInItsClassIsNotFound) {
    Settings::Set("android.plugin", "0");
    auto plugin = JavaClass::Find(DesktopJava::PluginClass);
    ASSERT_FALSE(plugin);
    EXPECT_EQ(plugin.Error(), "java.lang.ClassNotFoundException: com.kestrow.utilslibrary.Utils");
    EXPECT_FALSE(JavaClass::Find("com.example.Nothing"));
}

TEST_F(JavaBridgeTest, ThePackageManagerKnowsTheInstalledAppsOfItsSetting) {
    // The space after the comma must not count: com.example.chat is found below.
    Settings::Set("android.installed_apps", "com.example.maps, com.example.chat");
    auto manager = As<JavaObject>(Activity().Call("getPackageManager"), "package manager");
    ASSERT_TRUE(manager);
    struct Case {
        const char* package;
        bool installed;
    } cases[] = {{"com.example.chat", true}, {"com.example.maps", true}, {"com.example", false}, {"", false}};
    for (const Case& c : cases) {
        auto intent = As<JavaObject>(
            manager.Value().Call("getLaunchIntentForPackage", {std::string(c.package)}), "intent");
        // An app that is not installed is no error: the call succeeds and returns a null object.
        // com.example is a prefix of both entries and still gives null, so a partial name does not
        // match.
        ASSERT_TRUE(intent) << c.package << ": " << intent.Error();
        EXPECT_EQ(!intent.Value().IsNull(), c.installed) << c.package;
    }
    // A call on a null object gives a failed result instead of crashing.
    EXPECT_FALSE(JavaObject().Call("getPackageManager"));
}

TEST_F(JavaBridgeTest, ToastsAndThePlainVibrationGoThroughTheEngine) {
    auto toast = JavaClass::Find("android.widget.Toast");
    ASSERT_TRUE(toast);
    auto shortLength = As<std::int32_t>(toast.Value().GetStatic("LENGTH_SHORT"), "LENGTH_SHORT");
    ASSERT_TRUE(shortLength);
    auto made = As<JavaObject>(
        toast.Value().CallStatic("makeText", {Activity(), std::string("Saved"), shortLength.Value()}),
        "toast");
    ASSERT_TRUE(made) << made.Error();
    EXPECT_TRUE(made.Value().Call("show"));
    ASSERT_NE(ToastView::Find(), nullptr);
    EXPECT_EQ(ToastView::Find()->Showing(), "Saved");

    // Started after the toast, so it captures only what Vibrate logs.
    LogCapture log;
    Vibrate();
    EXPECT_EQ(java->PlainVibrations(), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "vibration: the device's default"), 1);
}

}  // namespace
