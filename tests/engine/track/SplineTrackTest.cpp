// Spline tracks: the curve passes its points, is measured by distance, and gives an up and a rotation.
#include "engine/track/SplineTrack.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class SplineTrackTest : public testing_support::WorldTest {
protected:
    // Sets the fields before Rebuild, which works from them. The component lives in the test's
    // world, so the reference is good for the whole test.
    SplineTrack& MakeTrack(std::vector<Vector3> points, bool closed = false) {
        auto& t = GameObject::Create("Track").AddComponent<SplineTrack>();
        t.points = std::move(points);
        t.closed = closed;
        t.Rebuild();
        return t;
    }
};

// Compares axis by axis so that a failure shows which one is off. A tolerance of 0 asks for exact
// equality.
void ExpectNear(const Vector3& got, const Vector3& want, float tolerance, const char* what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

TEST_F(SplineTrackTest, APositionIsAFractionOfTheLengthEvenWherePointsAreUnevenlySpaced) {
    // Points 10 and 20 units apart on a straight line: half the length is z = 15, not the second point.
    SplineTrack& track = MakeTrack({{0, 0, 0}, {0, 0, 10}, {0, 0, 30}});
    EXPECT_NEAR(track.Length(), 30.0, 1e-3);
    for (double p : {0.0, 0.1, 0.25, 0.5, 0.8, 1.0})
        ExpectNear(track.EvaluatePosition(p), {0, 0, static_cast<float>(30.0 * p)}, 0.02f, "on the line");
    // Distance and fraction convert through the total length: 15 / 30 = 0.5, and 0.25 * 30 = 7.5.
    EXPECT_NEAR(track.DistanceToPercent(15.0), 0.5, 1e-9);
    EXPECT_NEAR(track.PercentToDistance(0.25), 7.5, 1e-6);
    // The point is off the line in x and y; its nearest place is z = 12, and 12 / 30 = 0.4.
    EXPECT_NEAR(track.Project({3, 1, 12}), 0.4, 1e-3) << "the nearest point of the curve";
}

TEST_F(SplineTrackTest, ACurvePassesItsPointsAndEqualStepsAreEqualDistances) {
    // The points bend and are unevenly spaced, so stepping by the raw curve parameter would give
    // unequal chords.
    SplineTrack& track = MakeTrack({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {20, 0, 20}, {25, 0, 10}});
    // Equal steps of the fraction are equal lengths of path: chords of short steps all match.
    const int steps = 200;
    const double step = track.Length() / steps;
    Vector3 last = track.EvaluatePosition(0.0);
    for (int i = 1; i <= steps; ++i) {
        const Vector3 p = track.EvaluatePosition(static_cast<double>(i) / steps);
        // A chord is a little shorter than the arc it spans, which the 1% tolerance allows for.
        EXPECT_NEAR(Distance(last, p), step, step * 0.01) << "step " << i;
        last = p;
    }
    // Each control point lies on the curve.
    for (const Vector3& point : track.points)
        EXPECT_LT(Distance(track.EvaluatePosition(track.Project(point)), point), 0.01f);
    ExpectNear(track.EvaluatePosition(1.0), {25, 0, 10}, 1e-4f, "the end is the last point");
}

TEST_F(SplineTrackTest, ForwardFollowsTheCurveWithTheWorldUpTurnedByRoll) {
    // A right-angle turn on flat ground: the tangent differs at the two ends while the up should
    // not tilt.
    SplineTrack& track = MakeTrack({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    const TrackSample start = track.Evaluate(0.0);
    ExpectNear(start.forward, {0, 0, 1}, 1e-3f, "starts along +z");
    ExpectNear(start.up, {0, 1, 0}, 1e-4f, "a flat track keeps the world up");
    ExpectNear(start.rotation * Vec3::Forward, start.forward, 1e-4f, "rotation's forward is the tangent");
    const TrackSample end = track.Evaluate(1.0);
    ExpectNear(end.forward, {1, 0, 0}, 1e-2f, "ends along +x");

    // A rising track: the up stays square to the tangent.
    SplineTrack& ramp = MakeTrack({{0, 0, 0}, {0, 10, 10}});
    const TrackSample mid = ramp.Evaluate(0.5);
    EXPECT_NEAR(glm::dot(mid.up, mid.forward), 0.0f, 1e-4f);
    EXPECT_GT(mid.up.y, 0.7f);

    // Roll turns the up about the tangent as an Euler z angle does.
    track.roll = {90, 90, 90};
    // The roll has one angle per point and is changed after the track was built, so the track is
    // built again before it is sampled.
    track.Rebuild();
    ExpectNear(track.Evaluate(0.0).up, Quat::Euler(0, 0, 90) * Vec3::Up, 1e-3f, "banked");
}

TEST_F(SplineTrackTest, PointsAreInTheTrackObjectsSpaceAndMovingItIsNoticed) {
    SplineTrack& track = MakeTrack({{0, 0, 0}, {0, 0, 10}});
    // No Rebuild follows the moves in this test: the track must notice a changed transform by
    // itself.
    track.transform().SetPosition({5, 0, 0});
    ExpectNear(track.EvaluatePosition(1.0), {5, 0, 10}, 1e-4f, "moved");
    // Doubling z stretches the 10 local units to 20 in the world.
    track.transform().SetLocalScale({1, 1, 2});
    EXPECT_NEAR(track.Length(), 20.0, 1e-3) << "length in world units";
    // The turn sends local +z to world +x, on top of the position and scale already set: 5 + 10 *
    // 2 = 25.
    track.transform().SetEulerAngles({0, 90, 0});
    ExpectNear(track.EvaluatePosition(1.0), {25, 0, 0}, 1e-3f, "turned");
}

TEST_F(SplineTrackTest, AClosedTrackRunsBackToItsFirstPoint) {
    // The four points form a square with sides of about 14.1. The straight sides add up to 56.6
    // with the closing one and 42.4 without it, so a length above 50 shows that the closing piece
    // is measured.
    SplineTrack& track = MakeTrack({{0, 0, 0}, {10, 0, 10}, {0, 0, 20}, {-10, 0, 10}}, true);
    ExpectNear(track.EvaluatePosition(1.0), {0, 0, 0}, 1e-3f, "1 is 0");
    // Past the end of a closed track the fraction wraps, so 1.25 is the same place as 0.25.
    ExpectNear(track.EvaluatePosition(1.25), track.EvaluatePosition(0.25), 1e-4f, "wraps");
    EXPECT_GT(track.Length(), 50.0);
}

TEST_F(SplineTrackTest, TooFewOrBadPointsGiveAPlaceAndAMessageNotACrash) {
    LogCapture log;
    SplineTrack& none = MakeTrack({});
    // Moved after the build, so the fallback position must come from the current transform.
    none.transform().SetPosition({1, 2, 3});
    EXPECT_EQ(none.Length(), 0.0);
    ExpectNear(none.EvaluatePosition(0.5), {1, 2, 3}, 0, "the track's own place");
    SplineTrack& one = MakeTrack({{4, 0, 0}});
    ExpectNear(one.EvaluatePosition(0.7), {4, 0, 0}, 0, "its only point");
    // The first segment has no length, so a direction worked out by dividing by it would be NaN.
    // The check on forward guards the very start, where that segment lies.
    SplineTrack& twice = MakeTrack({{0, 0, 0}, {0, 0, 0}, {0, 0, 5}});
    EXPECT_NEAR(twice.Length(), 5.0, 1e-3) << "a repeated point adds nothing";
    EXPECT_FALSE(std::isnan(twice.Evaluate(0.0).forward.x));

    SplineTrack& bad = MakeTrack({{0, 0, 0}, {0, NAN, 5}});
    // Shorter than the list of points on purpose; validation must cope with the lists differing in
    // length.
    bad.roll = {INFINITY};
    bad.OnValidate();
    // One bad coordinate resets the whole point to zero: the valid z of 5 is not kept.
    EXPECT_EQ(bad.points[1], Vec3::Zero);
    EXPECT_EQ(bad.roll[0], 0.0f);
    // The message names the index, so whoever edits the scene can find the entry.
    EXPECT_EQ(log.Count(LogLevel::Error, "points[1]"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "roll[0]"), 1);
}

}  // namespace
