/*
 * Forwards Java lookups and calls to the one installed runtime, turning away null objects and
 * disposed classes with a failed Result first. Copies of an object share one counted Reference,
 * whose destructor hands its id back to the runtime. The runtime is looked up at each use and not
 * stored in a handle, so Install also takes effect for objects that already exist.
 */
#include "engine/android/JavaObject.h"

#include <sstream>

#include "engine/android/DesktopJava.h"
#include "engine/android/JavaRuntime.h"

namespace engine::android {

namespace {

// Made on first access. Returning the owning pointer by reference lets Install replace what
// Current reads.
std::unique_ptr<JavaRuntime>& Slot() {
    // Never destroyed: a reference held by a static may be released during the process's exit.
    static auto* runtime = new std::unique_ptr<JavaRuntime>(std::make_unique<DesktopJava>());
    return *runtime;
}

// ClassName returns a reference, so the null object needs a string that outlives the call.
const std::string& NoName() {
    static const std::string empty;
    return empty;
}

}  // namespace

JavaObject::Reference::~Reference() {
    // Runs once per Reference, when the last shared copy goes, not once per JavaObject.
    JavaRuntime::Current().Release(id);
}

JavaRuntime& JavaRuntime::Current() {
    return *Slot();
}

void JavaRuntime::Install(std::unique_ptr<JavaRuntime> runtime) {
    // The assignment destroys the previous runtime, so a reference taken from Current earlier must
    // not be used afterwards.
    Slot() = std::move(runtime);
}

JavaObject JavaRuntime::MakeReference(std::uint64_t id, std::string className) {
    auto ref = std::make_shared<JavaObject::Reference>();
    ref->id = id;
    ref->className = std::move(className);
    return JavaObject(std::move(ref));
}

const std::string& JavaObject::ClassName() const {
    return _handle ? _handle->className : NoName();
}

std::uint64_t JavaObject::Handle() const {
    return _handle ? _handle->id : 0;
}

Result<JavaValue> JavaObject::Call(std::string_view method, std::vector<JavaValue> args) const {
    if (IsNull())
        return Status::Failure("java.lang.NullPointerException: " + std::string(method) + " called on null");
    return JavaRuntime::Current().Call(*this, method, args);
}

Result<JavaClass> JavaClass::Find(std::string_view name) {
    Result<JavaObject> cls = JavaRuntime::Current().FindClass(name);
    if (!cls) return cls.GetStatus();
    return JavaClass(std::move(cls.Value()));
}

Result<JavaValue> JavaClass::GetStatic(std::string_view field) const {
    if (_class.IsNull()) return Status::Failure("java.lang.NullPointerException: class disposed");
    return JavaRuntime::Current().GetStatic(_class, field);
}

Result<JavaValue> JavaClass::CallStatic(std::string_view method, std::vector<JavaValue> args) const {
    if (_class.IsNull()) return Status::Failure("java.lang.NullPointerException: class disposed");
    return JavaRuntime::Current().CallStatic(_class, method, args);
}

std::string Describe(const JavaValue& value) {
    // One overload per alternative of JavaValue. The suffixes keep types apart: 40 as an int gives
    // 40, as a long 40L.
    struct Writer {
        std::ostringstream out;
        void operator()(std::monostate) { out << "null"; }
        void operator()(bool b) { out << (b ? "true" : "false"); }
        void operator()(std::int32_t i) { out << i; }
        void operator()(std::int64_t i) { out << i << 'L'; }
        void operator()(float f) { out << f << 'f'; }
        void operator()(double d) { out << d; }
        void operator()(const std::string& s) { out << '"' << s << '"'; }
        void operator()(const JavaObject& o) { out << (o ? o.ClassName() : "null"); }
    } writer;
    std::visit(writer, value);
    return writer.out.str();
}

}  // namespace engine::android
