// What answers the bridge's calls: the phone's Java runtime on a device, and on the desktop the stand-in
// (DesktopJava.h), which has the few classes the engine and the game use. One runtime serves the process; the
// stand-in is there from the start. Depends on JavaObject.h.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/android/JavaObject.h"

namespace engine::android {

// The engine's Android player class, whose static field "currentActivity" is the app's activity.
inline constexpr std::string_view PlayerClassName = "org.jobrunner.engine.EnginePlayer";

struct JavaObject::Reference {
    std::uint64_t id = 0;
    std::string className;
    ~Reference();
};

class JavaRuntime {
public:
    virtual ~JavaRuntime() = default;

    // A handle on the class, or ClassNotFoundException.
    virtual Result<JavaObject> FindClass(std::string_view name) = 0;
    virtual Result<JavaValue> GetStatic(const JavaObject& cls, std::string_view field) = 0;
    virtual Result<JavaValue> CallStatic(const JavaObject& cls, std::string_view method,
                                         std::span<const JavaValue> args) = 0;
    virtual Result<JavaValue> Call(const JavaObject& object, std::string_view method,
                                   std::span<const JavaValue> args) = 0;
    // The last handle on a reference went; an id the runtime does not know is ignored.
    virtual void Release(std::uint64_t id) = 0;
    // The device's plain vibration, at the platform's default length.
    virtual void Vibrate() = 0;

    static JavaRuntime& Current();
    // Replaces the runtime (tests put a fresh stand-in in place); references of the old one become unknown.
    static void Install(std::unique_ptr<JavaRuntime> runtime);

protected:
    // A new reference to an object of `className`, released through this runtime.
    static JavaObject MakeReference(std::uint64_t id, std::string className);
};

}  // namespace engine::android
