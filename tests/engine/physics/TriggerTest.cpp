// Trigger contacts: once per entry, only between enabled colliders on active objects with a body on one
// side, delivered after the step in a stable order, and safe against changes made by the callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using namespace engine;
using testing_support::PhysicsTest;

std::vector<std::string> g_heard;

// Notes "listener<-other" for every contact it hears, then runs what the test asks of it.
class Listener : public Component {
public:
    std::function<void(Listener&, Collider&)> then;
    void OnTriggerEnter(Collider& other) override {
        g_heard.push_back(gameObject().Name() + "<-" + other.gameObject().Name());
        if (then) then(*this, other);
    }
};

class TriggerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        g_heard.clear();
    }
    // A static trigger box of 2 m at the origin.
    GameObject& Gate() {
        GameObject& gate = Object("Gate");
        Box(gate, {2, 2, 2}, true);
        gate.AddComponent<Listener>();
        return gate;
    }
    // A kinematic 1 m box that listens too.
    Rigidbody& Runner(const std::string& name, Vector3 at) {
        Rigidbody& rb = Kinematic(name, at);
        rb.gameObject().AddComponent<Listener>();
        return rb;
    }
    static void MoveTo(Rigidbody& rb, Vector3 at) { rb.transform().SetPosition(at); }
};

TEST_F(TriggerTest, AnEntryIsHeardOnceOnBothSides) {
    Gate();
    Rigidbody& runner = Runner("Runner", {-5, 0, 0});
    Steps(2);
    EXPECT_TRUE(g_heard.empty());
    MoveTo(runner, {0, 0, 0});
    Steps(1);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"Gate<-Runner", "Runner<-Gate"}));
    // Staying inside, and moving inside, is the same entry.
    MoveTo(runner, {0.4f, 0, 0});
    Steps(10);
    EXPECT_EQ(g_heard.size(), 2u);
    // Out and in again is a new one.
    MoveTo(runner, {5, 0, 0});
    Steps(2);
    MoveTo(runner, {0, 0, 0});
    Steps(2);
    EXPECT_EQ(g_heard.size(), 4u);
}

TEST_F(TriggerTest, AFallingBodyEntersAStaticTrigger) {
    Gate();
    Rigidbody& rb = Body("Ball", {0, 4, 0});
    rb.gameObject().AddComponent<Listener>();
    Steps(60);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"Gate<-Ball", "Ball<-Gate"}));
    // A trigger stops nothing.
    EXPECT_LT(rb.Position().y, -2.0f);
}

TEST_F(TriggerTest, NoContactForDisabledCollidersInactiveObjectsOrTwoStaticOnes) {
    struct Case {
        const char* name;
        std::function<void(GameObject& gate, GameObject& other)> setUp;
    };
    const Case cases[] = {
        {"trigger disabled",
         [](GameObject& gate, GameObject&) { gate.GetComponent<Collider>()->SetEnabled(false); }},
        {"other collider disabled",
         [](GameObject&, GameObject& other) { other.GetComponent<Collider>()->SetEnabled(false); }},
        {"trigger inactive", [](GameObject& gate, GameObject&) { gate.SetActive(false); }},
        {"other inactive", [](GameObject&, GameObject& other) { other.SetActive(false); }},
        {"no body on either side",
         [](GameObject&, GameObject& other) { Destroy(*other.GetComponent<Rigidbody>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_heard.clear();
        GameObject& gate = Gate();
        GameObject& runner = Runner("Runner", {-5, 0, 0}).gameObject();  // its body may go
        c.setUp(gate, runner);
        Steps(1);
        runner.transform().SetPosition({0, 0, 0});
        Steps(3);
        EXPECT_TRUE(g_heard.empty());
        Destroy(gate);
        Destroy(runner);
        Steps(1);
    }
}

TEST_F(TriggerTest, SwitchingOffEndsTheContactAndOnAgainIsANewEntry) {
    GameObject& gate = Gate();
    Rigidbody& runner = Runner("Runner", {0, 0, 0});
    Steps(1);
    ASSERT_EQ(g_heard.size(), 2u);
    gate.GetComponent<Collider>()->SetEnabled(false);
    Steps(1);
    gate.GetComponent<Collider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(g_heard.size(), 4u);
    runner.gameObject().SetActive(false);
    Steps(1);
    runner.gameObject().SetActive(true);
    Steps(1);
    EXPECT_EQ(g_heard.size(), 6u);
}

TEST_F(TriggerTest, EntriesOfOneStepComeInTheOrderTheCollidersJoined) {
    auto run = [this] {
        g_heard.clear();
        GameObject& gate = Gate();
        std::vector<Rigidbody*> runners;
        for (const char* name : {"C", "A", "D", "B"})
            runners.push_back(&Runner(name, {-10, 0, 0}));
        Steps(1);
        // All enter in the same step, in a muddled order of moves.
        for (int i : {2, 0, 3, 1})
            runners[static_cast<std::size_t>(i)]->transform().SetPosition(
                {0.1f * static_cast<float>(i), 0, 0});
        Steps(1);
        std::vector<std::string> heard = g_heard;
        Destroy(gate);
        for (Rigidbody* r : runners)
            Destroy(r->gameObject());
        Steps(1);
        return heard;
    };
    const std::vector<std::string> first = run();
    EXPECT_EQ(first, (std::vector<std::string>{"Gate<-C", "C<-Gate", "Gate<-A", "A<-Gate", "Gate<-D",
                                               "D<-Gate", "Gate<-B", "B<-Gate"}));
    EXPECT_EQ(run(), first);
}

TEST_F(TriggerTest, CallbacksMayDestroyOrDisableAnything) {
    struct Case {
        const char* name;
        std::function<void(Listener&, Collider&)> then;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        // The gate destroys itself: the runner no longer hears a gate that is going, nor does anyone after.
        {"destroy own object", [](Listener& self, Collider&) { Destroy(self.gameObject()); }, {"Gate<-A"}},
        {"destroy the other object",
         [](Listener&, Collider& other) { Destroy(other.gameObject()); },
         {"Gate<-A", "Gate<-B"}},
        {"disable own collider",
         [](Listener& self, Collider&) { self.GetComponent<Collider>()->SetEnabled(false); },
         {"Gate<-A"}},
        {"disable the other collider",
         [](Listener&, Collider& other) { other.SetEnabled(false); },
         {"Gate<-A", "Gate<-B"}},
        {"deactivate own object",
         [](Listener& self, Collider&) { self.gameObject().SetActive(false); },
         {"Gate<-A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_heard.clear();
        GameObject& gate = Gate();
        gate.GetComponent<Listener>()->then = c.then;
        Rigidbody& a = Runner("A", {-10, 0, 0});
        Rigidbody& b = Runner("B", {-10, 0, 0});
        const std::vector<Ref<GameObject>> made{&gate, &a.gameObject(), &b.gameObject()};
        Steps(1);
        a.transform().SetPosition({0, 0, 0});
        b.transform().SetPosition({0.2f, 0, 0});
        Steps(1);
        EXPECT_EQ(g_heard, c.heard);
        // Nothing is heard again in the steps of the same frame or later, and the world stays whole.
        world->Step(1, 0.1);
        Steps(2);
        EXPECT_EQ(g_heard, c.heard);
        // What the callbacks left of the three goes now.
        for (const Ref<GameObject>& left : made)
            if (left) Destroy(*left);
        Steps(1);
        EXPECT_EQ(Physics().CollisionObjectCount(), 0u);
    }
}

TEST_F(TriggerTest, WhatACallbackDestroysLeavesTheWorldBeforeTheNextStepOfTheSameFrame) {
    GameObject& floor = Object("Floor", {0, -0.5f, 5});
    Box(floor, {4, 1, 4});
    Rigidbody& box = Body("Box", {0, 0.5f, 5});
    Steps(100);  // the box rests on the floor
    ASSERT_NEAR(box.Position().y, 0.5f, 0.02f);
    Gate().GetComponent<Listener>()->then = [&floor](Listener&, Collider&) { Destroy(floor); };
    Rigidbody& runner = Runner("Runner", {-5, 0, 0});
    Steps(1);
    runner.transform().SetPosition({0, 0, 0});
    world->Step(1, 0.1);  // five steps: the contact in the first, the box falls in the other four
    EXPECT_NEAR(box.Velocity().y, -9.81f * 0.08f, 0.05f);
    EXPECT_LT(box.Position().y, 0.48f);
}

TEST_F(TriggerTest, ACallbackThatThrowsIsLoggedAndTheOthersStillHear) {
    GameObject& gate = Gate();
    gate.GetComponent<Listener>()->then = [](Listener&, Collider&) { throw std::runtime_error("boom"); };
    Runner("Runner", {0, 0, 0});
    LogCapture capture;
    Steps(1);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"Gate<-Runner", "Runner<-Gate"}));
    EXPECT_EQ(capture.Count(LogLevel::Error, "[physics] OnTriggerEnter on 'Gate' ("), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, ") threw: boom"), 1);
}

TEST_F(TriggerTest, TheCollidersOfOneBodyNeverTouchEachOther) {
    Rigidbody& rb = Runner("Runner", {0, 0, 0});
    Box(rb.gameObject(), {3, 3, 3}, true);  // a sensor on the body itself
    GameObject& hand = Object("Hand", {0, 0, 0}, &rb.transform());
    Box(hand, {0.5f, 0.5f, 0.5f});
    hand.AddComponent<Listener>();
    Steps(3);
    EXPECT_TRUE(g_heard.empty());
    // Another body's collider is heard by the sensor.
    Runner("Other", {1, 0, 0});
    Steps(1);
    EXPECT_NE(std::find(g_heard.begin(), g_heard.end(), "Runner<-Other"), g_heard.end());
}

}  // namespace
