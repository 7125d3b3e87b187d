// Base of everything that lives in the world (objects and components): a generation-checked handle, so that
// a reference to a destroyed thing reads as absent instead of dangling. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Slot index plus generation; index 0 is never used, so a zero id is "no object".
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }

    // True while the object with this id exists.
    static bool IsAlive(ObjectId id) {
        return id.index != 0 && id.index < s_slots.size() && s_slots[id.index].generation == id.generation;
    }
    // The same for an id that was taken from a live object (never a made-up one): its slot exists for good,
    // so only the generation is compared. For loops over many ids.
    static bool IsStillAlive(ObjectId id) { return s_slots[id.index].generation == id.generation; }
    // The object with this id, or nullptr once it has been destroyed.
    static Object* Resolve(ObjectId id) { return IsAlive(id) ? s_slots[id.index].object : nullptr; }
    // Number of live objects, for leak checks in tests.
    static std::size_t LiveCount() { return s_live; }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot> s_slots;
    static std::vector<std::uint32_t> s_free;
    static std::size_t s_live;

    ObjectId _id;
};

}  // namespace engine
