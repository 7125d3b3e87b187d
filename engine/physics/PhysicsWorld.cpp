/*
 * Runs the Bullet simulation and keeps it in step with the engine's components. Refresh rebuilds
 * an object's bodies and colliders whenever its set-up changes, and joints are formed or dropped
 * as their bodies come and go. A fixed step first takes over changes made to fields and
 * transforms, then steps Bullet, records the new placements and delivers trigger entries. After
 * the fixed steps, Interpolate writes blended placements to the transforms. The Bullet objects
 * live in the components' _state, while the world lists the components by raw pointer.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsShapes.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Bullet treats a mass of 0 as immovable, so a dynamic body with a mass of 0 or less gets this
// instead.
constexpr float MinimumMass = 1e-4f;
// Joints get twice the solver's passes: a ragdoll's chain of bodies then holds together when it lands, while
// scenes without joints pay nothing for it.
constexpr int JointSolverIterations = 20;
// A transform further than this from what the physics wrote was moved by hand: the body is teleported.
constexpr float MovedDistance = 1e-4f;
// The dot product of two unit quaternions is the cosine of half the angle between them, so this
// bound lets turns of up to about 0.16 degrees pass as unmoved.
constexpr float MovedRotationDot = 1.0f - 1e-6f;

PhysicsWorld* s_current = nullptr;

bool SamePlace(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return glm::dot(d, d) <= MovedDistance * MovedDistance;
}
// The absolute value is needed because q and -q are the same rotation.
bool SameTurn(const Quaternion& a, const Quaternion& b) {
    return std::abs(glm::dot(a, b)) >= MovedRotationDot;
}
bool SameScale(const Vector3& a, const Vector3& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(1e-6f)));
}

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

// Relies on the user pointer being the PhysicsTag that AddBody or AddOwn set; nothing else may be
// stored there.
const PhysicsTag* TagOf(const btCollisionObject* o) {
    return static_cast<const PhysicsTag*>(o->getUserPointer());
}

// Which pairs Bullet looks at: solid pairs need a dynamic body; pairs with a trigger need a body on one side;
// the parts of one body never meet each other.
struct PairFilter final : btOverlapFilterCallback {
    // A trigger on a moving body therefore meets a static floor, while two static triggers ignore
    // each other, as do a solid kinematic body and a solid static collider. Static objects have no
    // owner, so an index of 0 does not count as a shared body.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsTag* a = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsTag* b = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (!a->solid || !b->solid) return false;
        if (a->owner.index != 0 && a->owner == b->owner) return false;
        if (a->trigger || b->trigger) return a->role != PhysicsRole::Static || b->role != PhysicsRole::Static;
        return a->role == PhysicsRole::DynamicBody || b->role == PhysicsRole::DynamicBody;
    }
};

// Callers pass the smaller serial first, so a pair has one key whichever way round Bullet reports
// it, and sorting by key orders pairs by the older collider, then the newer. Serials 2 and 5 give
// 2 in the upper half and 5 in the lower. Both must fit in 32 bits.
std::uint64_t PairKey(std::uint64_t a, std::uint64_t b) {
    return (a << 32) | b;
}

void CallTriggerEnter(Component& c, Collider& other) {
    Guarded({"physics", "OnTriggerEnter", c.Id()}, [&] { c.OnTriggerEnter(other); });
}

// Asked again before each callback, since an earlier one may have disabled, removed or destroyed
// either collider.
bool TakesContacts(const Collider* c) {
    return c && c->InWorld() && c->IsActiveAndEnabled() && !c->gameObject().DestroyRequested();
}

}  // namespace

// Holds the Bullet world and the lists of what is in it. A body's solid colliders share its Bullet
// object; triggers and colliders without a body on their object get one of their own and stand in
// `own`. The pointers in the lists do not keep components alive, so each component has to be taken
// out before it dies.
struct PhysicsWorld::Impl {
    struct Contact {
        std::uint64_t key;
        Ref<Collider> a, b;  // a joined the world first
    };

    // The declaration order matters: the world keeps pointers to the four members above it, so
    // they must be built before it and destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<Rigidbody*> bodies;  // in the world, parents before children once sorted
    bool bodiesSorted = true;
    std::vector<Collider*> own;     // colliders with a Bullet object of their own
    std::size_t colliderCount = 0;  // parts of bodies and colliders of their own
    std::vector<Joint*> joints;     // enabled joints, whether or not both bodies are in
    std::size_t jointCount = 0;
    std::uint64_t nextSerial = 1;
    std::vector<Contact> touching;  // pairs touching after the last step, by key
    // Filled by FindContacts and then swapped with `touching`, so both buffers are reused from
    // step to step.
    std::vector<Contact> current;
    // Objects that BeforeStep wants rebuilt. They are collected first because Refresh changes
    // `bodies` and `own`, which the loops there are walking.
    std::vector<ObjectId> refreshLater;

    Impl() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Resting static colliders keep their bounds; the ones that move are updated where they move.
        world.setForceUpdateAllAabbs(false);
        // Takes the place of Bullet's own group and mask test in the broadphase.
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    // Constraints go first because they refer to the bodies. RemoveBody and RemoveOwn erase from
    // the lists, hence the loops on back(). All listed components must still be alive here.
    ~Impl() {
        for (Joint* j : joints)
            RemoveConstraint(*j);
        while (!bodies.empty())
            RemoveBody(*bodies.back());
        while (!own.empty())
            RemoveOwn(*own.back());
    }

    // ---- bodies ----

    static BodyState& StateOf(Rigidbody& rb) {
        if (!rb._state) {
            rb._state = std::make_unique<BodyState>();
            rb._state->owner = &rb;
        }
        return *rb._state;
    }
    static ColliderState& StateOf(Collider& c) {
        if (!c._state) c._state = std::make_unique<ColliderState>();
        return *c._state;
    }

    // Builds the Bullet body from the component's present fields and the given solid colliders.
    // Expects that the object's old body is already removed; Refresh sees to that. Joints that
    // were waiting for this body are formed at the end.
    void AddBody(Rigidbody& rb, const std::vector<Collider*>& solid) {
        BodyState& s = StateOf(rb);
        Transform& t = rb.transform();
        Vector3 position = t.Position();
        Quaternion rotation = t.Rotation();
        // A body rebuilt in place (a collider or a switch changed) carries on from its simulated placement.
        if (s.resume && SamePlace(position, s.writtenPosition) && SameTurn(rotation, s.writtenRotation)) {
            // The transform holds a blend of the last two steps, so starting from it would set the
            // body back by up to one step. The previous placement stays as it is, and the
            // interpolation runs on without a jump.
            position = s.currPosition;
            rotation = s.currRotation;
        } else {
            // New to the world or moved by hand: the transform counts, the kept velocities are
            // dropped, and equal previous and current placements leave nothing to blend.
            s.resume = false;
            s.writtenPosition = position;
            s.writtenRotation = rotation;
            s.prevPosition = position;
            s.prevRotation = rotation;
        }
        s.currPosition = position;
        s.currRotation = rotation;
        s.scale = t.LossyScale();
        s.kinematic = rb.isKinematic;
        s.mass = rb.mass;
        s.gravity = rb.useGravity;
        s.drag = rb.drag;
        s.angularDrag = rb.angularDrag;
        s.canSleep = rb.canSleep;
        s.depth = Depth(t);

        // The shape: the one collider as it is, or a compound of them with their offsets.
        s.parts = solid;
        btCollisionShape* shape = nullptr;
        s.ownShape.reset();
        for (Collider* c : solid) {
            ColliderState& cs = StateOf(*c);
            cs.shape = BuildShape(*c, s.scale);
            cs.inWorld = cs.shape != nullptr;
            cs.partOf = cs.inWorld ? &s : nullptr;
            if (cs.inWorld) ++colliderCount;
        }
        // Colliders that got no shape drop out before the compound is built, so a part's index
        // equals its child index, which PartOf relies on.
        std::erase_if(s.parts, [](Collider* c) { return !c->_state->inWorld; });
        // One collider without an offset can serve as the body's shape directly. Any offset needs
        // a compound, since a Bullet shape sits at the origin of its body.
        if (s.parts.size() == 1 && s.parts[0]->center == Vector3(0.0f)) {
            shape = s.parts[0]->_state->shape.get();
        } else if (!s.parts.empty()) {
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.parts.size()));
            for (Collider* c : s.parts)
                compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->center * s.scale)),
                                        c->_state->shape.get());
            shape = compound.get();
            s.ownShape = std::move(compound);
        } else {
            // A body without solid colliders still needs a shape, and this sphere gives it an
            // inertia to turn with. With tag.solid false, the pair filter keeps it from touching
            // anything.
            s.ownShape = std::make_unique<btSphereShape>(0.5f);
            shape = s.ownShape.get();
        }

        const float mass = s.kinematic ? 0.0f : std::max(s.mass, MinimumMass);
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        // Must be set before the body is made: btRigidBody reads its first placement from the
        // motion state.
        s.motion.target = ToBt(position, rotation);
        btRigidBody::btRigidBodyConstructionInfo info(mass, &s.motion, shape, inertia);
        // Bullet takes damping as a fraction from 0 to 1, so a larger drag counts as 1.
        info.m_linearDamping = std::clamp(s.drag, 0.0f, 1.0f);
        info.m_angularDamping = std::clamp(s.angularDrag, 0.0f, 1.0f);
        s.body = std::make_unique<btRigidBody>(info);
        btRigidBody& body = *s.body;
        s.tag = PhysicsTag{};
        s.tag.role = s.kinematic ? PhysicsRole::KinematicBody : PhysicsRole::DynamicBody;
        s.tag.solid = !s.parts.empty();
        s.tag.owner = rb.Id();
        s.tag.body = &s;
        body.setUserPointer(&s.tag);
        if (s.kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet reads the motion state of a kinematic body only while it is not asleep, so it
            // must never fall asleep.
            body.setActivationState(DISABLE_DEACTIVATION);
        } else if (!s.canSleep) {
            body.setActivationState(DISABLE_DEACTIVATION);
        }
        // Set before the body is added, because addRigidBody otherwise gives it the world's
        // gravity.
        if (!s.gravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // A kinematic body that turns dynamic goes on with the velocity Bullet derived from its
        // moves.
        if (s.resume && !s.kinematic) {
            body.setLinearVelocity(s.linearVelocity);
            body.setAngularVelocity(s.angularVelocity);
        }
        s.resume = false;
        world.addRigidBody(&body);
        if (!s.gravity) body.setGravity(btVector3(0, 0, 0));
        bodies.push_back(&rb);
        bodiesSorted = false;
        // A constraint was dropped with the old body or never formed for want of this one. A
        // rebuilt body keeps its joints' rest poses, as those stay in the joint's state.
        for (Joint* j : joints)
            if (Involves(*j, rb)) AddConstraint(*j);
    }

    // Takes the body out but leaves its state, with the velocities and placements, for an AddBody
    // that may follow at once. Needs a body that is in the world.
    void RemoveBody(Rigidbody& rb) {
        BodyState& s = *rb._state;
        // Before the body goes, as the constraints refer to it.
        for (Joint* j : joints)
            if (Involves(*j, rb)) RemoveConstraint(*j);
        s.resume = true;
        s.linearVelocity = s.body->getLinearVelocity();
        s.angularVelocity = s.body->getAngularVelocity();
        // Has to come before the removal, which also discards the manifolds that tell what was
        // touching.
        WakeTouching(s.body.get());
        world.removeRigidBody(s.body.get());
        s.body.reset();
        s.ownShape.reset();
        for (Collider* c : s.parts) {
            ColliderState& cs = *c->_state;
            cs.shape.reset();
            cs.partOf = nullptr;
            cs.inWorld = false;
            --colliderCount;
            ForgetContacts(*c);
        }
        s.parts.clear();
        std::erase(bodies, &rb);
    }

    // ---- colliders of their own ----

    // The body a collider moves with: the one on its own object (its trigger parts), else the nearest
    // enabled one above it.
    static Rigidbody* OwnerBody(const Collider& c) {
        // Only bodies already in the world count. One that joins later is picked up by the end of
        // Refresh on its object, which looks at the colliders below again.
        for (const Transform* t = &c.transform(); t; t = t->Parent())
            for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
                if (rb->IsActiveAndEnabled() && rb->_state && rb->_state->body) return rb;
        return nullptr;
    }

    // Also records the transform it used, so BeforeStep can tell when the collider has moved. The
    // offset is scaled, then rotated: at (5,0,0), turned 90 degrees about y, with center (1,0,0)
    // and scale 2, the shape sits at (5,0,-2).
    btTransform OwnPlacement(const Collider& c, ColliderState& cs) {
        const Transform& t = c.transform();
        cs.position = t.Position();
        cs.rotation = t.Rotation();
        return ToBt(cs.position + cs.rotation * (c.center * cs.scale), cs.rotation);
    }

    void AddOwn(Collider& c) {
        ColliderState& cs = StateOf(c);
        cs.scale = c.transform().LossyScale();
        cs.shape = BuildShape(c, cs.scale);
        // Without a shape the collider stays out of the world, and a later Refresh of its object
        // tries again.
        if (!cs.shape) return;
        Rigidbody* owner = OwnerBody(c);
        cs.tag = PhysicsTag{};
        // A trigger on a body's own object is a follower too: it has the body as owner, so it
        // never meets that body's solid parts.
        cs.tag.role = owner ? PhysicsRole::Follower : PhysicsRole::Static;
        cs.tag.trigger = c.isTrigger;
        cs.tag.owner = owner ? owner->Id() : ObjectId{};
        cs.tag.collider = &c;
        cs.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *cs.object;
        o.setCollisionShape(cs.shape.get());
        o.setWorldTransform(OwnPlacement(c, cs));
        o.setUserPointer(&cs.tag);
        int flags = o.getCollisionFlags();
        // The flag makes solid bodies pass through, and FindContacts recognises trigger pairs by
        // it.
        if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        o.setCollisionFlags(flags);
        // Static colliders rest, so resting bodies beside them cost nothing; moving ones never rest.
        o.setActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world.addCollisionObject(&o);
        cs.inWorld = true;
        ++colliderCount;
        own.push_back(&c);
    }

    void RemoveOwn(Collider& c) {
        ColliderState& cs = *c._state;
        WakeTouching(cs.object.get());
        world.removeCollisionObject(cs.object.get());
        cs.object.reset();
        cs.shape.reset();
        cs.inWorld = false;
        --colliderCount;
        std::erase(own, &c);
        ForgetContacts(c);
    }

    // Bodies resting on something that goes or moves wake up, or they would hang in the air.
    void WakeTouching(const btCollisionObject* o) {
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* other = m->getBody0() == o   ? m->getBody1()
                                             : m->getBody1() == o ? m->getBody0()
                                                                  : nullptr;
            // A manifold without contact points only means that the bounds overlap, so it wakes
            // nothing.
            if (other && m->getNumContacts() > 0) const_cast<btCollisionObject*>(other)->activate(true);
        }
    }

    // Tests both halves of the key, as the collider may be the older or the newer of a pair. A
    // touch found later then counts as a new entry. Erasing keeps the list sorted, which
    // DeliverContacts needs.
    void ForgetContacts(const Collider& c) {
        const std::uint64_t serial = c._state->serial;
        std::erase_if(touching, [&](const Contact& k) {
            return (k.key >> 32) == serial || (k.key & 0xffffffffu) == serial;
        });
    }

    // ---- the object's set-up ----

    void Refresh(GameObject& go) {
        for (Rigidbody* rb : go.GetComponents<Rigidbody>())
            if (rb->_state && rb->_state->body) RemoveBody(*rb);
        std::vector<Collider*> colliders = go.GetComponents<Collider>();
        for (Collider* c : colliders)
            if (c->_state && c->_state->object) RemoveOwn(*c);
        // An object that awaits destruction leaves the simulation at the first change, and comes back to it
        // no more.
        if (go.DestroyRequested()) return;

        // An object has one body in the world at most: the first that is active and enabled.
        Rigidbody* body = nullptr;
        for (Rigidbody* rb : go.GetComponents<Rigidbody>())
            if (rb->IsActiveAndEnabled()) {
                body = rb;
                break;
            }
        std::vector<Collider*> solid;
        std::vector<Collider*> alone;
        for (Collider* c : colliders) {
            if (!c->IsActiveAndEnabled()) continue;
            // Given once and kept through disabling and rebuilding, so the contact order stays
            // stable.
            if (StateOf(*c).serial == 0) c->_state->serial = nextSerial++;
            (body && !c->isTrigger ? solid : alone).push_back(c);
        }
        // The body goes in before the colliders of their own, so that OwnerBody finds it for the
        // object's triggers.
        if (body) AddBody(*body, solid);
        // Only a rebuild in place carries a body's motion over; one that comes back later starts at rest.
        for (Rigidbody* rb : go.GetComponents<Rigidbody>())
            if (rb->_state) rb->_state->resume = false;
        for (Collider* c : alone)
            AddOwn(*c);
        // Colliders below that move with a body above them: their owner may have changed.
        for (Transform* child : go.transform().Children())
            for (Collider* c : child->gameObject().GetComponentsInChildren<Collider>())
                if (c->_state && c->_state->object && c->_state->tag.owner != OwnerId(*c)) {
                    RemoveOwn(*c);
                    AddOwn(*c);
                }
    }

    static ObjectId OwnerId(const Collider& c) {
        Rigidbody* rb = OwnerBody(c);
        return rb ? rb->Id() : ObjectId{};
    }

    // ---- joints ----

    static Rigidbody* JointBody(const Joint& j) {
        for (Rigidbody* rb : j.gameObject().GetComponents<Rigidbody>())
            if (rb->_state && rb->_state->body) return rb;
        return nullptr;
    }

    static bool Involves(const Joint& j, const Rigidbody& rb) {
        return &j.gameObject() == &rb.gameObject() || j.connectedBody.Get() == &rb;
    }

    void RemoveConstraint(Joint& j) {
        if (!j._state || !j._state->constraint) return;
        world.removeConstraint(j._state->constraint.get());
        j._state->constraint.reset();
        --jointCount;
    }

    // Forms the constraint if everything it needs is there, else leaves the joint listed without
    // one. It can be called again at any time, since an existing constraint is removed first.
    void AddConstraint(Joint& j) {
        RemoveConstraint(j);
        if (!j.IsActiveAndEnabled()) return;
        Rigidbody* a = JointBody(j);
        if (!a) return;
        Rigidbody* b = j.connectedBody.Get();
        // A connected body that is set but not in the world is waited for. Without this test its
        // joint would be pinned to a fixed point of the world, as if none had been set.
        if (j.connectedBody.Id().index != 0 && (!b || !b->_state || !b->_state->body)) return;
        if (b == a) return;
        if (!j._state) j._state = std::make_unique<JointState>();
        JointState& js = *j._state;
        btRigidBody& bodyA = *a->_state->body;
        btRigidBody& bodyB = b ? *b->_state->body : btTypedConstraint::getFixedBody();
        if (!js.framesKnown) {
            const btTransform frame = JointFrame(j);
            // The joint's world frame seen from each body: with body A unrotated at (0,2,0) and
            // the pivot at (0,3,0), frameA has its origin at (0,1,0). Without a second body the
            // world frame itself serves. Later rebuilds reuse both frames, so a bent knee does not
            // become the new rest pose.
            js.frameA = bodyA.getWorldTransform().inverse() * frame;
            js.frameB = b ? bodyB.getWorldTransform().inverse() * frame : frame;
            js.framesKnown = true;
        }
        js.constraint = MakeConstraint(j, bodyA, bodyB, js.frameA, js.frameB);
        js.constraint->setOverrideNumSolverIterations(JointSolverIterations);
        // Bullet's second argument switches collisions between the linked bodies off, hence the
        // negation.
        world.addConstraint(js.constraint.get(), !j.enableCollision);
        ++jointCount;
    }

    // ---- the step ----

    void SortBodies() {
        if (bodiesSorted) return;
        std::stable_sort(bodies.begin(), bodies.end(), [](const Rigidbody* x, const Rigidbody* y) {
            return x->_state->depth < y->_state->depth;
        });
        bodiesSorted = true;
    }

    // Carries over to Bullet what changed on the engine's side since the last step: destroyed
    // objects, fields, scales and transforms. Placements are updated in place; everything else
    // goes through a rebuild, after the loops.
    void BeforeStep() {
        SortBodies();
        refreshLater.clear();
        for (Rigidbody* rb : bodies) {
            BodyState& s = *rb->_state;
            // Destroyed in a callback of an earlier step of this frame: it leaves now, not at the frame's
            // end.
            if (rb->gameObject().DestroyRequested()) {
                refreshLater.push_back(rb->gameObject().Id());
                continue;
            }
            // The fields are public and may be set without OnValidate, so they are compared with
            // the values the body was made with. The rebuild keeps placement and velocity.
            if (s.kinematic != rb->isKinematic || s.mass != rb->mass || s.gravity != rb->useGravity ||
                s.drag != rb->drag || s.angularDrag != rb->angularDrag || s.canSleep != rb->canSleep) {
                refreshLater.push_back(rb->gameObject().Id());
                continue;
            }
            const Transform& t = rb->transform();
            if (!SameScale(t.LossyScale(), s.scale)) {
                refreshLater.push_back(rb->gameObject().Id());
                continue;
            }
            const Vector3 position = t.Position();
            const Quaternion rotation = t.Rotation();
            if (s.kinematic) {
                // For a kinematic body the transform leads: Bullet moves it to this target in the
                // step and derives its velocity. Keeping all placements equal means a switch to
                // dynamic starts from here.
                s.motion.target = ToBt(position, rotation);
                s.prevPosition = s.currPosition = s.writtenPosition = position;
                s.prevRotation = s.currRotation = s.writtenRotation = rotation;
            } else if (!SamePlace(position, s.writtenPosition) || !SameTurn(rotation, s.writtenRotation)) {
                // Moved by hand since the physics placed it: it goes where it was put.
                const btTransform placed = ToBt(position, rotation);
                // Bullet keeps a second transform for its own interpolation, which would still
                // hold the old place. The velocity is left as it is.
                s.body->setWorldTransform(placed);
                s.body->setInterpolationWorldTransform(placed);
                s.body->activate(true);
                // With both placements equal, Interpolate shows the body at once where it was put
                // and does not slide it there.
                s.prevPosition = s.currPosition = s.writtenPosition = position;
                s.prevRotation = s.currRotation = s.writtenRotation = rotation;
            }
        }
        for (Collider* c : own) {
            ColliderState& cs = *c->_state;
            const Transform& t = c->transform();
            if (c->gameObject().DestroyRequested() || !SameScale(t.LossyScale(), cs.scale)) {
                refreshLater.push_back(c->gameObject().Id());
                continue;
            }
            // An exact comparison, so a collider at rest costs no more than this test and even the
            // smallest move is passed on.
            if (t.Position() == cs.position && t.Rotation() == cs.rotation) continue;
            cs.object->setWorldTransform(OwnPlacement(*c, cs));
            // The world does not refresh the bounds of resting objects by itself, so a moved
            // static collider would otherwise be looked for at its old place.
            world.updateSingleAabb(cs.object.get());
            if (cs.tag.role == PhysicsRole::Static) WakeTouching(cs.object.get());
        }
        // An id that no longer resolves to an object is skipped.
        for (ObjectId id : refreshLater)
            if (auto* go = dynamic_cast<GameObject*>(Object::Resolve(id))) Refresh(*go);
    }

    void AfterStep() {
        for (Rigidbody* rb : bodies) {
            BodyState& s = *rb->_state;
            if (s.kinematic) continue;
            // Done before the test for sleep: a body that has come to rest gets equal placements,
            // and its interpolation ends exactly where it stopped.
            s.prevPosition = s.currPosition;
            s.prevRotation = s.currRotation;
            if (!s.body->isActive()) continue;
            const btTransform& w = s.body->getWorldTransform();
            s.currPosition = FromBt(w.getOrigin());
            s.currRotation = FromBt(w.getRotation());
        }
    }

    // Finds the collider behind a contact. An object of a single collider names it in its tag; for
    // a body, the index is that of the compound's child. An index outside the list falls back to
    // the first part, which is right for a body whose only collider is its shape.
    static Collider* PartOf(const btCollisionObject* o, int index) {
        const PhysicsTag* tag = TagOf(o);
        if (!tag) return nullptr;
        if (tag->collider) return tag->collider;
        if (!tag->body || tag->body->parts.empty()) return nullptr;
        const auto& parts = tag->body->parts;
        return index >= 0 && static_cast<std::size_t>(index) < parts.size()
                   ? parts[static_cast<std::size_t>(index)]
                   : parts[0];
    }

    // Gathers the trigger pairs that touch now into `current`, sorted by key and without
    // duplicates. Pairs of two solid objects are passed over.
    void FindContacts() {
        current.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            if (!((o0->getCollisionFlags() | o1->getCollisionFlags()) &
                  btCollisionObject::CF_NO_CONTACT_RESPONSE))
                continue;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& point = m->getContactPoint(p);
                // Bullet also keeps points that are close but still apart; those have a positive
                // distance and are no touch yet.
                if (point.getDistance() > 0.0f) continue;
                Collider* c0 = PartOf(o0, point.m_index0);
                Collider* c1 = PartOf(o1, point.m_index1);
                if (!c0 || !c1 || c0 == c1) break;
                std::uint64_t s0 = c0->_state->serial, s1 = c1->_state->serial;
                // Puts the collider with the smaller serial first, as PairKey and Contact expect.
                if (s0 > s1) {
                    std::swap(s0, s1);
                    std::swap(c0, c1);
                }
                current.push_back({PairKey(s0, s1), Ref<Collider>(c0), Ref<Collider>(c1)});
                // The first touching point decides the pair, so a manifold gives one contact at
                // most.
                break;
            }
        }
        std::sort(current.begin(), current.end(),
                  [](const Contact& x, const Contact& y) { return x.key < y.key; });
        current.erase(std::unique(current.begin(), current.end(),
                                  [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                      current.end());
    }

    void DeliverContacts() {
        FindContacts();
        // Entries are the pairs touching now that did not touch after the last step.
        std::vector<Contact> entries;
        // Both lists are sorted by key, so one pass over them finds the new pairs: with 3 and 5
        // touching before and 5 and 7 now, only 7 is an entry.
        std::size_t k = 0;
        for (const Contact& c : current) {
            while (k < touching.size() && touching[k].key < c.key)
                ++k;
            if (k < touching.size() && touching[k].key == c.key) continue;
            entries.push_back(c);
        }
        // Swapped before any callback runs. A callback that disables a collider leads to
        // ForgetContacts, which must work on the new list; `entries` is a copy and is not
        // disturbed by it.
        touching.swap(current);
        for (const Contact& contact : entries)
            Deliver(contact);
    }

    // Every enabled component of each object hears of the other collider; a callback may disable or destroy
    // anything, so each call first checks that both sides still take contacts.
    void Deliver(const Contact& contact) {
        for (int side = 0; side < 2; ++side) {
            if (!TakesContacts(contact.a.Get()) || !TakesContacts(contact.b.Get())) return;
            Collider* self = (side == 0 ? contact.a : contact.b).Get();
            // Weak references to the components as they are before the first call, since a
            // callback may add or remove some while the loop runs.
            std::vector<Ref<Component>> listeners;
            for (const auto& c : self->gameObject().Components())
                listeners.emplace_back(c.get());
            for (const Ref<Component>& listener : listeners) {
                Collider* a = contact.a.Get();
                Collider* b = contact.b.Get();
                if (!TakesContacts(a) || !TakesContacts(b)) return;
                Component* c = listener.Get();
                if (!c || !c->IsActiveAndEnabled()) continue;
                CallTriggerEnter(*c, side == 0 ? *b : *a);
            }
        }
    }

    // Writes a placement between the last two steps to each dynamic body's transform, so motion
    // looks smooth when frames and steps do not coincide. Parents come first, because moving a
    // parent also moves the transforms below it.
    void Interpolate() {
        SortBodies();
        const TimeState& time = Time::State();
        const float step = time.fixedDeltaTime;
        // The share of a step that has passed since the last one: with a step of 0.02, time 1.05
        // and fixedTime 1.04, alpha is 0.5 and the body is shown halfway. A step of 0 shows the
        // latest placement.
        const float alpha =
            step > 0.0f ? std::clamp(static_cast<float>((time.time - time.fixedTime) / step), 0.0f, 1.0f)
                        : 1.0f;
        for (Rigidbody* rb : bodies) {
            BodyState& s = *rb->_state;
            if (s.kinematic) continue;
            const Vector3 position = s.prevPosition + (s.currPosition - s.prevPosition) * alpha;
            // One step turns a body only a little, so a normalised blend is as good as a slerp and far
            // cheaper.
            Quaternion rotation = s.currRotation;
            if (s.prevRotation != s.currRotation) {
                // Opposite signs stand for the same rotation, but blending across them would take
                // the long way round, or come near zero, where it cannot be normalised.
                const Quaternion to =
                    glm::dot(s.prevRotation, s.currRotation) < 0.0f ? -s.currRotation : s.currRotation;
                rotation = glm::normalize(s.prevRotation * (1.0f - alpha) + to * alpha);
            }
            if (position == s.writtenPosition && rotation == s.writtenRotation) continue;
            Transform& t = rb->transform();
            t.SetPosition(position);
            t.SetRotation(rotation);
            // Remembered so that BeforeStep can tell this write from a move made by hand.
            s.writtenPosition = position;
            s.writtenRotation = rotation;
        }
    }
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
    s_current = this;
}

PhysicsWorld::~PhysicsWorld() {
    if (s_current == this) s_current = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
    return World::Current().GetSubsystem<PhysicsWorld>();
}

// Gives nullptr when there is no current world, so the OnDisable methods can skip their clean-up;
// Get() has no such answer.
PhysicsWorld* PhysicsWorld::Find() {
    World* world = World::CurrentOrNull();
    return world ? world->FindSubsystem<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::Gravity() const {
    return FromBt(_impl->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _impl->world.setGravity(ToBt(gravity));
    // Bodies with gravity switched off are held at zero whatever the world's gravity becomes.
    for (Rigidbody* rb : _impl->bodies)
        if (!rb->_state->gravity) rb->_state->body->setGravity(btVector3(0, 0, 0));
}

std::size_t PhysicsWorld::BodyCount() const {
    return _impl->bodies.size();
}
// Counts each collider, while CollisionObjectCount counts Bullet objects: a body with two solid
// colliders and one trigger makes 3 colliders but 2 objects.
std::size_t PhysicsWorld::ColliderCount() const {
    return _impl->colliderCount;
}
std::size_t PhysicsWorld::JointCount() const {
    return _impl->jointCount;
}
std::size_t PhysicsWorld::CollisionObjectCount() const {
    return static_cast<std::size_t>(_impl->world.getNumCollisionObjects());
}

// The order is fixed: changes go in before the step, placements are recorded after it, and
// callbacks come last, when nothing is walking the body lists that they may change.
void PhysicsWorld::OnFixedStep(float fixedDeltaTime) {
    _impl->BeforeStep();
    // One substep as long as the engine's step, so Bullet neither splits the time nor interpolates
    // by itself.
    _impl->world.stepSimulation(fixedDeltaTime, 1, fixedDeltaTime);
    _impl->AfterStep();
    _impl->DeliverContacts();
}

void PhysicsWorld::OnAfterFixedSteps() {
    _impl->Interpolate();
}

void PhysicsWorld::OnShutdown() {}

void PhysicsWorld::Refresh(GameObject& object) {
    _impl->Refresh(object);
}

void PhysicsWorld::RefreshJoint(Joint& joint) {
    // Listed once however often it is refreshed. The entry stays even if no constraint can be
    // formed yet, and AddBody uses it to try again.
    if (std::find(_impl->joints.begin(), _impl->joints.end(), &joint) == _impl->joints.end())
        _impl->joints.push_back(&joint);
    _impl->AddConstraint(joint);
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    _impl->RemoveConstraint(joint);
    // Must leave the list as well, or the next AddBody would look at a joint that may be gone.
    std::erase(_impl->joints, &joint);
}

}  // namespace engine
