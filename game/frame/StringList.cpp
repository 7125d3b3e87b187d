/*
 * Bounds-checked indexing and exact search over the strings.
 */
#include "game/frame/StringList.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"

namespace Pelorin {

const std::string& StringList::operator[](int index) const {
    // Tested while still signed: -1 cast to size_t would become a huge index. With three strings,
    // 0 to 2 pass and 3 throws.
    if (index < 0 || index >= Count())
        throw std::out_of_range("StringList on '" + gameObject().Path() + "': index " +
                                std::to_string(index) + " is outside its " + std::to_string(Count()) +
                                " strings");
    return strings[static_cast<std::size_t>(index)];
}

bool StringList::Contains(std::string_view name) const {
    return std::find(strings.begin(), strings.end(), name) != strings.end();
}

}  // namespace Pelorin
