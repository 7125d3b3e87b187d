/*
 * Checks that a pool clones its template when nothing is waiting and otherwise hands back returned
 * objects, the last one first. Objects leave through Spawn and come back through Despawn, and in
 * between the pool keeps them on a stack. Null or destroyed objects must not come out of it again,
 * and the template may be a game object or a component.
 */
#include "game/frame/ObjectPool.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace engine;
using Pelorin::ObjectPool;
using testing_support::WorldTest;

namespace {

class Bullet : public Component {
public:
    int damage = 0;
    void VisitFields(FieldVisitor& v) override { v("damage", damage); }
};

class Pool : public WorldTest {
protected:
    GameObject& Template() {
        GameObject& go = GameObject::Create("bullet");
        go.AddComponent<Bullet>().damage = 3;
        return go;
    }
};

}  // namespace

TEST_F(Pool, SpawnClonesUntilObjectsComeBackThenReusesTheLastFirst) {
    GameObject& prefab = Template();
    ObjectPool<GameObject> pool(&prefab, 4);
    GameObject* a = pool.Spawn();
    GameObject* b = pool.Spawn();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a, &prefab);
    EXPECT_EQ(a->GetComponent<Bullet>()->damage, 3);

    pool.Despawn(a);
    pool.Despawn(b);
    EXPECT_EQ(pool.Spawn(), b);
    EXPECT_EQ(pool.Spawn(), a);
    // Both returned objects are out again, so the stack is empty and this call has to clone.
    GameObject* c = pool.Spawn();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);

    // The capacity is no limit, and nothing stops an object from coming back twice.
    for (int i = 0; i < 6; ++i)
        pool.Despawn(c);
    EXPECT_EQ(pool.InactiveCount(), 6u);
}

TEST_F(Pool, NullAndDestroyedObjectsAreNeverHandedOut) {
    ObjectPool<GameObject> pool(&Template(), 2);
    GameObject* a = pool.Spawn();
    // Held as a Ref, since a raw pointer would dangle once the frame below has removed the object.
    const Ref<GameObject> gone = pool.Spawn();
    Destroy(*gone);
    Frames(1);
    pool.Despawn(nullptr);
    pool.Despawn(gone);  // a stale reference: the object no longer exists
    // The count is still zero, so both were turned away by Despawn rather than filtered out later
    // by Spawn.
    EXPECT_EQ(pool.InactiveCount(), 0u);

    // Destroyed while it waited on the stack.
    GameObject* waiting = pool.Spawn();
    pool.Despawn(a);
    pool.Despawn(waiting);
    Destroy(*waiting);
    Frames(1);
    // The destroyed object lay on top of the stack; Spawn passes over it and reaches a underneath.
    EXPECT_EQ(pool.Spawn(), a);
}

TEST_F(Pool, ComponentPoolsCloneTheTemplatesObject) {
    Bullet& prefab = *Template().GetComponent<Bullet>();
    prefab.damage = 8;
    ObjectPool<Bullet> pool(&prefab, 1);
    Bullet* shot = pool.Spawn();
    ASSERT_NE(shot, nullptr);
    EXPECT_NE(&shot->gameObject(), &prefab.gameObject());
    EXPECT_EQ(shot->damage, 8);
    pool.Despawn(shot);
    EXPECT_EQ(pool.Spawn(), shot);
}

TEST_F(Pool, AGoneTemplateGivesNullWithAnError) {
    GameObject& prefab = Template();
    ObjectPool<GameObject> pool(&prefab, 0);
    Destroy(prefab);
    // The template is gone only after this frame, and the capture opens afterwards so that it
    // covers just the Spawn call.
    Frames(1);
    LogCapture log;
    EXPECT_EQ(pool.Spawn(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "[pool]"), 1);
}
