// Single-precision numbers as the platform writes them by default: the general form with up to seven
// significant digits and no trailing zeros ("3.5", "12.34567", "59.82456"), an exponent only for very large
// or small values ("1.234568E+07"), always with a '.' whatever the locale.
#pragma once

#include <string>

namespace Pelorin {

std::string FloatText(float value);

}  // namespace Pelorin
