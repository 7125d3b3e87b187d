// The game's command line: what each option sets, and a clear message for each bad one.
#include <gtest/gtest.h>

#include "app/AppOptions.h"

using app::ParseOptions;

// Parses three good command lines: one with many options, one at the upper limits and one with a
// subcommand.
TEST(AppOptions, GoodCommandLinesSetTheirOptions) {
    std::string error;
    const auto o = ParseOptions(
        {"--headless", "--seconds", "2.5", "--screenshots", "shots", "--every", "0.25", "--data-dir", "d",
         "--assets", "a", "--set", "k=v", "--set", "x=1=2", "--trace", "t.jsonl"},
        error);
    // The result is empty on failure, so the test has to stop here before reading through it.
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    // 2.5 and 0.25 are exact in binary, so plain equality works on these doubles.
    EXPECT_EQ(o->seconds, 2.5);
    // The command line has no --frames, and -1 marks that.
    EXPECT_EQ(o->frames, -1);
    EXPECT_EQ(o->screenshotsDir, "shots");
    EXPECT_EQ(o->everySeconds, 0.25);
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_EQ(o->assetsDir, "a");
    // A repeated --set adds to the list in order, and each text is kept whole: x=1=2 passes
    // although its value holds another equals sign.
    EXPECT_EQ(o->settings, (std::vector<std::string>{"k=v", "x=1=2"}));
    EXPECT_EQ(o->traceFile, "t.jsonl");

    // The largest values each option takes.
    const auto most =
        ParseOptions({"--frames", "2147483647", "--seconds", "31536000", "--every", "31536000"}, error);
    ASSERT_TRUE(most) << error;
    // The largest signed 32-bit integer; one more, 2147483648, is refused in the next test.
    EXPECT_EQ(most->frames, 2147483647);
    EXPECT_EQ(most->seconds, 31536000.0);

    // The word save ends option parsing: --data-dir before it is consumed with its value, while
    // --headless behind it is kept as a plain word and sets nothing.
    const auto save = ParseOptions({"--data-dir", "d", "save", "show", "--headless"}, error);
    ASSERT_TRUE(save) << error;
    EXPECT_EQ(save->command, (std::vector<std::string>{"save", "show", "--headless"}))
        << "words after the subcommand are its own";
    EXPECT_FALSE(save->headless);
}

TEST(AppOptions, BadCommandLinesSayWhatIsWrong) {
    // Each row pairs a command line with the message expected for it. A limit such as 2147483647
    // or 31536000 appears only for a number beyond it: 1e20 gets it, nan and inf do not.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "option --frames needs a value"},
        {{"--frames", "x"}, "option --frames needs a whole number of frames, not 'x'"},
        {{"--frames", "1.5"}, "option --frames needs a whole number of frames"},
        {{"--frames", "-3"}, "option --frames needs a whole number of frames, not '-3'"},
        {{"--seconds", "2s"}, "option --seconds needs a number of seconds, not '2s'"},
        {{"--every", "0"}, "option --every needs a positive number of seconds, not '0'"},
        // Numbers that do not convert (not a number, infinite, out of range) are refused like any other.
        {{"--frames", "nan"}, "option --frames needs a whole number of frames, not 'nan'"},
        {{"--frames", "inf"}, "option --frames needs a whole number of frames, not 'inf'"},
        {{"--frames", "1e20"}, "option --frames needs a whole number of frames up to 2147483647, not '1e20'"},
        {{"--frames", "2147483648"},
         "option --frames needs a whole number of frames up to 2147483647, not '2147483648'"},
        {{"--seconds", "nan"}, "option --seconds needs a number of seconds, not 'nan'"},
        {{"--seconds", "-nan"}, "option --seconds needs a number of seconds, not '-nan'"},
        {{"--seconds", "infinity"}, "option --seconds needs a number of seconds, not 'infinity'"},
        {{"--seconds", "1e300"}, "option --seconds needs a number of seconds up to 31536000, not '1e300'"},
        {{"--every", "NaN"}, "option --every needs a positive number of seconds, not 'NaN'"},
        {{"--every", "inf"}, "option --every needs a positive number of seconds, not 'inf'"},
        {{"--every", "1e9"}, "option --every needs a positive number of seconds up to 31536000, not '1e9'"},
        {{"--set", "novalue"}, "option --set needs KEY=VALUE, not 'novalue'"},
        {{"--trace"}, "option --trace needs a value"},
        {{"--set", "=v"}, "option --set needs KEY=VALUE, not '=v'"},
        {{"--autoplay=worst"},
         "option --autoplay: the autoplay policy is mix, best, random or random:SEED (a whole number from 0 "
         "to "
         "4294967295), not 'worst'"},
        {{"--no-render", "--screenshots", "d"},
         "option --no-render draws nothing, so it takes no --screenshots"},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a message left by an earlier row cannot satisfy this one.
        std::string error;
        // EXPECT, not ASSERT, so one run reports all the rows that fail. The label is only the
        // first word, for instance --frames.
        EXPECT_FALSE(ParseOptions(c.args, error)) << c.args.front();
        EXPECT_EQ(error, c.message);
    }
}

TEST(AppOptions, TheAutoplayTakesItsPolicyAfterAnEqualsSign) {
    std::string error;
    const auto none = ParseOptions({"--headless"}, error);
    ASSERT_TRUE(none);
    // The optional tells an absent --autoplay from one given without a policy, which the next
    // command line shows.
    EXPECT_FALSE(none->autoplay.has_value());
    EXPECT_FALSE(none->noRender);
    const auto plain = ParseOptions({"--autoplay", "--no-render"}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->autoplay, std::optional<std::string>(""));
    // Shows that --autoplay did not take the following word as its policy.
    EXPECT_TRUE(plain->noRender);
    const auto seeded = ParseOptions({"--autoplay=random:7", "--seconds", "3"}, error);
    ASSERT_TRUE(seeded) << error;
    // The policy stays one text here; the seed 7 is not split off.
    EXPECT_EQ(seeded->autoplay, std::optional<std::string>("random:7"));
    EXPECT_EQ(seeded->seconds, 3.0);
}
