/*
 * Checks the one place per type that a component takes by publishing itself and that Instance
 * reads. The latest to publish holds the place, and it reads as null once the holder's object is
 * gone. Destruction takes effect at the end of the frame, so the tests step a frame before they
 * expect null.
 */
#include "game/frame/SceneInstance.h"

#include <gtest/gtest.h>

#include "game/gameplay/Gameplay.h"
#include "support/GameWorld.h"

using namespace Pelorin;

namespace {

// A scene component of the test's own that publishes itself, and can give its place up early.
class Marker : public engine::Component, public SceneInstance<Marker> {
public:
    void Awake() override { Publish(*this); }
    void GiveUp() { Withdraw(*this); }
};

class SceneInstanceTest : public testing_support::GameWorldTest {};

}  // namespace

TEST_F(SceneInstanceTest, TheLastPublishedIsReachedUntilItsObjectIsGone) {
    EXPECT_EQ(Marker::Instance(), nullptr);
    Marker& first = engine::GameObject::Create("first").AddComponent<Marker>();
    EXPECT_EQ(Marker::Instance(), &first);
    Marker& second = engine::GameObject::Create("second").AddComponent<Marker>();
    EXPECT_EQ(Marker::Instance(), &second) << "a later scene's component takes the place";

    first.GiveUp();
    EXPECT_EQ(Marker::Instance(), &second) << "an earlier one cannot give up a place it no longer holds";
    // The first marker lost the place when the second published, so its destruction must not clear
    // it either.
    engine::Destroy(first.gameObject());
    Frames(1);
    EXPECT_EQ(Marker::Instance(), &second);

    engine::Destroy(second.gameObject());
    EXPECT_EQ(Marker::Instance(), &second) << "until the end of the frame the object still exists";
    Frames(1);
    EXPECT_EQ(Marker::Instance(), nullptr) << "gone with its object, without a hook of its own";
}

TEST_F(SceneInstanceTest, TheGameplayRootIsAbsentOnceItsSceneObjectGoes) {
    engine::GameObject& rootObject = engine::GameObject::Create("Gameplay");
    Gameplay& root = rootObject.AddComponent<Gameplay>();
    // The root is reachable straight after AddComponent, with no frame in between.
    EXPECT_EQ(Gameplay::Instance(), &root);
    engine::Destroy(rootObject);
    Frames(1);
    EXPECT_EQ(Gameplay::Instance(), nullptr);
}
