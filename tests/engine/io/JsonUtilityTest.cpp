/*
 * Checks the conversion between records and JSON text in both directions. A record lists its
 * members in VisitFields, and that one list serves writing, reading and the field names in error
 * messages. The tests fix the exact text of a save record and of floats, round-trip the supported
 * field types, and go through the looser forms the reader accepts. Reading is all or nothing: text
 * that fails must leave the record as it was, which is checked by writing it out again.
 */
#include "engine/io/JsonUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// The values skip 2, so an entry's position in the name table differs from its value: Chef is
// third but has the value 3, not 2.
enum class Job { None = 0, Doctor = 1, Chef = 3 };

}  // namespace

// The specialization has to be declared before anything uses EnumNames<Job>, and it cannot sit
// inside the unnamed namespace, which is why that is closed above and reopened below.
template <>
struct engine::EnumNames<Job> {
    // The span only points at the entries, so the array is static to outlive the call.
    static std::span<const EnumEntry> Entries() {
        static constexpr EnumEntry entries[] = {{0, "None"}, {1, "Doctor"}, {3, "Chef"}};
        return entries;
    }
};

namespace {

// The player's saved record, member for member in the order the save file has them.
struct UserData {
    std::int32_t nCoins = 0;
    std::int32_t level = 1;
    std::int32_t playCount = 0;
    std::int32_t nTablets = 1;
    std::string firstTime;
    std::vector<std::string> skins;
    std::int32_t currentSkin = 0;
    // The order of these calls is the order of the written members, and the strings are the keys
    // in the file. Renaming one changes the saved text and makes the old key an unknown field when
    // an existing file is read.
    void VisitFields(FieldVisitor& v) {
        v("nCoins", nCoins);
        v("level", level);
        v("playCount", playCount);
        v("nTablets", nTablets);
        v("firstTime", firstTime);
        v("skins", skins);
        v("currentSkin", currentSkin);
    }
};

// One member for each kind of value the tests cover, including vectors of enums and nested
// vectors. A new kind needs its line in VisitFields, a value in Filled() and a comparison in the
// round-trip test.
struct Everything {
    bool flag = false;
    std::int32_t count = 0;
    float ratio = 0.0f;
    double precise = 0.0;
    std::string label;
    Vector2 v2{0.0f};
    Vector3 v3{0.0f};
    Vector4 v4{0.0f};
    Quaternion rot{1.0f, 0.0f, 0.0f, 0.0f};
    Color tint;
    Job job = Job::None;
    std::vector<std::int32_t> numbers;
    std::vector<std::string> names;
    std::vector<Vector3> points;
    std::vector<Job> jobs;
    // vector<bool> hands out proxy objects instead of bool references, so it cannot be read
    // element by element like the other vectors.
    std::vector<bool> switches;
    std::vector<std::vector<std::int32_t>> grid;
    void VisitFields(FieldVisitor& v) {
        v("flag", flag);
        v("count", count);
        v("ratio", ratio);
        v("precise", precise);
        v("label", label);
        v("v2", v2);
        v("v3", v3);
        v("v4", v4);
        v("rot", rot);
        v("tint", tint);
        v("job", job);
        v("numbers", numbers);
        v("names", names);
        v("points", points);
        v("jobs", jobs);
        v("switches", switches);
        v("grid", grid);
    }
};

// Values differ from the defaults so that a member lost on the way is noticed. They include
// quotes, a backslash and non-ASCII letters, floats that need an exponent, the largest int32, an
// empty string and an empty inner vector.
Everything Filled() {
    Everything e;
    e.flag = true;
    e.count = -42;
    e.ratio = 0.1f;
    e.precise = 0.1;
    e.label = "say \"hi\" \\ ünï";
    e.v2 = {1.0f, -2.5f};
    e.v3 = {0.25f, 1e-7f, 3e20f};
    e.v4 = {1, 2, 3, 4};
    e.rot = Quat::Euler(30.0f, 45.0f, 10.0f);
    e.tint = {1.0f, 0.5f, 0.2f, 0.8f};
    e.job = Job::Chef;
    e.numbers = {1, -2, std::numeric_limits<std::int32_t>::max()};
    e.names = {"a", "", "c"};
    e.points = {{1, 2, 3}, {-1, -2, -3}};
    e.jobs = {Job::Doctor, static_cast<Job>(7)};  // 7 has no name: written as its integer
    e.switches = {true, false, true};
    e.grid = {{1}, {}, {2, 3}};
    return e;
}

// A record with a plain member beside a reference, to show what the reference does to the rest.
struct WithRef {
    std::int32_t n = 0;
    Ref<GameObject> target;
    void VisitFields(FieldVisitor& v) {
        v("n", n);
        v("target", target);
    }
};

}  // namespace

TEST(JsonUtility, WritesTheSaveRecordByteForByte) {
    UserData data;
    data.firstTime = "03/07/2024 14:05:09";
    data.skins = {"Humanoid", "Boy", "Girl"};
    data.currentSkin = 1;
    // The text is compared whole, so member order, spacing and number format are all fixed by it.
    const std::string expected =
        R"({"nCoins":0,"level":1,"playCount":0,"nTablets":1,"firstTime":"03/07/2024 14:05:09",)"
        R"("skins":["Humanoid","Boy","Girl"],"currentSkin":1})";
    EXPECT_EQ(JsonUtility::ToJson(data), expected);

    // The record read starts from defaults, so the same text can come out again only if each
    // non-default member was taken from it.
    UserData read;
    ASSERT_TRUE(JsonUtility::FromJson(expected, read));
    EXPECT_EQ(JsonUtility::ToJson(read), expected);

    // A record that was never given a first time or skins.
    EXPECT_EQ(
        JsonUtility::ToJson(UserData{}),
        R"({"nCoins":0,"level":1,"playCount":0,"nTablets":1,"firstTime":"","skins":[],"currentSkin":0})");
}

// Each float is written with the fewest digits that read back to the same float: 0.1f gives 0.1,
// not the digits of its nearest double. Whole values keep ".0", and the infinities and NaN are
// written as strings because JSON has no numbers for them.
TEST(JsonUtility, NumbersComeOutInTheirShortestExactForm) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {-2.5f, "-2.5"},
        {1e-7f, "1e-07"},
        {3e20f, "3e+20"},
        {16777216.0f, "16777216.0"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "\"Infinity\""},
        {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
        {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
    };
    struct One {
        float f = 0;
        void VisitFields(FieldVisitor& v) { v("f", f); }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        One one{c.value};
        const std::string text = JsonUtility::ToJson(one);
        EXPECT_EQ(text, std::string("{\"f\":") + c.text + "}");
        // Starts from a value that is not among the cases, so a read that leaves the member
        // untouched fails the comparison.
        One back{123.0f};
        ASSERT_TRUE(JsonUtility::FromJson(text, back)) << JsonUtility::FromJson(text, back).Error();
        // NaN is unequal to itself, so it needs its own check.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(back.f));
        else
            EXPECT_EQ(back.f, c.value) << "reads back as the same float";
    }
}

TEST(JsonUtility, EveryFieldTypeRoundTrips) {
    const Everything original = Filled();
    const std::string text = JsonUtility::ToJson(original);
    EXPECT_NE(text.find(R"("job":"Chef")"), std::string::npos) << text;
    // The second entry has no name and must appear as a bare integer in the same array as the
    // named one.
    EXPECT_NE(text.find(R"("jobs":["Doctor",7])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("tint":[1.0,0.5,0.2,0.8])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("grid":[[1],[],[2,3]])"), std::string::npos) << text;

    Everything read;
    Status status = JsonUtility::FromJson(text, read);
    ASSERT_TRUE(status) << status.Error();
    EXPECT_EQ(read.flag, original.flag);
    EXPECT_EQ(read.count, original.count);
    EXPECT_EQ(read.ratio, original.ratio);
    EXPECT_EQ(read.precise, original.precise);
    EXPECT_EQ(read.label, original.label);
    EXPECT_EQ(read.v2, original.v2);
    EXPECT_EQ(read.v3, original.v3);
    EXPECT_EQ(read.v4, original.v4);
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared with 1 instead of the components one by one.
    EXPECT_NEAR(std::abs(glm::dot(read.rot, original.rot)), 1.0f, 1e-5f);
    EXPECT_EQ(read.tint, original.tint);
    EXPECT_EQ(read.job, original.job);
    EXPECT_EQ(read.numbers, original.numbers);
    EXPECT_EQ(read.names, original.names);
    EXPECT_EQ(read.points, original.points);
    EXPECT_EQ(read.jobs, original.jobs);
    EXPECT_EQ(read.switches, original.switches);
    EXPECT_EQ(read.grid, original.grid);

    const std::string pretty = JsonUtility::ToJson(original, true);
    EXPECT_NE(pretty.find("\n    \"count\": -42"), std::string::npos) << pretty;
    Everything fromPretty;
    ASSERT_TRUE(JsonUtility::FromJson(pretty, fromPretty));
    // Both records were read from the same numbers, so their texts must be equal even if the
    // rotation moved slightly from the original on its first trip.
    EXPECT_EQ(JsonUtility::ToJson(fromPretty), JsonUtility::ToJson(read));
}

TEST(JsonUtility, ReadsTheOtherAcceptedForms) {
    // Starts from a filled record, so it shows both that null empties a string or a vector and
    // that members left out keep their values.
    Everything e = Filled();
    ASSERT_TRUE(JsonUtility::FromJson(R"({"count": 7.0, "ratio": 2, "precise": "-Infinity", "label": null,
        "tint": "#FF000080", "job": 1, "names": null, "rot": [0, 90, 0]})",
                                      e));
    // 7.0 has a decimal point but is whole, so it is taken as an integer; 1.5 is refused in the
    // test below.
    EXPECT_EQ(e.count, 7);
    EXPECT_EQ(e.ratio, 2.0f);
    EXPECT_EQ(e.precise, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(e.label, "");
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_EQ(e.tint, Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    EXPECT_EQ(e.job, Job::Doctor);
    EXPECT_TRUE(e.names.empty());
    EXPECT_NEAR(std::abs(glm::dot(e.rot, Quat::Euler(0, 90, 0))), 1.0f, 1e-6f);
    // Members the text leaves out keep the record's values.
    EXPECT_EQ(e.v3, Filled().v3);
    EXPECT_EQ(e.grid, Filled().grid);

    ASSERT_TRUE(JsonUtility::FromJson(R"({"tint": [0.5, 0.5, 0.5]})", e));
    // With three numbers alpha becomes 1. It was 128 / 255 before this read, so it is set and not
    // kept.
    EXPECT_EQ(e.tint, Color(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST(JsonUtility, BadTextFailsWithTheMemberAndLeavesTheRecordAsItWas) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The number cases sit at the edges: 2147483648 is one above the largest int32, and
    // 3.4028236e38 is just above the largest float. 1e39 still fits a double and fails at the
    // field, while 1e400 already fails in the parser. Element errors carry their full path, so the
    // "x" in the second row of the grid is reported as grid[1][1].
    const Case cases[] = {
        {"not json", "not valid JSON: parse error at line 1, column 2"},
        {"", "not valid JSON"},
        {"{\"count\": 1} trailing", "not valid JSON"},
        {"[1]", "expected a JSON object, got an array"},
        {R"({"flag": 1})", "field 'flag': expected true or false, got a number"},
        {R"({"count": 1.5})", "field 'count': expected a 32-bit integer, got 1.5"},
        {R"({"count": 2147483648})", "field 'count': expected a 32-bit integer, got 2147483648"},
        {R"({"count": "3"})", "field 'count': expected an integer, got a string"},
        {R"({"ratio": "fast"})", "field 'ratio': expected a number, got a string"},
        {R"({"ratio": 1e39})", "field 'ratio': expected a number within float range"},
        {R"({"ratio": 3.4028236e38})", "field 'ratio': expected a number within float range"},
        {R"({"ratio": 1e400})", "not valid JSON: number overflow parsing '1e400'"},
        {R"({"precise": [1]})", "field 'precise': expected a number, got an array"},
        {R"({"label": 5})", "field 'label': expected a string or null, got a number"},
        {R"({"v2": [1]})", "field 'v2': expected an array of 2 numbers, got an array of 1"},
        {R"({"v3": [1, "a", 3]})", "field 'v3': expected an array of 3 numbers, got a string at [1]"},
        {R"({"v4": {}})", "field 'v4': expected an array of 4 numbers, got an object"},
        {R"({"rot": [0, 0]})", "field 'rot': expected an array of 3 Euler angles in degrees"},
        {R"({"tint": "#12345"})", "field 'tint': expected a colour"},
        {R"({"tint": [1, 2]})", "field 'tint': expected a colour"},
        {R"({"job": "Baker"})", "field 'job': unknown value 'Baker' (values: None, Doctor, Chef)"},
        {R"({"job": true})", "field 'job': expected one of None, Doctor, Chef or an integer, got a boolean"},
        {R"({"numbers": {}})", "field 'numbers': expected an array or null, got an object"},
        {R"({"names": ["a", 1]})", "field 'names[1]': expected a string or null, got a number"},
        {R"({"grid": [[1], [2, "x"]]})", "field 'grid[1][1]': expected an integer, got a string"},
        {R"({"points": [[1, 2, 3], [1, 2]]})", "field 'points[1]': expected an array of 3 numbers"},
        {R"({"count": 1, "extra": 2})", "unknown field 'extra' (fields: flag, count, ratio,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh record for each case keeps one case from hiding what another changed.
        Everything e = Filled();
        Status status = JsonUtility::FromJson(c.text, e);
        ASSERT_FALSE(status.Ok());
        EXPECT_NE(status.Error().find(c.message), std::string::npos) << status.Error();
        // Some texts hold good values before the bad one, such as "count": 1 ahead of "extra".
        // Those must not reach the record either, so the whole record is compared through its
        // text.
        EXPECT_EQ(JsonUtility::ToJson(e), JsonUtility::ToJson(Filled())) << "nothing of the text was kept";
    }
}

// A build that reads files written by a newer one (the save file) asks for unknown members to be skipped.
TEST(JsonUtility, UnknownMembersCanBeSkippedOnRequest) {
    UserData data;
    Status status =
        JsonUtility::FromJson(R"({"nCoins": 5, "gems": 3})", data, JsonUtility::UnknownKeys::Ignore);
    ASSERT_TRUE(status) << status.Error();
    EXPECT_EQ(data.nCoins, 5);
    // The same text fails without the extra argument: refusing unknown members is the default, and
    // a caller has to ask for leniency.
    EXPECT_FALSE(JsonUtility::FromJson(R"({"nCoins": 5, "gems": 3})", data).Ok());
}

TEST(JsonUtility, ReferencesHaveNoPlainRecordForm) {
    Log::SetEcho(false);
    WithRef record;
    record.n = 3;
    // The text mentions only n, yet the read fails: the record's type is refused for having a
    // reference, whatever the text contains, and n stays 3.
    Status status = JsonUtility::FromJson(R"({"n": 4})", record);
    EXPECT_FALSE(status.Ok());
    EXPECT_NE(status.Error().find("field 'target': references"), std::string::npos) << status.Error();
    EXPECT_EQ(record.n, 3);

    LogCapture log;
    // Writing has no status to return, so it puts null in place of the reference, still writes the
    // other members and logs an error naming the field.
    EXPECT_EQ(JsonUtility::ToJson(record), R"({"n":3,"target":null})");
    EXPECT_EQ(log.Count(LogLevel::Error, "field 'target' is a reference"), 1);
    // The echo switch outlives this test, so it is turned on again for the ones that follow.
    Log::SetEcho(true);
}
