// Standard Base64 (RFC 4648: "+" and "/", "=" padding, no line breaks) for the save file's text form.
// The decoder is strict, so that every byte string has exactly one accepted text. No dependencies.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Pelorin::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes);

// Decodes `text` into `out` (replacing its content) and returns true, or returns false with `out` empty
// when the text is not canonical Base64: a length that is not a multiple of 4, a character outside the
// alphabet (whitespace and line breaks included), "=" anywhere but in the last two places, or padding bits
// that are not zero.
bool Decode(std::string_view text, std::vector<std::uint8_t>& out);

// Number of bytes a well-formed text of this many characters decodes to (ignoring its padding).
constexpr std::size_t MaxDecodedSize(std::size_t textSize) {
    return textSize / 4 * 3;
}

}  // namespace Pelorin::Base64
