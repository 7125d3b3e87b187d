// Fixed inputs give the same world: a hash of every transform after N frames is the same in two runs. The
// run has all that moves things: Update with random steps and touches, timed sequences, tweens with their
// delays, loops and completion callbacks, cloning and destruction, and a scene loaded and unloaded on the
// way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/Tween.h"
#include "support/CodeScenes.h"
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
            if (Random::Value() < 0.3f) {
                // A hop whose end the sequence waits for; it may be killed with its object on the way.
                const Vector3 to = transform().LocalPosition() + Vector3(Random::Range(-1.0f, 1.0f), 0, 1);
                co_await WaitForTween(Tween::LocalJump(transform(), to, 0.5f, 1 + Random::Range(0, 3), 0.4f)
                                          .SetEase(static_cast<Ease>(Random::Range(0, 31))));
            }
            if (Random::Value() < 0.2f) {
                // A turn that loops a few times, then a delayed nudge from its completion.
                Transform& t = transform();
                Tween::LocalRotateEuler(t, {0, Random::Range(-90.0f, 90.0f), 0}, 0.3f)
                    .SetLoops(1 + Random::Range(0, 3), LoopType::Yoyo)
                    .SetDelay(Random::Range(0.0f, 0.2f))
                    .OnComplete([&t] {
                        Tween::DelayedCall(0.1f, [&t] {
                            t.Translate({0, 0.1f, 0});
                        }).SetOwner(t.gameObject());
                    });
            }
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

struct RunResult {
    std::uint64_t hash = 0;
    std::size_t mostTweens = 0;  // the most tweens running at the end of a frame
    bool levelSeen = false;      // the level was loaded, and then unloaded
};

RunResult RunWorld(std::uint32_t seed, int frames) {
    RunResult run;
    World world;
    Random::InitState(seed);
    // A level of a few more wanderers, placed by the random source when it is built.
    testing_support::CodeScenes& scenes = testing_support::InstallCodeScenes(world);
    scenes.builders["Level"] = [](Scene& s) {
        for (int i = 0; i < 5; ++i) {
            GameObject& go = GameObject::Create("level" + std::to_string(i), &s);
            go.transform().SetPosition({Random::Range(-5.0f, 5.0f), 0.0f, Random::Range(0.0f, 10.0f)});
            go.AddComponent<Wanderer>();
        }
    };
    for (int i = 0; i < 20; ++i) {
        GameObject& go = GameObject::Create("w" + std::to_string(i));
        go.transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        go.AddComponent<Wanderer>();
    }
    for (int f = 0; f < frames; ++f) {
        if (f == 30) world.Feed().TouchDown(0, {100, 100});
        if (f > 30 && f < 90) world.Feed().TouchMove(0, {100.0f + static_cast<float>(f - 30) * 3.0f, 100});
        if (f == 90) world.Feed().TouchUp(0, {280, 100});
        if (f == 120) world.LoadSceneAsync("Level");
        if (f == 450)
            if (Scene* level = world.FindScene("Level")) world.UnloadSceneAsync(*level);
        world.Frame(1.0 / 60.0);
        run.mostTweens = std::max(run.mostTweens, Tween::ActiveCount());
        if (f == 300) run.levelSeen = world.FindScene("Level") != nullptr;
        if (f == 500) run.levelSeen = run.levelSeen && world.FindScene("Level") == nullptr;
    }
    run.hash = HashWorld() ^ world.ObjectCount() ^ (static_cast<std::uint64_t>(Tween::ActiveCount()) << 48);
    return run;
}

}  // namespace

TEST(Determinism, SameInputsGiveTheSameTransformsAfterManyFrames) {
    Log::SetEcho(false);
    const RunResult a = RunWorld(99, 600);
    const RunResult b = RunWorld(99, 600);
    const RunResult c = RunWorld(100, 600);
    Log::SetEcho(true);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_NE(a.hash, c.hash) << "the hash does depend on what happened";
    EXPECT_GE(a.mostTweens, 5u) << "tweens were part of the run";
    EXPECT_TRUE(a.levelSeen) << "a scene was loaded and unloaded during the run";
}
