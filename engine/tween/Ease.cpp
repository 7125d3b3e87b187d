/*
 * Turns an ease into its printable name by using the enumerator's value as a table index.
 */
#include "engine/tween/Ease.h"

#include <cstddef>

namespace engine {

const char* EaseName(Ease ease) {
    // Must keep the order of the Ease enumerators: OutQuad has value 5 and reads entry 5.
    static constexpr const char* Names[] = {
        "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
        "InBounce",  "OutBounce",  "InOutBounce",
    };
    const auto i = static_cast<std::size_t>(ease);
    // A value past the table gives "?".
    return i < sizeof(Names) / sizeof(Names[0]) ? Names[i] : "?";
}

}  // namespace engine
