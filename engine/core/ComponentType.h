// What the engine knows about a component type: the name scene files use, how to make one, and which
// per-frame hooks the type turned out not to override (learned the first time a base hook runs, so that
// components without an Update never sit in the update list).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class FieldVisitor;

struct ComponentType {
    std::string name;  // "Pelorin.Gate" once registered; the C++ name until then
    const std::type_info* cppType = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr;
    bool registered = false;
    // Set when the base class's empty hook ran for a component of this type.
    bool noUpdate = false;
    bool noLateUpdate = false;
    bool noFixedUpdate = false;
    // The type has a VisitFields of its own; one that has not declares no fields, whatever it inherits.
    bool declaresFields = false;
    // True for a component of this type or of a type derived from it.
    bool (*isInstance)(const Component&) = nullptr;
};

// Registry of component types by scene-file name and by C++ type.
class ComponentRegistry {
public:
    // Makes `name` the scene-file name of T. Registering the same type twice under the same name is harmless.
    template <class T>
    static ComponentType& Register(std::string_view name);
    [[nodiscard]] static const ComponentType* Find(std::string_view name);
    [[nodiscard]] static const ComponentType* Find(const std::type_info& type);
    // Every registered type, in name order.
    static std::vector<const ComponentType*> Registered();
    // Every registered name, sorted; for error hints.
    static std::string RegisteredNames();

    // Used by TypeOf<T>(); not for callers.
    static void Track(ComponentType& type);
    static void Name(ComponentType& type, std::string_view name);

private:
    static std::map<std::string, ComponentType*, std::less<>>& ByName();
    static std::map<std::type_index, ComponentType*>& ByType();
};

std::string DemangledName(const std::type_info& type);

// Visits only the fields that the component's run-time type declares itself: none of those it inherits,
// which its VisitFields lists through VisitInherited, and none at all when the type has no VisitFields of
// its own.
void VisitDeclaredFields(Component& component, FieldVisitor& visitor);

namespace detail {
// The class that declares the VisitFields a type has: the type itself when it overrides it.
template <class C>
C* VisitFieldsDeclarer(void (C::*)(FieldVisitor&));
}  // namespace detail

template <class T>
ComponentType& TypeOf() {
    static ComponentType* type = [] {
        auto* t = new ComponentType();  // lives for the whole process, like the type itself
        t->name = DemangledName(typeid(T));
        t->cppType = &typeid(T);
        t->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        using Declarer = std::remove_pointer_t<decltype(detail::VisitFieldsDeclarer(&T::VisitFields))>;
        t->declaresFields = std::is_same_v<Declarer, T>;
        t->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        ComponentRegistry::Track(*t);
        return t;
    }();
    return *type;
}

template <class T>
ComponentType& ComponentRegistry::Register(std::string_view name) {
    ComponentType& t = TypeOf<T>();
    Name(t, name);
    return t;
}

}  // namespace engine
