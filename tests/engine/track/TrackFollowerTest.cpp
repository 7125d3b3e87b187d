// The track follower: distance over time, the follow switch, the range start and restarts, the end
// behaviours with their events, the frame phase it moves in, its trace lines and its scene-file form.
#include "engine/track/TrackFollower.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/io/SceneFile.h"
#include "engine/track/TrackComponents.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Reads where the runner is in its Update; made before the follower, so it updates before anything the
// follower's object does in Update.
class Reader : public Component {
public:
    Ref<Transform> runner;
    std::vector<float> seen;
    void Update() override { seen.push_back(runner->Position().z); }
};

class TrackFollowerTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        track = &GameObject::Create("Track").AddComponent<SplineTrack>();
        track->points = {{0, 0, 0}, {0, 0, 100}};  // 100 units along +z
        track->Rebuild();
        reader = &GameObject::Create("Reader").AddComponent<Reader>();
        GameObject& level = GameObject::Create("Level");
        GameObject& runner = GameObject::Create("Runner");
        runner.transform().SetParent(&level.transform());
        follower = &runner.AddComponent<TrackFollower>();
        follower->track = track;
        follower->speed = 10.0f;
        reader->runner = &runner.transform();
        follower->OnEnd().AddListener([this](TrackFollower&) { ++ends; });
    }
    void TearDown() override {
        Trace::Close();
        WorldTest::TearDown();
    }
    float Z() const { return follower->transform().Position().z; }

    SplineTrack* track = nullptr;
    Reader* reader = nullptr;
    TrackFollower* follower = nullptr;
    int ends = 0;
};

TEST_F(TrackFollowerTest, CoversSpeedTimesTimeAndEveryUpdateOfTheFrameSeesTheNewPlace) {
    follower->transform().SetPosition({7, 7, 7});
    Frames(1);
    EXPECT_NEAR(Z(), 10.0f / 60.0f, 1e-4f) << "put at the start, then moved by the first frame";
    EXPECT_EQ(follower->transform().Position().x, 0.0f);
    Frames(59);
    EXPECT_NEAR(Z(), 10.0f, 1e-3f) << "one second at 10 units per second";
    EXPECT_NEAR(follower->Percent(), 0.1, 1e-5);
    ASSERT_EQ(reader->seen.size(), 60u);
    EXPECT_NEAR(reader->seen.back(), Z(), 1e-6f) << "a component made earlier reads this frame's place";
    Frames(30, 1.0 / 30.0);
    EXPECT_NEAR(Z(), 20.0f, 1e-3f) << "another second in longer frames";
}

TEST_F(TrackFollowerTest, TheFollowSwitchStopsInPlaceAndResumesFromThere) {
    Frames(30);
    follower->SetFollow(false);
    const float stopped = Z();
    Frames(30);
    EXPECT_EQ(Z(), stopped);
    // While stopped the object is the game's to move (a jump back): the follower leaves it alone.
    follower->transform().SetPosition({0, 1, stopped - 3});
    Frames(5);
    EXPECT_EQ(Z(), stopped - 3);
    follower->SetFollow(true);
    Frames(1);
    EXPECT_NEAR(Z(), stopped + 10.0f / 60.0f, 1e-4f) << "resumes from its place on the track";
    EXPECT_TRUE(follower->Follow());
}

TEST_F(TrackFollowerTest, RestartPutsItWithinTheRangeThatStartsAtRangeStart) {
    Frames(1);
    follower->SetRangeStart(0.25f);
    follower->SetFollow(false);
    follower->Restart(0.0);
    EXPECT_NEAR(follower->Percent(), 0.25, 1e-12);
    EXPECT_NEAR(Z(), 25.0f, 1e-3f);
    follower->Restart(0.5);
    EXPECT_NEAR(follower->Percent(), 0.625, 1e-12) << "half way through the range, not the track";
    EXPECT_FALSE(follower->Follow()) << "restart leaves the switch alone";
    follower->Restart(7.0);
    EXPECT_EQ(follower->Percent(), 1.0) << "clamped to the range";
    follower->SetRangeStart(-3.0f);
    EXPECT_EQ(follower->rangeStart, 0.0f);

    // A range start set in the scene, with a start position inside the range.
    GameObject& other = GameObject::Create("Other");
    auto& f = other.AddComponent<TrackFollower>();
    f.track = track;
    f.follow = false;
    f.rangeStart = 0.5f;
    f.startPosition = 0.5f;
    Frames(1);
    EXPECT_NEAR(f.Percent(), 0.75, 1e-12);
    EXPECT_NEAR(other.transform().Position().z, 75.0f, 1e-3f);
}

TEST_F(TrackFollowerTest, EachEndBehaviourAndItsEndEvents) {
    struct Case {
        TrackEndBehaviour behaviour;
        double seconds;  // at 10 units/s over the range 20..100 (80 units)
        double percent;  // where it is then
        int direction;
        int ends;
    };
    const Case cases[] = {
        {TrackEndBehaviour::Stop, 9.0, 1.0, 1, 1},        // reaches the end at 8 s and stays
        {TrackEndBehaviour::Stop, 20.0, 1.0, 1, 1},       // one event only
        {TrackEndBehaviour::Loop, 9.0, 0.30, 1, 1},       // wraps to the range start: 1 s past it
        {TrackEndBehaviour::Loop, 17.0, 0.30, 1, 2},      // twice round
        {TrackEndBehaviour::PingPong, 9.0, 0.90, -1, 1},  // turned at the end, 1 s back
        {TrackEndBehaviour::PingPong, 17.0, 0.30, 1, 2},  // and turned again at the range start
    };
    for (const Case& c : cases) {
        follower->endBehaviour = c.behaviour;
        follower->SetRangeStart(0.2f);
        follower->Restart(0.0);
        Frames(1, 0.0);  // lets it start
        follower->Restart(0.0);
        ends = 0;
        Frames(static_cast<int>(c.seconds * 50.0 + 0.5), 0.02);
        const char* name = EnumName(c.behaviour).data();
        EXPECT_NEAR(follower->Percent(), c.percent, 1e-4) << name << " after " << c.seconds << " s";
        EXPECT_EQ(follower->Direction(), c.direction) << name;
        EXPECT_EQ(ends, c.ends) << name << " after " << c.seconds << " s";
    }
    // Going back along the track it faces the way it goes.
    follower->endBehaviour = TrackEndBehaviour::PingPong;
    follower->Restart(0.99);
    Frames(30);
    EXPECT_LT((follower->transform().Rotation() * Vec3::Forward).z, -0.99f);
}

TEST_F(TrackFollowerTest, TraceLinesForTheSwitchRestartsAndTheEnd) {
    Trace::OpenInMemory();
    follower->speed = 4.0f;  // one unit (a hundredth of the track) per frame of 0.25 s
    Frames(1, 0.25);
    follower->SetFollow(false);
    follower->SetFollow(false);  // no change, no line
    follower->SetFollow(true);
    follower->SetRangeStart(0.5f);
    follower->Restart(0.0);
    Frames(50, 0.25);
    EXPECT_EQ(
        Trace::TakeText(),
        "{\"t\":0.2500,\"frame\":1,\"event\":\"follower\",\"object\":\"Level/Runner\",\"action\":\"stop\","
        "\"percent\":0.01,\"rangeStart\":0,\"speed\":4}\n"
        "{\"t\":0.2500,\"frame\":1,\"event\":\"follower\",\"object\":\"Level/Runner\",\"action\":\"resume\","
        "\"percent\":0.01,\"rangeStart\":0,\"speed\":4}\n"
        "{\"t\":0.2500,\"frame\":1,\"event\":\"follower\",\"object\":\"Level/Runner\",\"action\":\"restart\","
        "\"percent\":0.5,\"rangeStart\":0.5,\"speed\":4}\n"
        "{\"t\":12.7500,\"frame\":51,\"event\":\"follower\",\"object\":\"Level/Runner\",\"action\":\"end\","
        "\"percent\":1,\"rangeStart\":0.5,\"speed\":4}\n");
}

TEST_F(TrackFollowerTest, MissingTrackOrBadValuesAreReportedAndNothingMoves) {
    LogCapture log;
    GameObject& lost = GameObject::Create("Lost");
    auto& f = lost.AddComponent<TrackFollower>();
    lost.transform().SetPosition({1, 2, 3});
    Frames(3);
    EXPECT_EQ(lost.transform().Position(), Vector3(1, 2, 3));
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Lost' has no track"), 1);
    f.Restart(0.5);
    f.SetFollow(false);
    f.speed = NAN;
    f.rangeStart = 4.0f;
    f.OnValidate();
    EXPECT_EQ(f.speed, 0.0f);
    EXPECT_EQ(f.rangeStart, 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "rangeStart 4"), 1);
}

// Builds scenes from JSON text, as the scene files do.
class TextScenes final : public SceneSource {
public:
    std::string text;
    Status Build(std::string_view name, Scene& into) override {
        return SceneFile::BuildFromText(text, name, into);
    }
};

TEST(TrackSceneFile, TrackAndFollowerComeFromTheSceneByTheirNames) {
    RegisterTrackComponents();
    World world;
    auto source = std::make_unique<TextScenes>();
    source->text = R"({"objects": [
      {"name": "Track", "components": [{"type": "Track.SplineTrack", "fields": {
          "points": [[0, 0, 0], [0, 0, 40]], "roll": [0, 0], "closed": false}}]},
      {"name": "Runner", "components": [{"type": "Track.TrackFollower", "fields": {
          "track": "Track", "speed": 8, "follow": true, "rangeStart": 0.5, "endBehaviour": "PingPong",
          "applyRotation": false, "startPosition": 0}}]}]})";
    world.SetSceneSource(std::move(source));
    Scene* scene = world.LoadScene("Level");
    ASSERT_NE(scene, nullptr);
    world.Step(50, 0.02);
    auto* f = scene->RootObjects()[1]->GetComponent<TrackFollower>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->endBehaviour, TrackEndBehaviour::PingPong);
    EXPECT_NEAR(f->transform().Position().z, 28.0f, 1e-3f) << "from 20, one second at 8";
}

}  // namespace
