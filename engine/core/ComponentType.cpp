/*
 * Keeps two indexes over the same ComponentType records: by scene-file name and by C++ type. Track
 * fills the second and Name the first, and both Find overloads return null for what is not there.
 * The records are held by plain pointer, so they must outlive their entries. On top of the lookups
 * stand readable type names for messages and a visit limited to the fields a component's own class
 * lists.
 */
#include "engine/core/ComponentType.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

std::map<std::string, ComponentType*, std::less<>>& ComponentRegistry::ByName() {
    // Built on first use, so registering during static initialization works in any order.
    // std::less<> allows lookup by string_view without making a string.
    static std::map<std::string, ComponentType*, std::less<>> map;
    return map;
}

std::map<std::type_index, ComponentType*>& ComponentRegistry::ByType() {
    static std::map<std::type_index, ComponentType*> map;
    return map;
}

void ComponentRegistry::Track(ComponentType& type) {
    ByType()[std::type_index(*type.cppType)] = &type;
}

void ComponentRegistry::Name(ComponentType& type, std::string_view name) {
    auto& byName = ByName();
    auto it = byName.find(name);
    assert((it == byName.end() || it->second == &type) && "two component types registered under one name");
    // A type keeps one name: going from "A" to "B" erases "A" first. `it` stays valid, as std::map
    // only invalidates iterators to the erased element.
    if (type.registered && type.name != name) byName.erase(type.name);
    type.name = std::string(name);
    type.registered = true;
    if (it == byName.end()) byName.emplace(type.name, &type);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto it = ByName().find(name);
    return it == ByName().end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) {
    auto it = ByType().find(std::type_index(type));
    return it == ByType().end() ? nullptr : it->second;
}

// Sorted by name, as the map is.
std::vector<const ComponentType*> ComponentRegistry::Registered() {
    std::vector<const ComponentType*> out;
    for (const auto& entry : ByName())
        out.push_back(entry.second);
    return out;
}

std::string ComponentRegistry::RegisteredNames() {
    std::string out;
    for (const auto& [name, type] : ByName()) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const std::string raw = (status == 0 && d) ? d : type.name();
    // The demangler allocates with malloc, so the text is copied into `raw` first and then freed;
    // freeing null after a failure does nothing.
    std::free(d);
    // Scene files and messages use "a.b" for namespaces, as in "Pelorin.Gate".
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // "a::b" becomes "a.b": the second colon is skipped, while a single colon is kept.
        if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(raw[i]);
        }
    }
    return out;
}

namespace {

// Passes on the fields outside every VisitInherited bracket.
class DeclaredOnly final : public FieldVisitor {
public:
    explicit DeclaredOnly(FieldVisitor& inner) : _inner(inner) {}
    void Field(std::string_view n, bool& v) override { Pass(n, v); }
    void Field(std::string_view n, std::int32_t& v) override { Pass(n, v); }
    void Field(std::string_view n, float& v) override { Pass(n, v); }
    void Field(std::string_view n, double& v) override { Pass(n, v); }
    void Field(std::string_view n, std::string& v) override { Pass(n, v); }
    void Field(std::string_view n, Vector2& v) override { Pass(n, v); }
    void Field(std::string_view n, Vector3& v) override { Pass(n, v); }
    void Field(std::string_view n, Vector4& v) override { Pass(n, v); }
    void Field(std::string_view n, Quaternion& v) override { Pass(n, v); }
    void Field(std::string_view n, Color& v) override { Pass(n, v); }
    void Enum(std::string_view n, std::int32_t& v, std::span<const EnumEntry> names) override {
        if (_depth == 0) _inner.Enum(n, v, names);
    }
    void Reference(std::string_view n, RefSlot& ref) override {
        if (_depth == 0) _inner.Reference(n, ref);
    }
    // The elements are visited by the inner visitor itself.
    void List(std::string_view n, ListSlot& list) override {
        if (_depth == 0) _inner.List(n, list);
    }
    // A count, not a flag, because brackets nest when a base has a base of its own: depth goes 0,
    // 1, 2, 1, 0, and fields pass again only at 0.
    void BeginInherited() override { ++_depth; }
    void EndInherited() override { --_depth; }

private:
    template <class T>
    void Pass(std::string_view name, T& value) {
        if (_depth == 0) _inner.Field(name, value);
    }
    FieldVisitor& _inner;
    int _depth = 0;
};

}  // namespace

void VisitDeclaredFields(Component& component, FieldVisitor& visitor) {
    // typeid on the reference gives the object's most derived type. A type the registry doesn't
    // know is still visited.
    const ComponentType* type = ComponentRegistry::Find(typeid(component));
    if (type && !type->declaresFields) return;
    DeclaredOnly declared(visitor);
    component.VisitFields(declared);
}

std::string TypeDisplayName(const std::type_info& type) {
    // A tracked type answers with its stored name; any other gets its demangled C++ name.
    if (const ComponentType* t = ComponentRegistry::Find(type)) return t->name;
    return DemangledName(type);
}

}  // namespace engine
