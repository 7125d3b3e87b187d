/*
 * Checks the text Trace produces: one JSON object per line, opened by time, frame and event name
 * and followed by the members in call order. The tests open a trace in memory or in a file, step
 * the world to move its clock, and compare the output as a whole. Tracing is reached through
 * static calls, so it stays on from one test to the next unless it is closed.
 */
#include "engine/core/Trace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class TraceTest : public WorldTest {
protected:
    // Closes the trace before the world goes down, so that teardown adds no lines and the next
    // test starts with tracing off.
    void TearDown() override {
        Trace::Close();
        WorldTest::TearDown();
    }
};

TEST_F(TraceTest, ALineStartsWithTimeFrameAndEventThenTheMembersInOrder) {
    Trace::OpenInMemory();
    // Three steps of 0.25 s give the "t":0.7500 and "frame":3 expected below.
    world->Step(3, 0.25);
    GameObject& root = GameObject::Create("Level");
    GameObject& gate = GameObject::Create("Gate");
    gate.transform().SetParent(&root.transform());
    // The members cover the awkward values: quotes and a newline are escaped, 0.3f prints as 0.3,
    // negative zero loses its sign, NaN becomes null because JSON has no such number, and Raw text
    // goes in unquoted.
    Trace::Event("gate")
        .Object("object", gate)
        .Str("job", "Chef \"head\"\n")
        .Num("percent", 0.3f)
        .Num("speed", -0.0)
        .Int("n", -7)
        .Bool("enabled", false)
        .Vec3("to", {1.5f, 0.1f, -2.0f})
        .Raw("params", "{\"place\":\"x\"}")
        .Num("bad", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(Trace::TakeText(),
              "{\"t\":0.7500,\"frame\":3,\"event\":\"gate\",\"object\":\"Level/Gate\",\"job\":\"Chef "
              "\\\"head\\\"\\n\","
              "\"percent\":0.3,\"speed\":0,\"n\":-7,\"enabled\":false,\"to\":[1.5,0.1,-2],"
              "\"params\":{\"place\":\"x\"},\"bad\":null}\n");
}

TEST_F(TraceTest, OffWritesNothingAndAFileTraceHoldsOneLinePerEvent) {
    EXPECT_FALSE(Trace::On());
    auto file = dataDir / "trace.jsonl";
    ASSERT_TRUE(Trace::Open(file).Ok());
    ASSERT_TRUE(Trace::On());
    Trace::Event("a");
    world->Step();
    Trace::Event("b").Int("k", 1);
    // The file is closed before it is read back, so both lines are complete on disk.
    Trace::Close();
    EXPECT_FALSE(Trace::On());
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(
        text.str(),
        "{\"t\":0.0000,\"frame\":0,\"event\":\"a\"}\n{\"t\":0.0167,\"frame\":1,\"event\":\"b\",\"k\":1}\n");
}

TEST_F(TraceTest, AFileThatCannotBeMadeIsRefusedWithTheReason) {
    Status s = Trace::Open(dataDir / "missing-folder" / "trace.jsonl");
    EXPECT_FALSE(s.Ok());
    EXPECT_NE(s.Error().find("missing-folder"), std::string::npos);
    EXPECT_FALSE(Trace::On());
}

TEST_F(TraceTest, DestroyingAnObjectIsTracedWhenAskedForButAnUnloadingSceneIsNot) {
    Trace::OpenInMemory();
    GameObject& station = GameObject::Create("Station");
    GameObject& seat = GameObject::Create("Seat");
    seat.transform().SetParent(&station.transform());
    // The 5 second delay has not run out when the test ends, yet the line is expected at t 0: the
    // request is traced, not the removal itself.
    Destroy(seat, 5.0f);
    Destroy(station);
    world->Step(1, 0.5);
    Scene& level = world->CreateScene("Level");
    GameObject::Create("Boxer", &level);
    world->UnloadSceneAsync(level);
    world->Step(1);
    EXPECT_EQ(Trace::TakeText(),
              "{\"t\":0.0000,\"frame\":0,\"event\":\"removed\",\"object\":\"Station/Seat\"}\n"
              "{\"t\":0.0000,\"frame\":0,\"event\":\"removed\",\"object\":\"Station\"}\n");
}

}  // namespace
