#include "game/data/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::literals;
using Pelorin::Base64::Decode;
using Pelorin::Base64::Encode;

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64, EncodesAndDecodesTheStandardExamples) {
    struct Case {
        std::string_view plain;
        std::string_view text;
    };
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"},
                          {"\xfb\xff\xbf", "+/+/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(Encode(Bytes(c.plain)), c.text);
        std::vector<std::uint8_t> decoded{1, 2, 3};
        ASSERT_TRUE(Decode(c.text, decoded));
        EXPECT_EQ(decoded, Bytes(c.plain));
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryTailLength) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<std::uint8_t>(255 - i));
    for (std::size_t size : {253u, 254u, 255u, 256u}) {
        const std::vector<std::uint8_t> input(bytes.begin(), bytes.begin() + size);
        std::vector<std::uint8_t> decoded;
        ASSERT_TRUE(Decode(Encode(input), decoded));
        EXPECT_EQ(decoded, input);
    }
}

TEST(Base64, RejectsAnythingButCanonicalText) {
    const std::string_view cases[] = {
        "Zm9"sv,        // length not a multiple of 4
        "Zm9v\n",       // line break
        " Zm9v",        // leading space
        "Zm 9",         // space inside
        "Zm9*",         // character outside the alphabet
        "Zm-_",         // URL-safe alphabet
        "Z===",         // too much padding
        "====",         // padding only
        "Zg==Zm9v",     // padding before the end
        "Zm=v",         // "=" inside a group
        "Zh==",         // non-zero bits under the padding (one byte)
        "Zm9=",         // non-zero bits under the padding (two bytes)
        "Zm9v\0Zg="sv,  // NUL byte
    };
    for (const auto text : cases) {
        SCOPED_TRACE(std::string(text));
        std::vector<std::uint8_t> decoded{7};
        EXPECT_FALSE(Decode(text, decoded));
        EXPECT_TRUE(decoded.empty());
    }
}

}  // namespace
