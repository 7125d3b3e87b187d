#include "engine/core/ComponentType.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>

#include "engine/core/FieldVisitor.h"

namespace engine {

std::map<std::string, ComponentType*, std::less<>>& ComponentRegistry::ByName() {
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
    std::free(d);
    // Scene files and messages use "a.b" for namespaces, as in "Pelorin.Gate".
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(raw[i]);
        }
    }
    return out;
}

std::string TypeDisplayName(const std::type_info& type) {
    if (const ComponentType* t = ComponentRegistry::Find(type)) return t->name;
    return DemangledName(type);
}

}  // namespace engine
