// The portable floating-point text against the build's own (the standard library's on the desktop, where
// these comparisons mean something) and against fixed expectations that hold everywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/Charconv.h"

namespace {

// Writes a value in its shortest form with the portable writer or the build's own, so that a test
// can compare the two through one call. T matters: the shortest digits for a float are those that
// single out a float, so 0.1f gives 0.1.
template <class T>
std::string Shortest(T value, bool portable) {
    char buf[64];
    const auto r = portable ? engine::portable::ToChars(buf, buf + sizeof buf, value)
                            : engine::ToChars(buf, buf + sizeof buf, value);
    EXPECT_EQ(r.ec, std::errc());
    // The writers put no terminator after the text, so its end comes from the returned pointer.
    return std::string(buf, r.ptr);
}

// The same switch between writers for a given format and precision. The buffer is larger because
// fixed notation writes out the whole integer part, which for a double can run to 309 digits.
std::string Formatted(double value, std::chars_format format, int precision, bool portable) {
    char buf[512];
    const auto r = portable ? engine::portable::ToChars(buf, buf + sizeof buf, value, format, precision)
                            : engine::ToChars(buf, buf + sizeof buf, value, format, precision);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

TEST(Charconv, ShortestFormsAreTheStandardsOnes) {
    struct Case {
        double value;
        const char* text;
    };
    // The shorter of plain and scientific notation is expected, and plain on a tie: 10000 and
    // 1e+04 both take five characters, so plain wins, while 100000 loses to 1e+05. In the same way
    // 0.001 stays plain and 0.0001 does not. Large whole numbers in plain form show the exact
    // stored value, which is why 9007199254740993, not representable as a double, ends in 2.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.3333333333333333"},
        {100.0, "100"},
        {1e4, "10000"},
        {1e5, "1e+05"},
        {123456.0, "123456"},
        {1e21, "1e+21"},
        {1e22, "1e+22"},
        {1e23, "1e+23"},
        {123456789012345680000.0, "123456789012345683968"},
        {0.001, "0.001"},
        {0.0001, "1e-04"},
        {1e-5, "1e-05"},
        {1.5e-7, "1.5e-07"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {9007199254740993.0, "9007199254740992"},
        {0.30000000000000004, "0.30000000000000004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Shortest(c.value, true), c.text);
        EXPECT_EQ(Shortest(c.value, false), c.text);
    }
    EXPECT_EQ(Shortest(0.1f, true), "0.1");
    EXPECT_EQ(Shortest(16777216.0f, true), "16777216");
    EXPECT_EQ(Shortest(1e-45f, true), "1e-45");
    EXPECT_EQ(Shortest(3.4028235e38f, true), "3.4028235e+38");
    EXPECT_EQ(Shortest(std::numeric_limits<double>::infinity(), true), "inf");
    EXPECT_EQ(Shortest(-std::numeric_limits<double>::infinity(), true), "-inf");
    EXPECT_EQ(Shortest(std::numeric_limits<double>::quiet_NaN(), true), "nan");
}

// Random bit patterns reach every exponent and the powers of two, where the shortest digits are hardest.
TEST(Charconv, RandomValuesMatchTheBuildsOwnTextAndReadBack) {
    // A fixed seed gives the same values in each run, so a failure can be repeated.
    std::mt19937_64 rng(20240607);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Infinities and NaNs are skipped; a NaN would also fail the comparison after reading
        // back, since it equals nothing.
        if (!std::isfinite(d)) continue;
        // bits % 2000 - 1000 gives exponents from -1000 to 999, which stay within the normal range
        // of a double.
        if (i % 4 == 0) d = std::ldexp(1.0, static_cast<int>(bits % 2000) - 1000);  // a power of two
        const std::string text = Shortest(d, true);
        ASSERT_EQ(text, Shortest(d, false)) << "bits " << bits;
        double back = 0;
        ASSERT_EQ(engine::portable::FromChars(text.data(), text.data() + text.size(), back).ec, std::errc());
        // Exact equality, not nearness: the shortest text must still lead back to the very same
        // double.
        ASSERT_EQ(back, d) << text;

        // The low half of the same draw serves as the pattern of a float.
        const auto fbits = static_cast<std::uint32_t>(bits);
        float f;
        std::memcpy(&f, &fbits, sizeof f);
        if (!std::isfinite(f)) continue;
        // Taken at another remainder than the doubles above. The exponents start at -140, and
        // those under -126 reach the subnormal floats.
        if (i % 4 == 1) f = std::ldexp(1.0f, static_cast<int>(bits % 270) - 140);
        ASSERT_EQ(Shortest(f, true), Shortest(f, false)) << "float bits " << fbits;
    }
}

TEST(Charconv, FixedGeneralAndScientificFollowThePrecision) {
    struct Case {
        double value;
        std::chars_format format;
        int precision;
        const char* text;
    };
    // Precision counts digits after the point in fixed and scientific, but significant digits in
    // general, where trailing zeros are dropped. 2.5 at precision 0 lies exactly between 2 and 3
    // and goes to the even one. General turns to scientific once the exponent reaches the
    // precision: 123456789 has exponent 8 against 7, while 0.0001234, with exponent -4, stays
    // plain.
    const Case cases[] = {
        {1.23456789, std::chars_format::fixed, 4, "1.2346"},
        {0.0, std::chars_format::fixed, 4, "0.0000"},
        {2.5, std::chars_format::fixed, 0, "2"},
        {1e20, std::chars_format::fixed, 2, "100000000000000000000.00"},
        {1.5f, std::chars_format::general, 7, "1.5"},
        {123456789.0, std::chars_format::general, 7, "1.234568e+08"},
        {0.0001234, std::chars_format::general, 7, "0.0001234"},
        {1234.5, std::chars_format::scientific, 2, "1.23e+03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Formatted(c.value, c.format, c.precision, true), c.text);
        EXPECT_EQ(Formatted(c.value, c.format, c.precision, false), c.text);
    }
}

TEST(Charconv, TooSmallABufferIsRefused) {
    char buf[3];
    // 0.125 needs five characters and 1234.50 needs seven, so neither fits into three.
    EXPECT_EQ(engine::portable::ToChars(buf, buf + sizeof buf, 0.125).ec, std::errc::value_too_large);
    EXPECT_EQ(engine::portable::ToChars(buf, buf + sizeof buf, 1234.5, std::chars_format::fixed, 2).ec,
              std::errc::value_too_large);
}

// What the standard reads, where it stops, and what it refuses, for both readers.
TEST(Charconv, ReadingStopsWhereTheStandardStopsAndRefusesWhatItRefuses) {
    struct Case {
        const char* text;
        std::errc ec;
        std::size_t used;  // characters taken
        double value;      // when read
    };
    // What the variable holds before a read. A refused or out-of-range text must leave it as it
    // was, so those cases expect this value back.
    const double kept = 42.0;
    // An exponent counts only when digits follow: 1e and 1e+ are read as 1 and stop before the e.
    // A number that is out of range is still consumed whole, so 1e999 uses 5 characters, unlike
    // malformed text, which uses none. In 0x10 reading stops at the x, after the 0.
    const Case cases[] = {
        {"1.5", std::errc(), 3, 1.5},
        {"-0.25x", std::errc(), 5, -0.25},
        {"1e3", std::errc(), 3, 1000.0},
        {"1e", std::errc(), 1, 1.0},
        {"1e+", std::errc(), 1, 1.0},
        {"2E-2", std::errc(), 4, 0.02},
        {".5", std::errc(), 2, 0.5},
        {"5.", std::errc(), 2, 5.0},
        {"inf", std::errc(), 3, std::numeric_limits<double>::infinity()},
        {"-Infinity", std::errc(), 9, -std::numeric_limits<double>::infinity()},
        {"+1", std::errc::invalid_argument, 0, kept},
        {" 1", std::errc::invalid_argument, 0, kept},
        {"", std::errc::invalid_argument, 0, kept},
        {"-", std::errc::invalid_argument, 0, kept},
        {".", std::errc::invalid_argument, 0, kept},
        {"x1", std::errc::invalid_argument, 0, kept},
        {"1e999", std::errc::result_out_of_range, 5, kept},
        {"1e-999", std::errc::result_out_of_range, 6, kept},
        {"0x10", std::errc(), 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        for (bool portable : {true, false}) {
            // Set afresh for each reader, so that the second cannot pass on what the first wrote.
            double v = kept;
            const char* end = c.text + std::strlen(c.text);
            const auto r = portable ? engine::portable::FromChars(c.text, end, v) : engine::FromChars(c.text, end, v);
            EXPECT_EQ(r.ec, c.ec) << (portable ? "portable" : "build's own");
            EXPECT_EQ(static_cast<std::size_t>(r.ptr - c.text), c.used) << (portable ? "portable" : "build's own");
            EXPECT_EQ(v, c.value) << (portable ? "portable" : "build's own");
        }
    }
    double v = 0;
    const char nan[] = "nan(123)";
    // The 8 characters of the text without its terminator; the payload in brackets belongs to the
    // number and is consumed with it.
    const auto r = engine::portable::FromChars(nan, nan + 8, v);
    EXPECT_EQ(r.ptr, nan + 8);
    // Checked apart from the table because a NaN does not compare equal to itself.
    EXPECT_TRUE(std::isnan(v));
}

}  // namespace
