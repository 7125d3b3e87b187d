/*
 * Turns the fields of colliders and joints into Bullet objects, which the caller then owns. Shapes
 * get the object's scale baked in, so a change of scale needs a new shape. For a joint, JointFrame
 * gives the pivot and axes in world space, the caller converts that frame into the space of each
 * body, and MakeConstraint takes the two results.
 */
#include "engine/physics/PhysicsShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"

namespace engine {

namespace {

// Hull points get a thin margin: Bullet adds it outside the points, so the default would grow every piece.
constexpr float HullMargin = 0.01f;

float Radians(float degrees) {
    return degrees * static_cast<float>(M_PI) / 180.0f;
}

// btMatrix3x3 takes its numbers row by row, so this order makes x, y and z the columns: the
// frame's local axes in world space.
btMatrix3x3 Basis(const btVector3& x, const btVector3& y, const btVector3& z) {
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// A unit vector at right angles to `axis`, as close to `hint` as it can be.
btVector3 Square(const btVector3& axis, const btVector3& hint) {
    // Takes away the part of `hint` that lies along `axis`, which must be a unit vector: axis
    // (1,0,0) and hint (1,1,0) leave (0,1,0).
    btVector3 v = hint - axis * axis.dot(hint);
    // A hint that is zero or parallel to the axis leaves nothing to normalise, so some
    // perpendicular is taken instead.
    if (v.length2() < 1e-8f) {
        btVector3 p, q;
        btPlaneSpace1(axis, p, q);
        return p;
    }
    return v.normalized();
}

}  // namespace

std::unique_ptr<btCollisionShape> BuildShape(const Collider& collider, const Vector3& scale) {
    // Boxes, spheres and capsules are symmetric, so a mirroring (negative) scale only counts by
    // its size; hull points below use the signed scale.
    const Vector3 s = glm::abs(scale);
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider))
        return std::make_unique<btBoxShape>(ToBt(box->size * 0.5f * s));
    // A Bullet sphere cannot be stretched, so the largest axis scale decides.
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
        return std::make_unique<btSphereShape>(sphere->radius * std::max({s.x, s.y, s.z}));
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const int dir = std::clamp(capsule->direction, 0, 2);
        const float along = s[dir];
        // Radius 0.5, height 2, direction 1 and scale (1,3,2): along is 3 and across max(2,1) = 2,
        // so the radius is 1, the height max(6,2) = 6 and the cylinder 4. Bullet wants the length
        // without the caps; a height below two radii gives a cylinder of 0, which is a sphere.
        const float across = std::max(s[(dir + 1) % 3], s[(dir + 2) % 3]);
        const float radius = capsule->radius * across;
        const float height = std::max(capsule->height * along, 2.0f * radius);
        const float cylinder = height - 2.0f * radius;
        if (dir == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        if (dir == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        const std::vector<Vector3> points = mesh->HullPoints();
        if (points.empty()) {
            Log::Error("[physics] MeshCollider on '", collider.gameObject().Path(),
                       "' has no points to build a convex hull from: give it \"vertices\" or a mesh");
            return nullptr;
        }
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& p : points)
            hull->addPoint(ToBt(p * scale), false);
        // The points were added without updating the bounds, so they are computed once here.
        hull->recalcLocalAabb();
        hull->setMargin(HullMargin);
        return hull;
    }
    return nullptr;
}

btTransform JointFrame(const Joint& joint) {
    const Transform& t = joint.transform();
    const Quaternion rotation = t.Rotation();
    const btVector3 axis = ToBt(Normalize(rotation * joint.axis));
    btTransform frame;
    // The pivot goes through the whole transform, scale included, while the axes are only rotated.
    frame.setOrigin(ToBt(t.TransformPoint(joint.anchor)));
    if (const auto* cone = dynamic_cast<const ConeTwistJoint*>(&joint)) {
        // Bullet twists about the frame's x axis.
        const btVector3 y = Square(axis, ToBt(rotation * cone->swingAxis));
        frame.setBasis(Basis(axis, y, axis.cross(y)));
    } else {
        // Bullet's hinge turns about the frame's z axis.
        const btVector3 x = Square(axis, ToBt(rotation * Vec3::Right));
        frame.setBasis(Basis(x, axis.cross(x), axis));
    }
    return frame;
}

std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& joint, btRigidBody& a, btRigidBody& b,
                                                  const btTransform& frameA, const btTransform& frameB) {
    if (const auto* cone = dynamic_cast<const ConeTwistJoint*>(&joint)) {
        auto c = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
        // Bullet's first swing span is about the frame's z axis, the second about y (our swing axis).
        c->setLimit(Radians(cone->swingSpan2), Radians(cone->swingSpan1), Radians(cone->twistSpan));
        return c;
    }
    // Whatever is not a cone-twist joint is taken for a hinge, so a new joint class needs its own
    // branch above, and one in JointFrame.
    const auto& hinge = static_cast<const HingeJoint&>(joint);
    auto c = std::make_unique<btHingeConstraint>(a, b, frameA, frameB, false);
    if (hinge.useLimits) c->setLimit(Radians(hinge.lowerLimit), Radians(hinge.upperLimit));
    return c;
}

}  // namespace engine
