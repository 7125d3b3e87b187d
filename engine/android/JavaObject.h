// The Android bridge: Java classes opened by name, their static fields and methods, object handles and calls
// with arguments, as the game's code sees them on a phone. Every call answers with a Result: a Java exception
// (a missing class, a missing method, an error inside the call) comes back as its failure, never thrown.
// Handles are shared: the Java reference is released when the last copy goes, or at Dispose().
// The runtime behind them is JavaRuntime (JavaRuntime.h): the desktop stand-in here. Depends on engine/core.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Status.h"

namespace engine::android {

class JavaObject;
// A Java value: null (monostate), boolean, int, long, float, double, String or an object.
using JavaValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, JavaObject>;

class JavaObject {
public:
    // The null reference.
    JavaObject() = default;

    bool IsNull() const { return !_handle; }
    explicit operator bool() const { return !IsNull(); }
    // The object's Java class name ("android.content.Intent"); empty for null.
    const std::string& ClassName() const;
    std::uint64_t Handle() const;

    // Calls an instance method; a call on null fails as Java's would.
    Result<JavaValue> Call(std::string_view method, std::vector<JavaValue> args = {}) const;
    // Lets go of this copy's reference now.
    void Dispose() { _handle.reset(); }

    // ---- used by runtimes ----
    struct Reference;
    explicit JavaObject(std::shared_ptr<const Reference> handle) : _handle(std::move(handle)) {}

private:
    std::shared_ptr<const Reference> _handle;
};

// A Java class opened by name ("android.os.Build$VERSION"): its static fields and methods.
class JavaClass {
public:
    // Fails (ClassNotFoundException) when the runtime has no such class.
    static Result<JavaClass> Find(std::string_view name);

    const std::string& Name() const { return _class.ClassName(); }
    Result<JavaValue> GetStatic(std::string_view field) const;
    Result<JavaValue> CallStatic(std::string_view method, std::vector<JavaValue> args = {}) const;
    void Dispose() { _class.Dispose(); }

private:
    explicit JavaClass(JavaObject cls) : _class(std::move(cls)) {}
    JavaObject _class;
};

// Reads a value of one type out of a call's answer: a failure when the call failed or the type differs. A
// null answer reads as a null object.
template <class T>
Result<T> As(Result<JavaValue> value, std::string_view what) {
    if (!value) return value.GetStatus();
    if (const T* v = std::get_if<T>(&value.Value())) return *v;
    if constexpr (std::is_same_v<T, JavaObject>)
        if (std::holds_alternative<std::monostate>(value.Value())) return JavaObject();
    return Status::Failure(std::string(what) + ": the answer is of another type");
}

// A readable form of a value, for logs and messages ("40", "\"com.example\"", "null", an object's class).
std::string Describe(const JavaValue& value);

}  // namespace engine::android
