#include "game/frame/StringList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Pelorin {

const std::string& StringList::operator[](int index) const {
    if (index < 0 || index >= Count()) {
        static const std::string none;
        engine::Log::Error("[frame] StringList on '", gameObject().Path(), "': index ", index,
                           " is outside its ", Count(),
                           " strings; check the list set in the scene or the index asked for");
        return none;
    }
    return strings[static_cast<std::size_t>(index)];
}

bool StringList::Contains(std::string_view name) const {
    return std::find(strings.begin(), strings.end(), name) != strings.end();
}

}  // namespace Pelorin
