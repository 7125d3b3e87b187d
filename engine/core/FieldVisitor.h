// The one list of a type's editor-set fields. A component (or a plain record) lists its fields once in
// VisitFields(FieldVisitor&); the same list serves scene-file loading, cloning, JSON records and OnValidate.
// Supported field types: bool, int32, float, double, string, Vector2/3/4, Quaternion, Color, enums, Ref<T>
// of objects, transforms and components, and std::vector of any of these.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;
class Transform;
class Component;

// Names of an enum's values for scene files and JSON; specialise EnumNames<E> to give them. Enums without
// names are read and written as integers.
struct EnumEntry {
    std::int32_t value;
    std::string_view name;
};
template <class E>
struct EnumNames {
    static std::span<const EnumEntry> Entries() { return {}; }
};
// Name of an enum value from its EnumNames, or an empty view.
template <class E>
std::string_view EnumName(E value) {
    for (const EnumEntry& e : EnumNames<E>::Entries())
        if (e.value == static_cast<std::int32_t>(value)) return e.name;
    return {};
}

// Type-erased view of one Ref<T> field.
class RefSlot {
public:
    virtual Object* Target() const = 0;
    // Points the ref at exactly this object; false when it is not a T.
    virtual bool Assign(Object* target) = 0;
    // Points the ref at the T that `go` stands for: the object itself, its transform, or its first T
    // component.
    virtual bool AssignFrom(GameObject& go) = 0;
    virtual void Clear() = 0;
    // Human-readable name of T, for error messages.
    virtual std::string TypeName() const = 0;

protected:
    ~RefSlot() = default;
};

class FieldVisitor;

// Type-erased view of one std::vector<T> field.
class ListSlot {
public:
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t n) = 0;
    // Visits element i as an unnamed field of the list's element type.
    virtual void VisitElement(std::size_t i, FieldVisitor& visitor) = 0;

protected:
    ~ListSlot() = default;
};

// Name of a type for messages: the registered component name when there is one, else the C++ name.
std::string TypeDisplayName(const std::type_info& type);

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, std::int32_t& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, double& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, Vector2& value) = 0;
    virtual void Field(std::string_view name, Vector3& value) = 0;
    virtual void Field(std::string_view name, Vector4& value) = 0;
    virtual void Field(std::string_view name, Quaternion& value) = 0;
    virtual void Field(std::string_view name, Color& value) = 0;
    virtual void Enum(std::string_view name, std::int32_t& value, std::span<const EnumEntry> names) = 0;
    virtual void Reference(std::string_view name, RefSlot& ref) = 0;
    virtual void List(std::string_view name, ListSlot& list) = 0;
    // Around the fields a type inherits (see VisitInherited); visitors that do not care ignore them.
    virtual void BeginInherited() {}
    virtual void EndInherited() {}

    // Values a type refuses (a mass of 0, a NaN size): a visitor that reads outside data says so here, and
    // the read fails with `expected` as the message for that field. Only such visitors answer true to
    // Checks(), so a type can skip costly checks for the others (cloning, writing).
    virtual bool Checks() const { return false; }
    virtual void Invalid(std::string_view /*name*/, std::string_view /*expected*/) {}
    // For a checking visitor: whether the data gave the field a value, so that a type can refuse in a file
    // a value it takes as its default (a (0, 0) that means "off").
    virtual bool Given(std::string_view /*name*/) const { return true; }

    // The entry point that VisitFields uses: v("moveSpeed", moveSpeed).
    template <class T>
    void operator()(std::string_view name, T& value);
};

namespace detail {

template <class T>
class RefSlotImpl final : public RefSlot {
public:
    explicit RefSlotImpl(Ref<T>& ref) : _ref(ref) {}
    Object* Target() const override { return _ref.Get(); }
    bool Assign(Object* target) override {
        if (!target) {
            _ref = nullptr;
            return true;
        }
        T* t = dynamic_cast<T*>(target);
        if (!t) return false;
        _ref = t;
        return true;
    }
    bool AssignFrom(GameObject& go) override;  // defined in GameObject.h
    void Clear() override { _ref = nullptr; }
    std::string TypeName() const override { return TypeDisplayName(typeid(T)); }

private:
    Ref<T>& _ref;
};

template <class T>
class ListSlotImpl final : public ListSlot {
public:
    explicit ListSlotImpl(std::vector<T>& list) : _list(list) {}
    std::size_t Size() const override { return _list.size(); }
    void Resize(std::size_t n) override { _list.resize(n); }
    void VisitElement(std::size_t i, FieldVisitor& visitor) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = _list[i];  // vector<bool> has no addressable elements
            visitor(std::string_view{}, b);
            _list[i] = b;
        } else {
            visitor(std::string_view{}, _list[i]);
        }
    }

private:
    std::vector<T>& _list;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

}  // namespace detail

// A derived type lists its base's fields through this, before its own, instead of calling Base::VisitFields
// itself, so that the fields a type declares can be told from those it inherits (VisitDeclaredFields):
//     void VisitFields(FieldVisitor& v) override { VisitInherited<Graphic>(*this, v); v("sprite", sprite); }
template <class Base>
void VisitInherited(Base& self, FieldVisitor& v) {
    v.BeginInherited();
    self.Base::VisitFields(v);
    v.EndInherited();
}

template <class T>
void FieldVisitor::operator()(std::string_view name, T& value) {
    if constexpr (std::is_enum_v<T>) {
        auto raw = static_cast<std::int32_t>(value);
        Enum(name, raw, EnumNames<T>::Entries());
        value = static_cast<T>(raw);
    } else if constexpr (detail::IsRef<T>::value) {
        detail::RefSlotImpl slot(value);
        Reference(name, slot);
    } else if constexpr (detail::IsVector<T>::value) {
        detail::ListSlotImpl slot(value);
        List(name, slot);
    } else {
        Field(name, value);
    }
}

}  // namespace engine
