/*
 * Connects the game to the device once and answers small stateless questions. Awake fetches the
 * activity, passes it to the plug-in's factory and then reads the API level; what it stores
 * decides what later vibration requests can do. The strength methods trace their name first, then
 * test the switch and the stored capability before calling the plug-in with values from one table.
 * The static helpers use none of that state: the touch queries look at the first touch alone, and
 * the package check looks up the activity for itself.
 */
#include "game/audio/Utils.h"

#include <cassert>
#include <cmath>

#include "engine/android/JavaRuntime.h"
#include "engine/android/Vibration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/EventSystem.h"
#include "game/data/Preference.h"

namespace Pelorin {

namespace {

using engine::android::As;
using engine::android::JavaClass;
using engine::android::JavaObject;

struct LevelValues {
    std::int32_t milliseconds;
    std::int32_t amplitude;
};
// Indexed by the numeric value of VibrationLevel, so the rows must stay in the enum's order:
// Medium is 2 and gives 40 ms at amplitude 100. A new level needs a row here, a name below and a
// wider bound in Known.
constexpr LevelValues Levels[] = {{6, 20}, {20, 40}, {40, 100}, {80, 255}};
constexpr const char* LevelNames[] = {"Flash", "Light", "Medium", "Heavy"};

// Callers trace before testing the switch, so an event appears even when nothing vibrates.
void TraceVibrate(std::string_view level) {
    if (engine::Trace::On()) engine::Trace::Event("vibrate").Str("level", level);
}

// An enum with a fixed underlying type can hold any int32, so a cast value such as 7 or -1 is
// possible; this keeps it from indexing outside the table.
bool Known(Utils::VibrationLevel level) {
    const auto i = static_cast<std::int32_t>(level);
    return i >= 0 && i < 4;
}

bool OverInterface(const engine::Touch& touch) {
    return engine::EventSystem::Current().IsPointerOverGameObject(touch.fingerId);
}

}  // namespace

void Utils::Awake() {
    // Each step opens its class and lets it go when done; a failing step ends creation there, and the later
    // fields keep their defaults (so without the plug-in the strengths are not customizable).
    {
        auto player = JavaClass::Find(engine::android::PlayerClassName);
        auto activity = player
                            ? As<JavaObject>(player.Value().GetStatic("currentActivity"), "currentActivity")
                            : engine::Result<JavaObject>(player.GetStatus());
        if (!activity) {
            engine::Log::Error("[Utils] the current activity: ", activity.Error());
            return;
        }
        // Must be set before the next step, which passes it to createInstance.
        activityContext = activity.Value();
    }
    {
        auto pluginClass = JavaClass::Find(PluginClassName);
        auto instance =
            pluginClass ? As<JavaObject>(pluginClass.Value().CallStatic("createInstance", {activityContext}),
                                         "createInstance")
                        : engine::Result<JavaObject>(pluginClass.GetStatus());
        if (!instance) {
            engine::Log::Error("[Utils] the vibration plug-in: ", instance.Error());
            return;
        }
        plugin = instance.Value();
    }
    {
        auto version = JavaClass::Find("android.os.Build$VERSION");
        auto sdk = version ? As<std::int32_t>(version.Value().GetStatic("SDK_INT"), "SDK_INT")
                           : engine::Result<std::int32_t>(version.GetStatus());
        if (!sdk) {
            engine::Log::Error("[Utils] the API level: ", sdk.Error());
            return;
        }
        // Reached only after both earlier steps succeeded, so true also implies that the plug-in
        // call went through. API level 25 gives false, 26 gives true.
        vibrationCustomizable = sdk.Value() > 25;
    }
}

// Without a Preference instance the answer is false, so the strength methods stay still.
bool Utils::VibrationOn() {
    const Preference* p = Preference::Instance();
    return p && p->VibrationOn();
}

std::int32_t Utils::DurationOf(VibrationLevel level) {
    return Known(level) ? Levels[static_cast<std::size_t>(level)].milliseconds : 0;
}

std::int32_t Utils::AmplitudeOf(VibrationLevel level) {
    return Known(level) ? Levels[static_cast<std::size_t>(level)].amplitude : 0;
}

// Tests neither the switch nor the capability; the callers do. A failed call is logged and
// otherwise ignored.
void Utils::Vibrate(VibrationLevel level) {
    auto done = plugin.Call("Vibrate", {DurationOf(level), AmplitudeOf(level)});
    if (!done) engine::Log::Error("[Utils] Vibrate: ", done.Error());
}

// Without strength control this does nothing beyond the trace, as do Light and Medium; Heavy alone
// has a fallback.
void Utils::VibrateFlash() {
    TraceVibrate(LevelNames[0]);
    if (VibrationOn() && vibrationCustomizable) Vibrate(VibrationLevel::Flash);
}

void Utils::VibrateLight() {
    TraceVibrate(LevelNames[1]);
    if (VibrationOn() && vibrationCustomizable) Vibrate(VibrationLevel::Light);
}

void Utils::VibrateMedium() {
    TraceVibrate(LevelNames[2]);
    if (VibrationOn() && vibrationCustomizable) Vibrate(VibrationLevel::Medium);
}

void Utils::VibrateHeavy() {
    TraceVibrate(LevelNames[3]);
    // Tested on its own, because the switch must hold back the fallback as well.
    if (!VibrationOn()) return;
    if (vibrationCustomizable)
        Vibrate(VibrationLevel::Heavy);
    else
        engine::android::Vibrate();
}

void Utils::OnTriggerEnter(engine::Collider&) {
    // Straight to the device, without the vibration switch.
    TraceVibrate("plain");
    engine::android::Vibrate();
}

// 0xFF8000 gives 255/255, 128/255 and 0/255, about (1, 0.502, 0).
engine::Color Utils::ColorFromUint(std::uint32_t hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, 1.0f};
}

// For (0, 5, 0) and (3, 1, 4) the heights drop out and the result is sqrt(9 + 16) = 5.
float Utils::LandDistance(const engine::Vector3& v1, const engine::Vector3& v2) {
    const float dx = v1.x - v2.x, dz = v1.z - v2.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool Utils::NonUIHold() {
    if (engine::Input::TouchCount() == 0) return false;
    const engine::Touch& t = engine::Input::GetTouch(0);
    return t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled &&
           !OverInterface(t);
}

bool Utils::NonUITapped() {
    if (engine::Input::TouchCount() == 0) return false;
    const engine::Touch& t = engine::Input::GetTouch(0);
    return t.phase == engine::TouchPhase::Began && !OverInterface(t);
}

// Unlike the two queries above it has no interface test, so a release over a button counts too.
bool Utils::TouchReleased() {
    if (engine::Input::TouchCount() == 0) return false;
    const engine::TouchPhase phase = engine::Input::GetTouch(0).phase;
    return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

engine::Vector2 Utils::TouchPosition() {
    assert(engine::Input::TouchCount() > 0 && "TouchPosition needs a touch; test TouchCount first");
    // Where asserts are compiled out, a call without a touch gets the origin.
    if (engine::Input::TouchCount() == 0) return {0.0f, 0.0f};
    return engine::Input::GetTouch(0).position;
}

bool Utils::IsAppInstalled(std::string_view bundleId) {
    if (bundleId.empty()) return false;
    auto player = JavaClass::Find(engine::android::PlayerClassName);
    if (!player) return false;
    auto activity = As<JavaObject>(player.Value().GetStatic("currentActivity"), "currentActivity");
    // A Java call can succeed and still return null, so both cases are tested before the object is
    // used.
    if (!activity || activity.Value().IsNull()) return false;
    auto manager = As<JavaObject>(activity.Value().Call("getPackageManager"), "getPackageManager");
    if (!manager || manager.Value().IsNull()) return false;
    // Android gives a null intent for a package that is absent or has nothing to launch, so an
    // installed app without a launchable activity also reads as false.
    auto intent = As<JavaObject>(manager.Value().Call("getLaunchIntentForPackage", {std::string(bundleId)}),
                                 "getLaunchIntentForPackage");
    return intent && !intent.Value().IsNull();
}

float Utils::RandomCurveValue(const engine::AnimationCurve& curve) {
    assert(!curve.Keys().empty() && "RandomCurveValue needs a curve with a key");
    if (curve.Keys().empty()) return 0.0f;
    // The time is uniform, not the value: a flat stretch of the curve makes its value more likely.
    return curve.Evaluate(engine::Random::Range(curve.Keys().front().time, curve.Keys().back().time));
}

void Utils::SetLayerRecursively(engine::GameObject& go, int layerNumber) {
    go.SetLayer(layerNumber);
    for (engine::Transform* child : go.transform().Children())
        SetLayerRecursively(child->gameObject(), layerNumber);
}

}  // namespace Pelorin
