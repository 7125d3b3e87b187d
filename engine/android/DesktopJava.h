// The desktop stand-in for the phone's Java runtime: the classes the engine and the game call, with what a
// desktop can give, each driven by a setting so that every branch of the callers can be tried:
//   "android.os.Build$VERSION"   static int SDK_INT: the setting android.sdk_int (default 26)
//   PlayerClassName              static currentActivity: the activity (PlayerClass below)
//   "android.app.Activity"       getPackageManager()
//   "android.content.pm.PackageManager"  getLaunchIntentForPackage(String): an intent when the package is in
//                                the comma list of the setting android.installed_apps, else null
//   "com.kestrow.utilslibrary.Utils"  the maker's vibration plug-in: static createInstance(Activity) and
//                                Vibrate(int milliseconds, int amplitude), which logs the vibration; absent
//                                (ClassNotFoundException) when the setting android.plugin is 0
//   "android.widget.Toast"       static makeText(Context, String, int), show(): the engine's drawn toasts
// The plain vibration is logged. Every call is counted, and vibrations are kept, for tests.
// Depends on engine/core (settings, log).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/android/JavaRuntime.h"

namespace engine::android {

class DesktopJava final : public JavaRuntime {
public:
    static constexpr std::string_view PlayerClass = PlayerClassName;
    static constexpr std::string_view PluginClass = "com.kestrow.utilslibrary.Utils";
    static constexpr int DefaultSdkInt = 26;

    struct Vibration {
        std::int32_t milliseconds;
        std::int32_t amplitude;
    };

    Result<JavaObject> FindClass(std::string_view name) override;
    Result<JavaValue> GetStatic(const JavaObject& cls, std::string_view field) override;
    Result<JavaValue> CallStatic(const JavaObject& cls, std::string_view method,
                                 std::span<const JavaValue> args) override;
    Result<JavaValue> Call(const JavaObject& object, std::string_view method,
                           std::span<const JavaValue> args) override;
    void Release(std::uint64_t id) override;
    void Vibrate() override;

    // Classes found, fields read and methods called, in all.
    int Calls() const { return _calls; }
    // References not yet released (classes and objects).
    std::size_t LiveReferences() const { return _objects.size(); }
    const std::vector<Vibration>& PluginVibrations() const { return _vibrations; }
    int PlainVibrations() const { return _plainVibrations; }

private:
    struct Object {
        std::string className;
        std::string text;  // a toast's text, an intent's package
        bool isClass = false;
    };
    JavaObject New(std::string className, std::string text = {}, bool isClass = false);
    const Object* Find(const JavaObject& o) const;

    std::map<std::uint64_t, Object> _objects;
    std::uint64_t _nextId = 0;
    int _calls = 0;
    std::vector<Vibration> _vibrations;
    int _plainVibrations = 0;
};

}  // namespace engine::android
