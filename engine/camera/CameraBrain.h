// The brain: each frame, in LateUpdate, it updates the enabled virtual cameras, picks the live one (the
// highest priority; the most recently enabled of equal ones) and moves the object that holds the render
// camera to its placement. When the live camera changes it blends from where the view stood to the new
// camera over `blendTime` seconds (eased in and out; 0 cuts; toward a camera with a look-at target the
// view pans from where it looked to that target, so it stays in sight), and writes the `camera` trace
// event. It moves a transform and knows nothing of rendering, so it sits beside engine/render, not on it.
// Depends on engine/core.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Transform;
class VirtualCamera;

class CameraBrain final : public Component {
public:
    // Editor-set.
    Ref<Transform> target;      // the object holding the render camera; empty: the brain's own object
    float blendTime = 1.0f;     // seconds
    std::int32_t channels = 1;  // shows only the virtual cameras that share a bit with these

    void VisitFields(FieldVisitor& v) override;
    void OnValidate() override;
    void LateUpdate() override;

    // The live virtual camera, or nullptr when none is enabled.
    VirtualCamera* ActiveCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blendLeft > 0.0f; }
    // The enabled camera of these channels that would be live now, by priority and then recency; nullptr
    // when none is.
    static VirtualCamera* Choose(std::int32_t channels = -1);

private:
    Transform& Target();

    Ref<VirtualCamera> _live;
    Vector3 _fromPosition{0.0f};
    Quaternion _fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _fromAim{0.0f};
    float _blendLeft = 0.0f;
    float _blendTotal = 0.0f;
    bool _hadLive = false;
};

}  // namespace engine
