/*
 * Checks how the gameplay's tuning record is read from GameSetting.json, shared, and repaired when
 * the file is missing or holds unusable values. The first Instance() call in a world does the
 * reading, so a test writes the file before that call, and a later write shows up only after the
 * world is replaced. Log captures are opened ahead of the first call for the same reason: a
 * problem is reported once, while reading. A table of member pointers lets the tests compare a
 * whole record with its defaults.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/JsonUtility.h"
#include "game/gameplay/GameSettingData.h"
#include "tests/game/gameplay/GameplayFixture.h"

using namespace Pelorin;
using gameplay_test::GameplayTest;

namespace {

// The base fixture writes "{}" before each test, so a test that writes nothing itself reads a
// resource that sets nothing.
class GameSettingTest : public GameplayTest {};

struct FieldCase {
    const char* name;
    // A pointer to member, applied as `record.*field`, so one loop can check the same field on
    // different records.
    float GameSettingData::*field;
    float newRecord;
};

// A field added to the record needs a row here, or the loops pass over it; the JSON text in the
// first test has to change as well.
const FieldCase Fields[] = {
    {"startTaskRotateTime", &GameSettingData::startTaskRotateTime, 1.0f},
    {"endTaskRotateTime", &GameSettingData::endTaskRotateTime, 1.0f},
    {"boxingTime", &GameSettingData::boxingTime, 1.0f},
    {"doctorTime", &GameSettingData::doctorTime, 1.0f},
    {"firemanTime", &GameSettingData::firemanTime, 1.0f},
    {"workerTime", &GameSettingData::workerTime, 1.0f},
    {"chefTime", &GameSettingData::chefTime, 1.0f},
    {"artTime", &GameSettingData::artTime, 1.0f},
    {"rangeGetHit", &GameSettingData::rangeGetHit, 3.0f},
    {"moveSpeed", &GameSettingData::moveSpeed, 8.0f},
};

}  // namespace

TEST_F(GameSettingTest, ANewRecordHasTheDefaultsAndTheResourceItsFieldsInOrder) {
    const GameSettingData fresh;
    for (const FieldCase& f : Fields)
        EXPECT_EQ(fresh.*f.field, f.newRecord) << f.name;
    // The resource's members are the fields, in this order.
    EXPECT_EQ(engine::JsonUtility::ToJson(fresh),
              R"({"startTaskRotateTime":1.0,"endTaskRotateTime":1.0,"boxingTime":1.0,"doctorTime":1.0,)"
              R"("firemanTime":1.0,"workerTime":1.0,"chefTime":1.0,"artTime":1.0,"rangeGetHit":3.0,)"
              R"("moveSpeed":8.0})");
    // A resource that sets nothing reads as a new record.
    const GameSettingData& read = GameSettingData::Instance();
    for (const FieldCase& f : Fields)
        EXPECT_EQ(read.*f.field, f.newRecord) << f.name;
}

TEST_F(GameSettingTest, IsLoadedOnceAndSharedUntilItsWorldGoes) {
    WriteSetting(R"({"moveSpeed": 12, "chefTime": 2.5})");
    const GameSettingData& first = GameSettingData::Instance();
    EXPECT_EQ(first.moveSpeed, 12.0f);
    EXPECT_EQ(first.chefTime, 2.5f);
    EXPECT_EQ(first.doctorTime, 1.0f) << "members left out keep a new record's values";

    WriteSetting(R"({"moveSpeed": 3})");
    const GameSettingData& second = GameSettingData::Instance();
    EXPECT_EQ(&second, &first) << "the same record";
    EXPECT_EQ(second.moveSpeed, 12.0f) << "not read again";

    // A new world has released the old one's resources and reads the file afresh.
    MakeWorld();
    // Asks for the record again instead of using `first`, whose record went with the old world.
    EXPECT_EQ(GameSettingData::Instance().moveSpeed, 3.0f);
}

TEST_F(GameSettingTest, AMissingOrBrokenResourceIsOneErrorAndTheGameplayRunsOnANewRecord) {
    struct Case {
        const char* what;
        const char* text;  // nullptr: no file at all
        const char* inError;
    };
    const Case cases[] = {
        {"no file", nullptr, "GameSetting"},
        {"not JSON", "{moveSpeed: 8", "GameSetting"},
        {"misspelt member", R"({"moveSped": 5})", "moveSped"},
        {"wrong type", R"({"moveSpeed": "fast"})", "moveSpeed"},
    };
    for (const Case& c : cases) {
        // Drops the record of the previous case. The file may still be changed afterwards, as it
        // is not read until Instance() is called.
        MakeWorld();
        if (c.text)
            WriteSetting(c.text);
        else
            std::filesystem::remove(assetsDir / "resources" / "GameSetting.json");
        engine::LogCapture log;
        const GameSettingData& read = GameSettingData::Instance();
        // The second call shows that a failed read is not tried again: the error count below stays
        // at 1.
        GameSettingData::Instance();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.what;
        // Together with the total of 1 above, this shows that the single error is the one naming
        // the culprit.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.inError), 1) << c.what;
        EXPECT_EQ(read.moveSpeed, 8.0f) << c.what;
        EXPECT_EQ(read.artTime, 1.0f) << c.what;
    }
}

TEST_F(GameSettingTest, ValuesTheGameplayCannotRunOnAreNamedAndReplaced) {
    // Bad values are replaced one by one here, unlike a wrong type, which costs the whole record:
    // doctorTime keeps its 0.5. The text "NaN" therefore has to pass the reader as a number and be
    // turned down by the later check.
    WriteSetting(R"({"moveSpeed": -2, "rangeGetHit": "NaN", "doctorTime": 0.5, "artTime": 6})");
    engine::LogCapture log;
    const GameSettingData& read = GameSettingData::Instance();
    EXPECT_EQ(read.moveSpeed, 8.0f);
    EXPECT_EQ(read.rangeGetHit, 3.0f);
    EXPECT_EQ(read.doctorTime, 0.5f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "moveSpeed"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "rangeGetHit"), 1);
    // A task longer than a station lives is kept, with a warning: the play goes on, the run stays stopped.
    EXPECT_EQ(read.artTime, 6.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "artTime"), 1);
    // Two errors in total, so artTime raised its warning and no error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(GameSettingTest, TheShippedRecordReadsCleanly) {
    engine::WorldSettings s = Settings();
    s.assetsPath = JOBRUNNER_TEST_ASSETS_DIR;
    // The old world is destroyed first; the assignment alone would build the new one while the old
    // still existed.
    world.reset();
    world = std::make_unique<engine::World>(s);
    engine::LogCapture log;
    const GameSettingData& shipped = GameSettingData::Instance();
    EXPECT_TRUE(log.Lines(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty());
    // No exact speed is expected, so the shipped tuning can change without breaking this test.
    EXPECT_GT(shipped.moveSpeed, 0.0f);
}
