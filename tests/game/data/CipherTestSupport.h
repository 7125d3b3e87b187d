// Hex helpers for the cipher tests.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cipher_test {

// Reads two digits per byte, high digit first: "0aff" gives 0x0a, 0xff. An odd length throws; an
// empty string gives no bytes.
inline std::vector<std::uint8_t> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) throw std::invalid_argument("odd hex length");
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// Writes lower-case digits and keeps leading zeros, so 0x0a becomes "0a" and the text is twice as
// long as the data.
inline std::string ToHex(const std::uint8_t* data, std::size_t size) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        hex += Digits[data[i] >> 4];
        hex += Digits[data[i] & 0x0f];
    }
    return hex;
}

// Accepts any byte container with data() and size().
template <class Bytes>
std::string ToHex(const Bytes& bytes) {
    return ToHex(bytes.data(), bytes.size());
}

}  // namespace cipher_test
