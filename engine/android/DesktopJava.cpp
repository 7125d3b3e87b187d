/*
 * Answers Java-style lookups and calls from a table of live references, each entry holding a class
 * name, an optional text and whether it stands for a class or an object. A caller finds a class,
 * reads a static field or calls a static method on it to get an object, then calls methods on that
 * object. Every step looks its reference up again, so a released one is refused. Failures come
 * back as a Status worded like the matching Java exception, and settings are read at the moment of
 * each call.
 */
#include "engine/android/DesktopJava.h"

#include <algorithm>

#include "engine/android/Toast.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace engine::android {

namespace {

// The dollar sign is how Java's binary names mark a nested class, here VERSION inside Build.
constexpr std::string_view VersionClass = "android.os.Build$VERSION";
constexpr std::string_view ActivityClass = "android.app.Activity";
constexpr std::string_view PackageManagerClass = "android.content.pm.PackageManager";
constexpr std::string_view IntentClass = "android.content.Intent";
constexpr std::string_view ToastClass = "android.widget.Toast";

bool PluginPresent() {
    return Settings::GetInt("android.plugin", 1, 0, 1) != 0;
}

// Walks the comma list, trimming spaces only. For "a.b, c.d" the first entry ends at 3 and the
// second starts at 4, losing its leading space. The last entry sets end to the list's size, so
// start passes it and the loop stops. Empty entries are skipped, so an empty package name matches
// nothing.
bool Installed(std::string_view package) {
    const std::string list = Settings::Get("android.installed_apps", "");
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string_view entry(list.data() + start, end - start);
        while (!entry.empty() && entry.front() == ' ')
            entry.remove_prefix(1);
        while (!entry.empty() && entry.back() == ' ')
            entry.remove_suffix(1);
        if (!entry.empty() && entry == package) return true;
        start = end + 1;
    }
    return false;
}

// Describes the arguments as well as the name, since a call can fail on their types alone.
std::string Signature(std::string_view method, std::span<const JavaValue> args) {
    std::string s(method);
    s += '(';
    for (std::size_t i = 0; i < args.size(); ++i)
        s += (i ? ", " : "") + Describe(args[i]);
    return s + ')';
}

Status NoSuchMethod(std::string_view cls, std::string_view method, std::span<const JavaValue> args) {
    return Status::Failure("java.lang.NoSuchMethodError: " + std::string(cls) + "." +
                           Signature(method, args));
}

// Null means either too few arguments or another type at that place; there is no conversion
// between types. The pointer leads into the caller's arguments and lasts only as long as they do.
template <class T>
const T* Arg(std::span<const JavaValue> args, std::size_t i) {
    return i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
}

}  // namespace

JavaObject DesktopJava::New(std::string className, std::string text, bool isClass) {
    // Ids start at 1 and are not reused, so a handle kept after its release cannot reach a newer
    // object.
    const std::uint64_t id = ++_nextId;
    // The name is copied here because the next line moves it away.
    _objects[id] = {className, std::move(text), isClass};
    return MakeReference(id, std::move(className));
}

const DesktopJava::Object* DesktopJava::Find(const JavaObject& o) const {
    auto it = _objects.find(o.Handle());
    return it == _objects.end() ? nullptr : &it->second;
}

// Erasing an id that is not in the table does nothing.
void DesktopJava::Release(std::uint64_t id) {
    _objects.erase(id);
}

Result<JavaObject> DesktopJava::FindClass(std::string_view name) {
    // Counted before any check, so failed requests count too, as in the three methods below.
    ++_calls;
    // The plug-in's setting matters only here: a class reference already found keeps working if
    // the setting is later turned off.
    const bool known = name == VersionClass || name == PlayerClass || name == ActivityClass ||
                       name == PackageManagerClass || name == IntentClass || name == ToastClass ||
                       (name == PluginClass && PluginPresent());
    if (!known) return Status::Failure("java.lang.ClassNotFoundException: " + std::string(name));
    return New(std::string(name), {}, true);
}

Result<JavaValue> DesktopJava::GetStatic(const JavaObject& cls, std::string_view field) {
    ++_calls;
    const Object* c = Find(cls);
    if (!c || !c->isClass)
        return Status::Failure("java.lang.IllegalStateException: not a live class reference");
    if (c->className == VersionClass && field == "SDK_INT")
        return JavaValue(
            static_cast<std::int32_t>(Settings::GetInt("android.sdk_int", DefaultSdkInt, 1, 1000)));
    // Each read makes a new reference with its own id, which stays in the table until released.
    if (c->className == PlayerClass && field == "currentActivity")
        return JavaValue(New(std::string(ActivityClass)));
    if (c->className == ToastClass && (field == "LENGTH_SHORT" || field == "LENGTH_LONG"))
        return JavaValue(std::int32_t{field == "LENGTH_LONG" ? 1 : 0});
    return Status::Failure("java.lang.NoSuchFieldError: " + c->className + "." + std::string(field));
}

Result<JavaValue> DesktopJava::CallStatic(const JavaObject& cls, std::string_view method,
                                          std::span<const JavaValue> args) {
    ++_calls;
    const Object* c = Find(cls);
    if (!c || !c->isClass)
        return Status::Failure("java.lang.IllegalStateException: not a live class reference");
    if (c->className == PluginClass && method == "createInstance" && args.size() == 1) {
        // A null activity gets its own error, while an argument of another class falls through to
        // the no-such-method failure, as a mismatched overload would.
        const JavaObject* activity = Arg<JavaObject>(args, 0);
        if (activity && activity->ClassName() == ActivityClass)
            return JavaValue(New(std::string(PluginClass)));
        if (activity && activity->IsNull())
            return Status::Failure("java.lang.NullPointerException: createInstance needs the activity");
    }
    // The text is kept in the new object for show to use later; the context and the duration are
    // checked for type only.
    if (c->className == ToastClass && method == "makeText" && args.size() == 3 && Arg<JavaObject>(args, 0) &&
        Arg<std::string>(args, 1) && Arg<std::int32_t>(args, 2))
        return JavaValue(New(std::string(ToastClass), *Arg<std::string>(args, 1)));
    return NoSuchMethod(c->className, method, args);
}

Result<JavaValue> DesktopJava::Call(const JavaObject& object, std::string_view method,
                                    std::span<const JavaValue> args) {
    ++_calls;
    const Object* o = Find(object);
    // The reverse of the check in CallStatic: a class reference is refused here.
    if (!o || o->isClass)
        return Status::Failure("java.lang.IllegalStateException: not a live object reference");
    if (o->className == PluginClass && method == "Vibrate" && args.size() == 2 &&
        Arg<std::int32_t>(args, 0) && Arg<std::int32_t>(args, 1)) {
        const Vibration v{*Arg<std::int32_t>(args, 0), *Arg<std::int32_t>(args, 1)};
        _vibrations.push_back(v);
        Log::Info("[android] vibration plug-in: ", v.milliseconds, " ms at amplitude ", v.amplitude);
        return JavaValue();
    }
    if (o->className == ActivityClass && method == "getPackageManager" && args.empty())
        return JavaValue(New(std::string(PackageManagerClass)));
    if (o->className == PackageManagerClass && method == "getLaunchIntentForPackage" && args.size() == 1 &&
        Arg<std::string>(args, 0)) {
        const std::string& package = *Arg<std::string>(args, 0);
        // A package that is not installed is a successful call returning a null object, so callers
        // must test the object as well as the result.
        if (!Installed(package)) return JavaValue(JavaObject());
        return JavaValue(New(std::string(IntentClass), package));
    }
    // The object stays in the table, so the same toast can be shown again.
    if (o->className == ToastClass && method == "show" && args.empty()) {
        ShowToast(o->text);
        return JavaValue();
    }
    return NoSuchMethod(o->className, method, args);
}

// Has its own counter and leaves the call count alone, since no Java class or method is looked up.
void DesktopJava::Vibrate() {
    ++_plainVibrations;
    Log::Info("[android] vibration: the device's default");
}

}  // namespace engine::android
