// How a frame's meshes become instanced draws, without a graphics context: groups that share a mesh, detail,
// winding and shader features, the frame's order kept inside each group and among see-through meshes, what
// the camera or the shadow map cannot use left out, the lean shader variants chosen only where nothing
// needs the features they leave out, and the lower details for what is small on the screen.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/InstanceBatcher.h"

using namespace engine;

namespace {

MeshDraw Draw(PrimitiveMesh mesh, Vector3 at, float alpha = 1.0f, Vector3 scale = {1, 1, 1}) {
    MeshDraw d;
    d.mesh = mesh;
    d.model = glm::scale(glm::translate(Matrix4x4(1.0f), at), scale);
    d.color = Color(0.5f, 0.5f, 0.5f, alpha);
    return d;
}

// A camera at the origin looking along +z (the engine's forward), as the frame builder describes one.
LitView View(float farClip = 100.0f) {
    LitView v;
    v.viewProj = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, farClip) *
                 glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
    v.pixelsPerUnit = 500.0f;
    v.fogStart = farClip * 0.6f;
    return v;
}

// A shadow map's volume: a box 10 wide around (0, 0, 5), seen from straight above.
Matrix4x4 LightBox() {
    return glm::ortho(-5.0f, 5.0f, -5.0f, 5.0f, 0.0f, 20.0f) *
           glm::lookAt(Vector3(0, 10, 5), Vector3(0, 0, 5), Vector3(0, 0, 1));
}

Vector3 At(const Matrix4x4& m) {
    return Vector3(m[3]);
}

TEST(InstanceBatcherTest, GroupsShareMeshWindingAndTransparencyAndKeepTheFramesOrder) {
    // Frame order: the batcher must not rely on it being sorted by mesh.
    const std::vector<MeshDraw> frame = {
        Draw(PrimitiveMesh::Cube, {0, 0, 5}),                  // 0: opaque cubes
        Draw(PrimitiveMesh::Sphere, {1, 0, 5}),                // 1: opaque sphere
        Draw(PrimitiveMesh::Cube, {2, 0, 6}),                  // 2: opaque cube after the sphere
        Draw(PrimitiveMesh::Cube, {-2, 0, 5}, 1, {-1, 1, 1}),  // 3: mirrored cube
        Draw(PrimitiveMesh::Sphere, {0, 1, 8}, 0.5f),          // 4, 5: see-through spheres
        Draw(PrimitiveMesh::Sphere, {0, 2, 8}, 0.5f),
        Draw(PrimitiveMesh::Cube, {0, 3, 8}, 0.5f),    // 6: a see-through cube between them
        Draw(PrimitiveMesh::Sphere, {0, 4, 8}, 0.5f),  // 7
    };
    InstanceBatcher b;
    b.BuildLit(frame, View());
    struct Expected {
        PrimitiveMesh mesh;
        bool mirrored, blended;
        std::vector<int> members;
    };
    const std::vector<Expected> expected = {
        {PrimitiveMesh::Cube, false, false, {0, 2}}, {PrimitiveMesh::Cube, true, false, {3}},
        {PrimitiveMesh::Sphere, false, false, {1}},  {PrimitiveMesh::Sphere, false, true, {4, 5}},
        {PrimitiveMesh::Cube, false, true, {6}},     {PrimitiveMesh::Sphere, false, true, {7}},
    };
    ASSERT_EQ(b.LitGroups().size(), expected.size());
    for (std::size_t g = 0; g < expected.size(); ++g) {
        const InstanceGroup& group = b.LitGroups()[g];
        const Expected& e = expected[g];
        EXPECT_EQ(group.mesh, e.mesh) << "group " << g;
        EXPECT_EQ(group.mirrored, e.mirrored) << "group " << g;
        EXPECT_EQ(group.blended, e.blended) << "group " << g;
        ASSERT_EQ(group.count, e.members.size()) << "group " << g;
        for (std::size_t i = 0; i < e.members.size(); ++i) {
            const LitInstance& inst = b.LitInstances()[group.first + i];
            const MeshDraw& d = frame[static_cast<std::size_t>(e.members[i])];
            EXPECT_EQ(At(inst.model), At(d.model)) << "group " << g << " instance " << i;
            EXPECT_EQ(inst.color.a, d.color.a);
        }
    }
}

TEST(InstanceBatcherTest, LeavesOutWhatTheCameraCannotSee) {
    std::vector<MeshDraw> frame = {
        Draw(PrimitiveMesh::Cube, {0, 0, 5}),     // in view
        Draw(PrimitiveMesh::Cube, {0, 0, -5}),    // behind the camera
        Draw(PrimitiveMesh::Cube, {0, 0, 150}),   // beyond the far plane
        Draw(PrimitiveMesh::Cube, {60, 0, 5}),    // far off to the side
        Draw(PrimitiveMesh::Cube, {3.2f, 0, 5}),  // its corner reaches into the view
        Draw(PrimitiveMesh::Cube, {0, 0, 6}),     // on a layer the camera leaves out
    };
    frame[5].layer = 4;
    LitView view = View();
    view.cullingMask = ~(1 << 4);
    InstanceBatcher b;
    b.BuildLit(frame, view);
    ASSERT_EQ(b.LitInstances().size(), 2u);
    EXPECT_EQ(At(b.LitInstances()[0].model), Vector3(0, 0, 5));
    EXPECT_EQ(At(b.LitInstances()[1].model), Vector3(3.2f, 0, 5));
}

TEST(InstanceBatcherTest, ChoosesTheLeanVariantsWhereNothingNeedsTheirFeatures) {
    struct Case {
        const char* what;
        Vector3 at;
        float mapAt;  // where along z the shadow map's volume is centred
        bool shadows, receive;
        std::uint8_t features;
        Vector3 scale = {1, 1, 1};
    };
    // The fog begins 60 from the camera; the cube reaches 0.87 from its centre.
    const Case cases[] = {
        {"near, in the shadow map", {0, 0, 5}, 5, true, true, LitFeature::Shadows},
        {"near, shadows off", {0, 0, 5}, 5, false, true, 0},
        {"near, receiving none", {0, 0, 5}, 5, true, false, 0},
        {"outside the shadow map", {0, 0, 30}, 5, true, true, 0},
        {"just short of the fog", {0, 0, 59}, 5, false, true, 0},
        {"reaching into the fog", {0, 0, 59.5f}, 5, false, true, LitFeature::Fog},
        {"in fog and shadow map alike",
         {0, 0, 59.5f},
         59.5f,
         true,
         true,
         LitFeature::Fog | LitFeature::Shadows},
        {"scaled alike along every axis", {0, 0, 5}, 5, false, true, 0, {2, 2, 2}},
        {"mirrored, scaled alike", {0, 0, 5}, 5, false, true, 0, {-2, 2, 2}},
        {"stretched", {0, 0, 5}, 5, false, true, LitFeature::Stretched, {1, 2, 1}},
    };
    for (const Case& c : cases) {
        std::vector<MeshDraw> frame = {Draw(PrimitiveMesh::Cube, c.at, 1.0f, c.scale)};
        frame[0].receiveShadows = c.receive;
        LitView view = View();
        view.shadows = c.shadows;
        view.lightViewProj = LightBox() * glm::translate(Matrix4x4(1.0f), Vector3(0, 0, 5.0f - c.mapAt));
        InstanceBatcher b;
        b.BuildLit(frame, view);
        ASSERT_EQ(b.LitGroups().size(), 1u) << c.what;
        EXPECT_EQ(b.LitGroups()[0].features, c.features) << c.what;
    }
    // Rotated under a stretched parent: sheared, though no axis of its own is scaled.
    std::vector<MeshDraw> frame = {Draw(PrimitiveMesh::Cube, {0, 0, 5})};
    frame[0].model = frame[0].model * glm::scale(Matrix4x4(1.0f), Vector3(1, 2, 1)) *
                     glm::rotate(Matrix4x4(1.0f), 0.6f, Vector3(0, 0, 1));
    InstanceBatcher b;
    b.BuildLit(frame, View());
    ASSERT_EQ(b.LitGroups().size(), 1u);
    EXPECT_EQ(b.LitGroups()[0].features, LitFeature::Stretched) << "sheared";
}

TEST(InstanceBatcherTest, RoundMeshesSmallOnTheScreenTakeALowerDetail) {
    const std::vector<MeshDraw> frame = {
        Draw(PrimitiveMesh::Sphere, {0, 0, 3}),   // 83 pixels in radius
        Draw(PrimitiveMesh::Sphere, {0, 0, 25}),  // 10 pixels
        Draw(PrimitiveMesh::Sphere, {0, 0, 80}),  // 3 pixels
        Draw(PrimitiveMesh::Cylinder, {0, 0, 25}),
        Draw(PrimitiveMesh::Cylinder, {0, 0, 80}),
        Draw(PrimitiveMesh::Cube, {0, 0, 80}),                     // a cube has one detail
        Draw(PrimitiveMesh::Sphere, {0, 0, 80}, 1, {20, 20, 20}),  // large, however far
    };
    InstanceBatcher b;
    b.BuildLit(frame, View());
    auto detailOf = [&](std::size_t index) {
        const MeshDraw& d = frame[index];
        for (const InstanceGroup& g : b.LitGroups())
            for (std::uint32_t i = g.first; i < g.first + g.count; ++i)
                if (g.mesh == d.mesh && b.LitInstances()[i].model == d.model) return g.detail;
        ADD_FAILURE() << "mesh " << index << " is not drawn";
        return MeshDetail::Full;
    };
    EXPECT_EQ(detailOf(0), MeshDetail::Full);
    EXPECT_EQ(detailOf(1), MeshDetail::Low);
    EXPECT_EQ(detailOf(2), MeshDetail::Least);
    EXPECT_EQ(detailOf(3), MeshDetail::Low);
    EXPECT_EQ(detailOf(4), MeshDetail::Least);
    EXPECT_EQ(detailOf(5), MeshDetail::Full);
    EXPECT_EQ(detailOf(6), MeshDetail::Full) << "large, however far";
}

TEST(InstanceBatcherTest, ShadowCastersAreOpaqueCastersWhoseShadowCanFallWithinTheShadowDistance) {
    std::vector<MeshDraw> frame = {
        Draw(PrimitiveMesh::Cube, {0, 0, 5}),        // casts
        Draw(PrimitiveMesh::Cube, {1, 0, 5}),        // does not cast
        Draw(PrimitiveMesh::Cube, {2, 0, 5}, 0.5f),  // see-through
        Draw(PrimitiveMesh::Cube, {0, 0, 40}),       // outside the map's volume
        Draw(PrimitiveMesh::Sphere, {-2, 0, 5}),     // casts, another mesh
        Draw(PrimitiveMesh::Cube, {4.5f, 0, 9.5f}),  // in the map, but farther than the shadow distance
    };
    frame[1].castShadows = false;
    ShadowView view;
    view.lightViewProj = LightBox();
    view.lightDirection = {0, -1, 0};
    view.cameraPosition = {0, 2, 0};
    view.shadowDistance = 8.0f;
    view.texelsPerUnit = 100.0f;
    InstanceBatcher b;
    b.BuildShadow(frame, view);
    ASSERT_EQ(b.ShadowGroups().size(), 2u);
    EXPECT_EQ(b.ShadowGroups()[0].mesh, PrimitiveMesh::Cube);
    EXPECT_EQ(b.ShadowGroups()[0].count, 1u);
    EXPECT_EQ(b.ShadowGroups()[1].mesh, PrimitiveMesh::Sphere);
    ASSERT_EQ(b.ShadowInstances().size(), 2u);
    // Each instance is the caster's whole transform into the light's clip space.
    const Vector4 clip = b.ShadowInstances()[0] * Vector4(0, 0, 0, 1);
    const Vector4 want = LightBox() * Vector4(0, 0, 5, 1);
    EXPECT_NEAR(clip.x, want.x, 1e-5f);
    EXPECT_NEAR(clip.y, want.y, 1e-5f);
    EXPECT_NEAR(clip.z, want.z, 1e-5f);
}

TEST(InstanceBatcherTest, BuffersAreReusedFromFrameToFrame) {
    std::vector<MeshDraw> frame;
    for (int i = 0; i < 50; ++i)
        frame.push_back(
            Draw(static_cast<PrimitiveMesh>(i % 3), {static_cast<float>(i % 5), 0, 5.0f + i * 0.1f}));
    InstanceBatcher b;
    b.BuildLit(frame, View());
    const LitInstance* data = b.LitInstances().data();
    const std::size_t groups = b.LitGroups().size();
    b.BuildLit(frame, View());
    EXPECT_EQ(b.LitInstances().data(), data);
    EXPECT_EQ(b.LitGroups().size(), groups) << "the same scene gives the same groups";
}

}  // namespace
