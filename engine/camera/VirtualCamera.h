// Virtual cameras: placements the render camera can take. Each has a priority; the CameraBrain shows the
// enabled one with the highest priority (the most recently enabled wins a tie). A virtual camera with a
// `follow` target keeps itself at the target's position plus `offset`; one with a `lookAt` target turns
// to face it; `damping` (seconds) eases both, 0 being rigid. Without targets it stays where its object is.
// Depends on engine/core.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Transform;

class VirtualCamera final : public Component {
public:
    // Editor-set.
    std::int32_t priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 offset{0.0f, 2.0f, -5.0f};  // from the follow target, in world axes or the target's (below)
    bool offsetInTargetSpace = false;   // the offset turns with the follow target
    float damping = 0.0f;               // seconds to close most of the gap to the wanted placement
    // Which brains may show it: a brain considers the cameras that share a bit with its own channels, so
    // two views (a sample beside the level) each keep their cameras.
    std::int32_t channels = 1;

    void VisitFields(FieldVisitor& v) override;
    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Brings the camera's object toward its wanted placement for a frame of `deltaTime` seconds; with
    // `snap` at once (the first frame, and when the camera goes live without a blend). The brain calls it.
    void UpdatePlacement(float deltaTime, bool snap);
    // Enabled cameras count up a serial when they are enabled: the higher, the more recent.
    std::uint64_t EnableSerial() const { return _enableSerial; }

private:
    std::uint64_t _enableSerial = 0;
    bool _placed = false;
};

}  // namespace engine
