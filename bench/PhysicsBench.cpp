// Benchmarks of the physics world: one fixed step of N awake dynamic boxes on a ground, through the engine's
// components (bodies read from and written to transforms, interpolation, trigger search included), beside the
// same scene in plain Bullet, so the ratio of the two shows what the engine adds. The boxes are dropped from
// 3 m in a grid 1.5 m apart and stepped 50 times before timing, as the reference program does.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float Step = 0.02f;
constexpr int WarmUpSteps = 50;
constexpr float GroundSize = 400.0f;

int Side(int n) {
    return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
}

// One iteration = one frame of exactly one fixed step.
void PhysicsStep(benchmark::State& state, int n) {
    engine::Log::SetEcho(false);
    engine::RegisterPhysicsComponents();
    engine::World world;
    engine::GameObject& ground = engine::GameObject::Create("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().size = {GroundSize, 1.0f, GroundSize};
    ground.GetComponent<engine::BoxCollider>()->OnValidate();
    const int side = Side(n);
    std::vector<engine::Rigidbody*> boxes;
    for (int i = 0; i < n; ++i) {
        engine::GameObject& box = engine::GameObject::Create("Box");
        box.transform().SetPosition(
            {static_cast<float>(i % side) * 1.5f, 3.0f, static_cast<float>(i / side) * 1.5f});
        box.AddComponent<engine::BoxCollider>();
        engine::Rigidbody& rb = box.AddComponent<engine::Rigidbody>();
        rb.canSleep = false;
        rb.angularDrag = 0.0f;
        rb.OnValidate();
        boxes.push_back(&rb);
    }
    for (int i = 0; i < WarmUpSteps; ++i)
        world.Frame(Step);
    for (auto _ : state)
        world.Frame(Step);
    // The scene as a check: every box resting on the ground (height 0.5) and awake.
    double height = 0.0;
    int awake = 0;
    for (engine::Rigidbody* rb : boxes) {
        height += rb->transform().Position().y;
        awake += rb->IsSleeping() ? 0 : 1;
    }
    state.counters["height"] = height / n;
    state.counters["awake"] = awake;
}

// The same scene and step in plain Bullet, with a motion state per body as the engine has.
void BulletRawStep(benchmark::State& state, int n) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    btBoxShape groundShape(btVector3(GroundSize / 2, 0.5f, GroundSize / 2));
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto add = [&](btCollisionShape& shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        motions.push_back(
            std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, motions.back().get(), &shape, inertia)));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    };
    add(groundShape, 0.0f, btVector3(0, -0.5f, 0));
    const int side = Side(n);
    for (int i = 0; i < n; ++i) {
        // One shape per box, as each engine collider has its own.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        btRigidBody* b =
            add(*shapes.back(), 1.0f,
                btVector3(static_cast<float>(i % side) * 1.5f, 3.0f, static_cast<float>(i / side) * 1.5f));
        b->setDamping(0.0f, 0.0f);
        b->setActivationState(DISABLE_DEACTIVATION);
    }
    for (int i = 0; i < WarmUpSteps; ++i)
        world.stepSimulation(Step, 1, Step);
    for (auto _ : state)
        world.stepSimulation(Step, 1, Step);
    double height = 0.0;
    int awake = 0;
    for (std::size_t i = 1; i < bodies.size(); ++i) {
        height += bodies[i]->getWorldTransform().getOrigin().y();
        awake += bodies[i]->isActive() ? 1 : 0;
    }
    state.counters["height"] = height / n;
    state.counters["awake"] = awake;
    for (auto& b : bodies)
        world.removeRigidBody(b.get());
}

void BM_PhysicsStep100(benchmark::State& state) {
    PhysicsStep(state, 100);
}
void BM_BulletRawStep100(benchmark::State& state) {
    BulletRawStep(state, 100);
}
void BM_PhysicsStep1000(benchmark::State& state) {
    PhysicsStep(state, 1000);
}
void BM_BulletRawStep1000(benchmark::State& state) {
    BulletRawStep(state, 1000);
}
BENCHMARK(BM_PhysicsStep100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletRawStep100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletRawStep1000)->Unit(benchmark::kMicrosecond);

}  // namespace
