// Copies editor-set fields from one object to another of the same type: record the source's fields in visit
// order, then play them into the target. References can be remapped on the way (cloning a tree points
// references into the tree at the clones).
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine {

class FieldTape {
public:
    struct ListStart {
        std::size_t size;
    };
    using Value = std::variant<bool, std::int32_t, float, double, std::string, Vector2, Vector3, Vector4,
                               Quaternion, Color, ObjectId, ListStart>;

    // Records every field of `source` (the visitor walks it with VisitFields).
    template <class T>
    static FieldTape Record(T& source);
    // Plays the tape into `target`, which must be of the type the tape was recorded from. `remap` may swap a
    // referenced object for another (return the object itself to keep it).
    template <class T>
    void Play(T& target, const std::function<Object*(Object*)>& remap = {}) const;

    const std::vector<Value>& Values() const { return _values; }

private:
    class Recorder;
    class Player;
    std::vector<Value> _values;
};

class FieldTape::Recorder final : public FieldVisitor {
public:
    explicit Recorder(FieldTape& tape) : _tape(tape) {}
    void Field(std::string_view, bool& v) override { _tape._values.emplace_back(v); }
    void Field(std::string_view, std::int32_t& v) override { _tape._values.emplace_back(v); }
    void Field(std::string_view, float& v) override { _tape._values.emplace_back(v); }
    void Field(std::string_view, double& v) override { _tape._values.emplace_back(v); }
    void Field(std::string_view, std::string& v) override { _tape._values.emplace_back(v); }
    void Field(std::string_view, Vector2& v) override { _tape._values.emplace_back(v); }
    void Field(std::string_view, Vector3& v) override { _tape._values.emplace_back(v); }
    void Field(std::string_view, Vector4& v) override { _tape._values.emplace_back(v); }
    void Field(std::string_view, Quaternion& v) override { _tape._values.emplace_back(v); }
    void Field(std::string_view, Color& v) override { _tape._values.emplace_back(v); }
    void Enum(std::string_view, std::int32_t& v, std::span<const EnumEntry>) override {
        _tape._values.emplace_back(v);
    }
    void Reference(std::string_view, RefSlot& ref) override {
        Object* t = ref.Target();
        _tape._values.emplace_back(t ? t->Id() : ObjectId{});
    }
    void List(std::string_view, ListSlot& list) override {
        _tape._values.emplace_back(ListStart{list.Size()});
        for (std::size_t i = 0; i < list.Size(); ++i)
            list.VisitElement(i, *this);
    }

private:
    FieldTape& _tape;
};

class FieldTape::Player final : public FieldVisitor {
public:
    Player(const FieldTape& tape, const std::function<Object*(Object*)>& remap)
        : _tape(tape), _remap(remap) {}
    void Field(std::string_view, bool& v) override { Take(v); }
    void Field(std::string_view, std::int32_t& v) override { Take(v); }
    void Field(std::string_view, float& v) override { Take(v); }
    void Field(std::string_view, double& v) override { Take(v); }
    void Field(std::string_view, std::string& v) override { Take(v); }
    void Field(std::string_view, Vector2& v) override { Take(v); }
    void Field(std::string_view, Vector3& v) override { Take(v); }
    void Field(std::string_view, Vector4& v) override { Take(v); }
    void Field(std::string_view, Quaternion& v) override { Take(v); }
    void Field(std::string_view, Color& v) override { Take(v); }
    void Enum(std::string_view, std::int32_t& v, std::span<const EnumEntry>) override { Take(v); }
    void Reference(std::string_view, RefSlot& ref) override {
        ObjectId id{};
        Take(id);
        Object* target = Object::Resolve(id);
        if (target && _remap) target = _remap(target);
        if (!ref.Assign(target)) ref.Clear();
    }
    void List(std::string_view, ListSlot& list) override {
        ListStart start{0};
        Take(start);
        list.Resize(start.size);
        for (std::size_t i = 0; i < start.size; ++i)
            list.VisitElement(i, *this);
    }

private:
    template <class V>
    void Take(V& out) {
        if (_next < _tape._values.size())
            if (const V* v = std::get_if<V>(&_tape._values[_next])) out = *v;
        ++_next;
    }
    const FieldTape& _tape;
    const std::function<Object*(Object*)>& _remap;
    std::size_t _next = 0;
};

// Defined after the nested classes, which must be complete here.
template <class T>
FieldTape FieldTape::Record(T& source) {
    FieldTape tape;
    Recorder rec(tape);
    source.VisitFields(rec);
    return tape;
}

template <class T>
void FieldTape::Play(T& target, const std::function<Object*(Object*)>& remap) const {
    Player player(*this, remap);
    target.VisitFields(player);
}

}  // namespace engine
