// Fixed inputs give the same world: a hash of every transform after N frames is the same in two runs.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/sequence/Sequence.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Wanders with random steps, follows the first touch sideways, and now and then spawns or removes a copy.
class Wanderer : public Component {
public:
    Vector3 velocity{0.0f};
    void Start() override { StartSequence(*this, Pulse()); }
    void Update() override {
        velocity += Vector3(Random::Range(-1.0f, 1.0f), 0.0f, Random::Range(-1.0f, 1.0f)) * Time::DeltaTime();
        if (Input::TouchCount() > 0) velocity.x += Input::GetTouch(0).deltaPosition.x * 0.001f;
        transform().SetLocalPosition(transform().LocalPosition() + velocity * Time::DeltaTime());
        transform().Rotate({0.0f, 45.0f * Time::DeltaTime(), 0.0f});
        if (Random::Value() < 0.01f && transform().Parent() == nullptr)
            Instantiate(gameObject(), &transform());
        if (Random::Value() < 0.005f && transform().Parent() != nullptr) Destroy(gameObject());
    }
    Sequence Pulse() {
        for (;;) {
            co_await WaitForSeconds{0.25f};
            transform().SetLocalScale(transform().LocalScale() * 1.01f);
        }
    }
    void VisitFields(FieldVisitor& v) override { v("velocity", velocity); }
};

std::uint64_t HashWorld() {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    for (Transform* t : FindObjectsOfType<Transform>(true)) {
        const Vector3 p = t->Position();
        const Quaternion q = t->Rotation();
        const Vector3 s = t->LossyScale();
        mix(&p, sizeof p);
        mix(&q, sizeof q);
        mix(&s, sizeof s);
    }
    return h;
}

std::uint64_t RunWorld(std::uint32_t seed, int frames) {
    World world;
    Random::InitState(seed);
    for (int i = 0; i < 20; ++i) {
        GameObject& go = GameObject::Create("w" + std::to_string(i));
        go.transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        go.AddComponent<Wanderer>();
    }
    for (int f = 0; f < frames; ++f) {
        if (f == 30) world.Feed().TouchDown(0, {100, 100});
        if (f > 30 && f < 90) world.Feed().TouchMove(0, {100.0f + static_cast<float>(f - 30) * 3.0f, 100});
        if (f == 90) world.Feed().TouchUp(0, {280, 100});
        world.Frame(1.0 / 60.0);
    }
    return HashWorld() ^ world.ObjectCount();
}

}  // namespace

TEST(Determinism, SameInputsGiveTheSameTransformsAfterManyFrames) {
    Log::SetEcho(false);
    const std::uint64_t a = RunWorld(99, 600);
    const std::uint64_t b = RunWorld(99, 600);
    const std::uint64_t c = RunWorld(100, 600);
    Log::SetEcho(true);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c) << "the hash does depend on what happened";
}
