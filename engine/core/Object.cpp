#include "engine/core/Object.h"

namespace engine {

std::vector<Object::Slot> Object::s_slots(1);  // slot 0 stays empty
std::vector<std::uint32_t> Object::s_free;
std::size_t Object::s_live = 0;

Object::Object() {
    std::uint32_t index;
    if (!s_free.empty()) {
        index = s_free.back();
        s_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s_slots.size());
        s_slots.emplace_back();
    }
    s_slots[index].object = this;
    _id = {index, s_slots[index].generation};
    ++s_live;
}

Object::~Object() {
    Slot& slot = s_slots[_id.index];
    slot.object = nullptr;
    // Skip generation 0 on wrap-around so that a default id can never match.
    if (++slot.generation == 0) slot.generation = 1;
    s_free.push_back(_id.index);
    --s_live;
}

}  // namespace engine
