// The device service: vibration in four strengths through the maker's Android plug-in (bound once, when the
// service is created, and read against the vibration switch on every request), the plain vibration when a
// body enters a trigger on the service's object, and static helpers: touch queries that ignore touches on the
// interface, the installed-app check, a colour from a packed integer, a distance on the ground plane, a
// random sample of a curve and a layer set on a whole tree. Depends on engine/android, engine/ui and
// game/data.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/android/JavaObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "game/frame/Singleton.h"

namespace engine {
class AnimationCurve;
class GameObject;
}  // namespace engine

namespace Pelorin {

class Utils : public Singleton<Utils> {
public:
    enum class VibrationLevel : std::int32_t { Flash = 0, Light = 1, Medium = 2, Heavy = 3 };
    // The maker's plug-in: static createInstance(activity), and Vibrate(int milliseconds, int amplitude).
    static constexpr std::string_view PluginClassName = "com.kestrow.utilslibrary.Utils";

    // The app's activity, the plug-in instance, and whether the device's API level (26 and up) lets the
    // plug-in choose a vibration's length and strength. Set at creation, as far as it got.
    engine::android::JavaObject activityContext;
    engine::android::JavaObject plugin;
    bool vibrationCustomizable = false;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void VibrateFlash();
    void VibrateLight();
    void VibrateMedium();
    // Falls back to the plain vibration where the plug-in cannot choose the strength.
    void VibrateHeavy();

    // Duration in milliseconds and amplitude (1 to 255) handed to the plug-in; 0 and 0 for a value outside
    // the levels.
    static std::int32_t DurationOf(VibrationLevel level);
    static std::int32_t AmplitudeOf(VibrationLevel level);

    // Red from bits 16-23, green 8-15, blue 0-7, alpha 1; the top byte is ignored.
    static engine::Color ColorFromUint(std::uint32_t hex);
    // Distance with both heights set to 0.
    static float LandDistance(const engine::Vector3& v1, const engine::Vector3& v2);
    // The first touch is down (not ended or cancelled) and not over the interface.
    static bool NonUIHold();
    // The first touch began this frame and not over the interface.
    static bool NonUITapped();
    // The first touch ended or was cancelled this frame.
    static bool TouchReleased();
    // The first touch's position in pixels. The caller makes sure there is a touch.
    static engine::Vector2 TouchPosition();
    // Whether Android can launch the package; false for an empty name and on any error.
    static bool IsAppInstalled(std::string_view bundleId);
    // The curve at a time drawn uniformly between its first and last keys. The curve must have a key.
    static float RandomCurveValue(const engine::AnimationCurve& curve);
    // The layer of the object and of every descendant, inactive ones included.
    static void SetLayerRecursively(engine::GameObject& go, int layerNumber);

private:
    void Vibrate(VibrationLevel level);
    static bool VibrationOn();
};

}  // namespace Pelorin
