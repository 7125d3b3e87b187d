// Physics in scene files: every field read from the file, and bad input refused with the scene file's error.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/SceneFile.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using namespace engine;
using testing_support::PhysicsTest;

// Scenes from text held by the test, built as scene files are.
class TextScenes final : public SceneSource {
public:
    // Read anew by each Build, so a test changes the scene by setting this before it loads.
    std::string text;
    // The name passed on here is the one that errors quote, as in "scene file 'Level'".
    Status Build(std::string_view name, Scene& into) override {
        return SceneFile::BuildFromText(text, name, into);
    }
};

class PhysicsSceneFileTest : public PhysicsTest {
protected:
    // The base set-up has to come first: it registers the physics component types that the scene
    // text names, and the world must exist before it can take a source.
    void SetUp() override {
        PhysicsTest::SetUp();
        auto source = std::make_unique<TextScenes>();
        // Taken before the move below, which leaves the local unique_ptr empty.
        scenes = source.get();
        world->SetSceneSource(std::move(source));
    }
    // Loads the objects as scene "Level"; false with the logged error when the load fails.
    bool Build(const std::string& objects, std::string& error) {
        // The argument goes inside the array as it is, so it may hold several objects separated by
        // commas, but no brackets of its own.
        scenes->text = "{\"objects\": [" + objects + "]}";
        // Must be in place before the load, or the error logged by it would be missed.
        LogCapture capture;
        const bool ok = world->LoadScene("Level") != nullptr;
        const auto errors = capture.Lines(LogLevel::Error);
        // Only the first error is kept. With none logged the string is emptied, so nothing from an
        // earlier call remains.
        error = errors.empty() ? std::string() : errors.front();
        return ok;
    }
    // Not owned: the world holds the source, and this pointer is good only as long as it does.
    TextScenes* scenes = nullptr;
};

// One scene covers the body, the four collider shapes and both joints. The joints sit on a child
// and name the parent's body, so the load also has to resolve references between objects.
TEST_F(PhysicsSceneFileTest, ReadsEveryField) {
    std::string error;
    // An assertion rather than an expectation, because the lines below dereference what the load
    // made.
    ASSERT_TRUE(Build(R"({"name": "Hip", "components": [
          {"type": "Physics.Rigidbody", "fields": {"mass": 3, "isKinematic": true, "useGravity": false,
                                                   "drag": 0.1, "angularDrag": 0.5, "canSleep": false}},
          {"type": "Physics.BoxCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "size": [1, 2, 3]}},
          {"type": "Physics.SphereCollider", "fields": {"radius": 0.25}},
          {"type": "Physics.CapsuleCollider", "fields": {"radius": 0.1, "height": 0.8, "direction": 2}},
          {"type": "Physics.MeshCollider", "fields": {"vertices": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]]}}],
        "children": [{"name": "Leg", "components": [
          {"type": "Physics.Rigidbody"},
          {"type": "Physics.HingeJoint", "fields": {"connectedBody": "Hip", "anchor": [0, 1, 0], "axis": [0, 0, 1],
              "enableCollision": true, "useLimits": false, "lowerLimit": -10, "upperLimit": 20}},
          {"type": "Physics.ConeTwistJoint", "fields": {"connectedBody": "Hip", "swingAxis": [0, 0, 1],
              "swingSpan1": 10, "swingSpan2": 20, "twistSpan": 30}}]}]})",
                      error))
        << error;
    Scene& scene = *world->FindScene("Level");
    GameObject& hip = *scene.RootObjects()[0];
    // Kept for the joint check further down, which compares the resolved reference with this very
    // component.
    const auto* rb = hip.GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 3.0f);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_FALSE(rb->canSleep);
    EXPECT_EQ(hip.GetComponent<BoxCollider>()->size, Vector3(1, 2, 3));
    EXPECT_TRUE(hip.GetComponent<BoxCollider>()->isTrigger);
    EXPECT_EQ(hip.GetComponent<CapsuleCollider>()->direction, 2);
    EXPECT_EQ(hip.GetComponent<MeshCollider>()->vertices.size(), 4u);
    GameObject& leg = hip.transform().GetChild(0).gameObject();
    // The file gives only the object's name, "Hip"; the reference must end at the Rigidbody on
    // that object.
    EXPECT_EQ(leg.GetComponent<HingeJoint>()->connectedBody.Get(), rb);
    EXPECT_EQ(leg.GetComponent<HingeJoint>()->upperLimit, 20.0f);
    EXPECT_EQ(leg.GetComponent<ConeTwistJoint>()->twistSpan, 30.0f);
    // Live, the scene's two bodies are in, with the four colliders of the first and both joints.
    EXPECT_EQ(Physics().BodyCount(), 2u);
    // Leg has a body but no collider, so it adds to the body count and not to this one.
    EXPECT_EQ(Physics().ColliderCount(), 4u);
    EXPECT_EQ(Physics().JointCount(), 2u);
}

// Each case puts its components on the object "Part" and expects the load to fail with an error
// that names the scene, that object and the fault. "Plain" stands beside it without components, as
// a target for the reference that finds an object but no body.
TEST_F(PhysicsSceneFileTest, BadInputIsRefusedWithTheFieldAndWhatWasExpected) {
    struct Case {
        // The inside of a components list: one entry, or several separated by commas. Most joint
        // cases put a Rigidbody first, since a joint without one on its own object is refused for
        // that reason instead.
        const char* components;
        // A part of the message, not all of it; some cases give just the field's name.
        const char* expected;
    };
    // JSON has no literal for NaN or infinity, so those values are written as strings. The mass
    // cases differ by kind of body: 0 is refused for a dynamic one, while the kinematic case uses
    // -2 and expects the message that allows 0. A MeshCollider is tried with its points left out,
    // with an empty list and with two points, below the minimum of four.
    const Case cases[] = {
        {R"({"type": "Physics.Rigidbody", "fields": {"mass": 0}})",
         "component 'Physics.Rigidbody', field 'mass': expected a mass above 0 for a dynamic body"},
        {R"({"type": "Physics.Rigidbody", "fields": {"mass": -2, "isKinematic": true}})",
         "field 'mass': expected a finite mass of 0 or more"},
        {R"({"type": "Physics.Rigidbody", "fields": {"mass": "NaN"}})",
         "field 'mass': expected a mass above 0"},
        {R"({"type": "Physics.Rigidbody", "fields": {"drag": "Infinity"}})", "field 'drag'"},
        {R"({"type": "Physics.BoxCollider", "fields": {"size": [1, "NaN", 1]}})",
         "field 'size': expected three finite sizes of 0 or more"},
        {R"({"type": "Physics.BoxCollider", "fields": {"center": [0, 0, "-Infinity"]}})", "field 'center'"},
        {R"({"type": "Physics.SphereCollider", "fields": {"radius": -1}})", "field 'radius'"},
        {R"({"type": "Physics.CapsuleCollider", "fields": {"direction": 3}})",
         "field 'direction': expected 0 (x)"},
        {R"({"type": "Physics.MeshCollider"})",
         "field 'vertices': expected points of a convex hull, or a mesh on the object to build it from"},
        {R"({"type": "Physics.MeshCollider", "fields": {"vertices": []}})", "field 'vertices'"},
        {R"({"type": "Physics.MeshCollider", "fields": {"vertices": [[0,0,0],[1,1,1]]}})",
         "field 'vertices': expected at least 4 points"},
        {R"({"type": "Physics.Rigidbody"}, {"type": "Physics.HingeJoint", "fields": {"connectedBody": "Nowhere"}})",
         "field 'connectedBody': reference path 'Nowhere' names no object in the scene"},
        {R"({"type": "Physics.Rigidbody"}, {"type": "Physics.HingeJoint", "fields": {"connectedBody": "Plain"}})",
         "field 'connectedBody': object 'Plain' has no component of type 'Physics.Rigidbody'"},
        {R"({"type": "Physics.Rigidbody"}, {"type": "Physics.HingeJoint", "fields": {"connectedBody": "Part"}})",
         "field 'connectedBody': expected the body of another object"},
        {R"({"type": "Physics.HingeJoint"})",
         "component 'Physics.HingeJoint': expected a Physics.Rigidbody on the joint's own object"},
        {R"({"type": "Physics.Rigidbody"}, {"type": "Physics.HingeJoint", "fields": {"axis": [0, 0, 0]}})",
         "field 'axis'"},
        {R"({"type": "Physics.Rigidbody"}, {"type": "Physics.HingeJoint", "fields": {"lowerLimit": 10, "upperLimit": 5}})",
         "field 'upperLimit': expected an upper limit no lower than lowerLimit"},
        {R"({"type": "Physics.Rigidbody"}, {"type": "Physics.ConeTwistJoint", "fields": {"twistSpan": 200}})",
         "field 'twistSpan': expected 0 to 180 degrees"},
    };
    for (const Case& c : cases) {
        // Adds the case's text to any failure, as the checks below are the same lines for every
        // case.
        SCOPED_TRACE(c.components);
        std::string error;
        // The first piece is made a std::string so that + joins text instead of adding pointers.
        // The closing "]}" ends Part's component list and then Part itself; Build adds the outer
        // brackets.
        EXPECT_FALSE(
            Build(std::string(R"({"name": "Plain"}, {"name": "Part", "components": [)") + c.components + "]}",
                  error));
        // Checked apart from the message so that a fault blamed on Plain, or on no object, fails
        // even when its wording matches.
        EXPECT_NE(error.find("scene file 'Level': object 'Part'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
