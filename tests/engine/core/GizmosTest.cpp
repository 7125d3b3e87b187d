#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Gizmos.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class Gizmo : public WorldTest {};

// Stands in for a renderer: counts the segments it would draw in the render phase.
class LineCounter final : public Subsystem {
public:
    // Keeps only the count, because the lines themselves are dropped when the frame ends.
    void OnRender() override { seen.push_back(Gizmos::Lines().size()); }
    std::vector<std::size_t> seen;
};

class LineDrawer : public Component {
public:
    void Update() override { Gizmos::DrawLine(Vec3::Zero, Vec3::Up); }
};

}  // namespace

TEST_F(Gizmo, LinesArePlacedByTheCurrentMatrixWhichCanBeRestored) {
    EXPECT_EQ(Gizmos::Matrix(), Matrix4x4(1.0f));
    Gizmos::DrawLine({1, 2, 3}, {4, 5, 6});

    const Matrix4x4 saved = Gizmos::Matrix();
    // Scales first and moves second: (1, 0, 0) becomes (2, 0, 0) and then (12, 0, 0), and (0, 1,
    // 0) ends at (10, 2, 0).
    const Matrix4x4 m = glm::scale(glm::translate(Matrix4x4(1.0f), {10, 0, 0}), {2, 2, 2});
    Gizmos::SetMatrix(m);
    EXPECT_EQ(Gizmos::Matrix(), m);
    Gizmos::DrawLine({1, 0, 0}, {0, 1, 0});
    Gizmos::SetMatrix(saved);
    Gizmos::DrawLine({0, 0, 0}, {0, 0, 1});

    const auto& lines = Gizmos::Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].from, Vector3(1, 2, 3));
    EXPECT_EQ(lines[0].to, Vector3(4, 5, 6));
    EXPECT_EQ(lines[1].from, Vector3(12, 0, 0));
    EXPECT_EQ(lines[1].to, Vector3(10, 2, 0));
    EXPECT_EQ(lines[2].to, Vector3(0, 0, 1));
}

TEST_F(Gizmo, WireSphereIsThreeClosedCirclesOfTheRadius) {
    const Vector3 center{1, -2, 3};
    Gizmos::DrawWireSphere(center, 2.5f);
    const auto& lines = Gizmos::Lines();
    ASSERT_EQ(lines.size(), 3u * Gizmos::CircleSegments);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(Distance(lines[i].from, center), 2.5f, 1e-5f) << i;
        // Segments are stored circle after circle. With n segments each, segment n - 1 wraps to 0
        // and 2n - 1 wraps to n, so a circle never links to the next one.
        const std::size_t next = (i % Gizmos::CircleSegments == Gizmos::CircleSegments - 1)
                                     ? i + 1 - Gizmos::CircleSegments
                                     : i + 1;
        EXPECT_EQ(lines[i].to, lines[next].from) << "each circle closes on itself, segment " << i;
    }
    // One circle in each axis plane through the centre.
    for (int axis = 0; axis < 3; ++axis) {
        const int plane = 2 - axis;  // xy keeps z, xz keeps y, yz keeps x
        for (int i = 0; i < Gizmos::CircleSegments; ++i)
            EXPECT_EQ(lines[static_cast<std::size_t>(plane * Gizmos::CircleSegments + i)].from[axis],
                      center[axis]);
    }
}

TEST_F(Gizmo, TheRenderPhaseSeesThisFramesLinesAndTheFrameEndDropsThem) {
    LineCounter& renderer = world->GetSubsystem<LineCounter>();
    GameObject::Create("drawer").AddComponent<LineDrawer>();
    // Stays in the list until the first frame ends, so that frame shows two lines, this one and
    // the component's; the second frame shows only the component's.
    Gizmos::DrawLine(Vec3::Zero, Vec3::One);  // before the first frame
    Frames(2);
    EXPECT_EQ(renderer.seen, (std::vector<std::size_t>{2, 1}));
    EXPECT_TRUE(Gizmos::Lines().empty());
}
