// The same run gives the same physics: a tumbling pile of bodies with a trigger, run twice in fresh worlds,
// ends with bit-identical placements and the same contacts in the same order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using namespace engine;
using testing_support::PhysicsTest;

// Builds a pile of 30 tilted boxes above a trigger zone, lets it fall, and reduces the run to two
// results: a hash of the final placements and the ordered list of trigger entries. Note writes
// entries through g_log, which Run points at its caller's list only while a run lasts. The test
// then compares two such runs.
std::vector<std::string>* g_log = nullptr;

class Note : public Component {
public:
    void OnTriggerEnter(Collider& other) override {
        if (g_log) g_log->push_back(gameObject().Name() + "<-" + other.gameObject().Name());
    }
};

class PhysicsDeterminismTest : public PhysicsTest {
protected:
    std::uint64_t Run(std::vector<std::string>& contacts) {
        MakeWorld();
        g_log = &contacts;
        Ground();
        GameObject& zone = Object("Zone", {0, 1, 0});
        Box(zone, {4, 2, 4}, true);
        zone.AddComponent<Note>();
        std::vector<Rigidbody*> bodies;
        // Layers of nine on a 3 by 3 grid: i = 13 gives x = 0, z = 0 and height 3.1, and the last
        // three boxes start a fourth layer at 5.3.
        for (int i = 0; i < 30; ++i) {
            const float x = static_cast<float>(i % 3) * 1.05f - 1.05f;
            const float z = static_cast<float>((i / 3) % 3) * 1.05f - 1.05f;
            Rigidbody& rb = Body("B" + std::to_string(i), {x, 2.0f + static_cast<float>(i / 9) * 1.1f, z});
            rb.transform().SetEulerAngles({static_cast<float>(i * 7), static_cast<float>(i * 13), 0});
            rb.AddImpulse({0.1f * static_cast<float>(i % 5) - 0.2f, 0, 0});
            bodies.push_back(&rb);
        }
        world->Step(200, 1.0 / 60.0);
        std::uint64_t hash = 1469598103934665603ull;
        auto mix = [&](float f) {
            // Mixes the raw bits, so even 0.0 and -0.0 count as different, and the order of the
            // values matters.
            std::uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        };
        for (Rigidbody* rb : bodies) {
            const Vector3 p = rb->transform().Position();
            const Quaternion q = rb->transform().Rotation();
            for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z})
                mix(f);
        }
        // The list belongs to the caller, so later callbacks must not reach it.
        g_log = nullptr;
        return hash;
    }
};

TEST_F(PhysicsDeterminismTest, TheSameRunGivesTheSameResult) {
    std::vector<std::string> first, second;
    const std::uint64_t a = Run(first);
    const std::uint64_t b = Run(second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first, second);
    // Two empty lists would also be equal.
    EXPECT_GT(first.size(), 20u);  // most bodies went through the zone
}

}  // namespace
