#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Settings;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override {
        Settings::Clear();
        engine::Log::SetEcho(true);
    }
};

}  // namespace

// A value that is no whole number, or lies outside what the setting takes, is never dropped silently: the
// warning names the key, the value and what is expected, and the default applies.
TEST_F(SettingsTest, ABadNumberWarnsWithKeyValueAndExpectationAndTheDefaultApplies) {
    struct Case {
        const char* value;
        int min, max, fallback;
        int expected;
        const char* warning;  // empty: no warning
    };
    const Case cases[] = {
        {"720", 1, 16384, 540, 720, ""},
        {" 720 ", 1, 16384, 540, 720, ""},
        {"-5", INT_MIN, INT_MAX, 4, -5, ""},
        {"abc", 1, 16384, 540, 540,
         "the setting test.key = 'abc' is not used: expected a whole number from 1 to 16384; the default 540 "
         "applies"},
        {"-5", 1, 64, 4, 4, "test.key = '-5' is not used: expected a whole number from 1 to 64"},
        {"0", 1, 64, 4, 4, "expected a whole number from 1 to 64"},
        {"8", 0, 7, 0, 0, "test.key = '8' is not used: expected a whole number from 0 to 7; the default 0"},
        {"1.5", 1, 64, 4, 4, "test.key = '1.5' is not used"},
        {"", 1, 64, 4, 4, "test.key = '' is not used"},
        {"99999999999", INT_MIN, INT_MAX, 7, 7, "expected a whole number\n"},
        {"12px", 1, 16384, 540, 540, "'12px' is not used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Settings::Clear();
        Settings::Set("test.key", c.value);
        LogCapture log;
        EXPECT_EQ(Settings::GetInt("test.key", c.fallback, c.min, c.max), c.expected);
        const std::string warning = c.warning;
        if (warning.empty()) {
            EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        } else if (warning.back() == '\n') {
            // No range to name: the whole span of an int.
            EXPECT_EQ(log.Count(LogLevel::Warning, "expected a whole number;"), 1);
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning, warning), 1);
        }
        // Read again (settings are read every frame by some callers): said once for this value.
        EXPECT_EQ(Settings::GetInt("test.key", c.fallback, c.min, c.max), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning), warning.empty() ? 0 : 1);
    }
    Settings::Clear();
    LogCapture log;
    EXPECT_EQ(Settings::GetInt("absent", 3, 1, 2), 3) << "an absent key takes the default without a word";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SettingsTest, ABadDecimalNumberWarnsTooAndTheDefaultApplies) {
    struct Case {
        const char* value;
        double min, max;
        double expected;
        const char* warning;  // empty: no warning
    };
    constexpr double Lowest = std::numeric_limits<double>::lowest();
    constexpr double Most = std::numeric_limits<double>::max();
    const Case cases[] = {
        {"0.25", 0.0, 1.0, 0.25, ""},
        {"1e-3", Lowest, Most, 0.001, ""},
        {"nan", Lowest, Most, 0.5,
         "the setting test.key = 'nan' is not used: expected a finite number; the default 0.5"},
        {"inf", 0.0, Most, 0.5, "'inf' is not used: expected a finite number of 0 or more"},
        {"-2", 0.0, Most, 0.5,
         "'-2' is not used: expected a finite number of 0 or more; the default 0.5 applies"},
        {"1.5", 0.0, 1.0, 0.5, "'1.5' is not used: expected a finite number from 0 to 1"},
        {"half", 0.0, 1.0, 0.5, "'half' is not used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Settings::Clear();
        Settings::Set("test.key", c.value);
        LogCapture log;
        EXPECT_EQ(Settings::GetDouble("test.key", 0.5, c.min, c.max), c.expected);
        if (std::string_view(c.warning).empty())
            EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        else
            EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
    }
}

// Every line of a settings file that is not "key = value" is reported with its number (never its content,
// which may hold a secret); the good lines still apply, and a byte-order mark an editor added is skipped.
TEST_F(SettingsTest, EveryBadLineOfASettingsFileIsReported) {
    const std::string text =
        "\xEF\xBB\xBFwindow.width = 720\n"
        "# a comment\n"
        "profile.passphrase secret words\n"
        "\n"
        "  render.samples=2  \r\n"
        "= 5\n"
        "window.height=1280";
    const std::vector<std::string> bad = Settings::LoadText(text, "/data/settings.conf");
    ASSERT_EQ(bad.size(), 2u);
    EXPECT_EQ(bad[0], "/data/settings.conf:3: expected 'key = value'");
    EXPECT_EQ(bad[1], "/data/settings.conf:6: expected 'key = value'");
    for (const std::string& message : bad)
        EXPECT_EQ(message.find("secret"), std::string::npos);
    EXPECT_EQ(Settings::Find("window.width"), "720");
    EXPECT_EQ(Settings::Find("render.samples"), "2");
    EXPECT_EQ(Settings::Find("window.height"), "1280");
    EXPECT_FALSE(Settings::Find("profile.passphrase"));
}
