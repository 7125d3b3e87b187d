/*
 * Checks the reader for JSON objects that hold only plain values. Strings, numbers and booleans
 * become members in file order, null and nested values are listed as skipped without failing the
 * read, and text that is not a JSON object fails with the source name in front.
 */
#include "engine/io/FlatJson.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(FlatJson, MembersComeInFileOrderWithTheirKinds) {
    auto read = ParseFlatJsonObject(
        R"({"name": "x", "whole": 12, "big": 18446744073709551615, "fraction": 60.5, "exp": 1e2, "on": true})",
        "remote-config.json");
    ASSERT_TRUE(read) << read.Error();
    const auto& m = read.Value().members;
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0].key, "name");
    // std::get throws when the variant holds another type, so these lines check the kind as well
    // as the value. 18446744073709551615 is above the largest int64, 9223372036854775807, and so
    // becomes a double; 1e2 is a double because of its exponent, though it is whole.
    EXPECT_EQ(std::get<std::string>(m[0].value), "x");
    EXPECT_EQ(std::get<std::int64_t>(m[1].value), 12);
    EXPECT_DOUBLE_EQ(std::get<double>(m[2].value), 18446744073709551615.0)
        << "beyond 64 bits: a plain number";
    EXPECT_DOUBLE_EQ(std::get<double>(m[3].value), 60.5);
    EXPECT_DOUBLE_EQ(std::get<double>(m[4].value), 100.0);
    EXPECT_TRUE(std::get<bool>(m[5].value));
    EXPECT_TRUE(read.Value().skipped.empty());
}

TEST(FlatJson, ValuesThatAreNotPlainAreSkippedByNameAndBadTextFailsWithTheSource) {
    auto read = ParseFlatJsonObject(R"({"a": null, "b": [1], "c": {"d": 1}, "e": 2})", "remote-config.json");
    ASSERT_TRUE(read) << read.Error();
    ASSERT_EQ(read.Value().members.size(), 1u);
    EXPECT_EQ(read.Value().members[0].key, "e");
    ASSERT_EQ(read.Value().skipped.size(), 3u);
    EXPECT_EQ(read.Value().skipped[1],
              "remote-config.json: \"b\": expected a string, number or boolean, got an array");

    // 1e400 is beyond the range of a double and makes the text invalid instead of turning into
    // infinity.
    const struct {
        const char* text;
        const char* says;
    } bad[] = {{"[1, 2]", "expected a JSON object of keys and values, got an array"},
               {"{\"a\": ", "not valid JSON"},
               {"", "not valid JSON"},
               {"{\"a\": 1e400}", "not valid JSON"}};
    for (const auto& c : bad) {
        auto failed = ParseFlatJsonObject(c.text, "remote-config.json");
        ASSERT_FALSE(failed) << c.text;
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(failed.Error().rfind("remote-config.json: ", 0), 0u) << failed.Error();
        EXPECT_NE(failed.Error().find(c.says), std::string::npos) << failed.Error();
    }
}
