// A component that holds a list of strings set in the scene editor, read by index or searched by value.
// Depends on engine/core.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Pelorin {

class StringList : public engine::Component {
public:
    std::vector<std::string> strings;

    void VisitFields(engine::FieldVisitor& v) override { v("strings", strings); }

    int Count() const { return static_cast<int>(strings.size()); }
    // The string at `index`. An index outside the list throws std::out_of_range, naming the object: the
    // caller asked for a string the scene does not give (an uncaught one is logged by the engine).
    const std::string& operator[](int index) const;
    // True when an element equals `name` exactly (case-sensitive).
    bool Contains(std::string_view name) const;
};

}  // namespace Pelorin
