/*
 * Converts between bytes and text in groups: three bytes become four characters of six bits each,
 * and back. Both directions rest on one alphabet string, from which the decoding table is built at
 * compile time, so they cannot disagree. Decode refuses non-zero spare bits as well as misplaced
 * padding, which leaves each byte string a single accepted spelling.
 */
#include "game/data/Base64.h"

#include <array>

namespace Pelorin::Base64 {

namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t Invalid = -1;

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(Invalid);
    for (std::size_t i = 0; i < Alphabet.size(); ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr std::array<std::int8_t, 256> DecodeTable = MakeDecodeTable();

// The cast matters where char is signed: a byte above 127 would otherwise be a negative index.
// Characters outside the alphabet, "=" among them, give -1.
int Value(char c) {
    return DecodeTable[static_cast<unsigned char>(c)];
}

}  // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += Alphabet[group >> 18];
        text += Alphabet[(group >> 12) & 0x3f];
        text += Alphabet[(group >> 6) & 0x3f];
        text += Alphabet[group & 0x3f];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte fills two characters, the second with four zero bits at its end: 0x4D splits into
    // 19 and 16, giving "TQ==".
    if (rest == 1) {
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        text += Alphabet[group >> 18];
        text += Alphabet[(group >> 12) & 0x3f];
        text += "==";
    } else if (rest == 2) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        text += Alphabet[group >> 18];
        text += Alphabet[(group >> 12) & 0x3f];
        text += Alphabet[(group >> 6) & 0x3f];
        text += '=';
    }
    return text;
}

bool Decode(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    const auto fail = [&out] {
        out.clear();
        return false;
    };
    // Empty text passes this test, skips the loop and decodes successfully to no bytes.
    if (text.size() % 4 != 0) return fail();
    out.reserve(MaxDecodedSize(text.size()));
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const int a = Value(text[i]);
        const int b = Value(text[i + 1]);
        const int c = Value(text[i + 2]);
        const int d = Value(text[i + 3]);
        if (a < 0 || b < 0) return fail();
        if (c >= 0 && d >= 0) {
            const auto group = static_cast<std::uint32_t>((a << 18) | (b << 12) | (c << 6) | d);
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            continue;
        }
        // Only the final group may be padded: "xx==" (one byte) or "xxx=" (two bytes), unused bits zero.
        const bool last = i + 4 == text.size();
        if (!last || text[i + 3] != '=') return fail();
        // "TQ==" gives (19 << 2) | (16 >> 4) = 0x4D. "TR==" would give the same byte but has b =
        // 17, whose low four bits are not zero, so it is refused.
        if (c < 0) {
            if (text[i + 2] != '=' || (b & 0x0f) != 0) return fail();
            out.push_back(static_cast<std::uint8_t>((a << 2) | (b >> 4)));
        } else {
            if ((c & 0x03) != 0) return fail();
            out.push_back(static_cast<std::uint8_t>((a << 2) | (b >> 4)));
            out.push_back(static_cast<std::uint8_t>(((b & 0x0f) << 4) | (c >> 2)));
        }
    }
    return true;
}

}  // namespace Pelorin::Base64
