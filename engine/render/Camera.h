// The point of view the scene is drawn from: a perspective camera on its object's placement, looking along
// the object's forward (+z) with its up (+y). Several cameras draw in `depth` order, each clearing the screen
// as `clearFlags` says, so an overlay camera can draw on top of the main one. Depends on engine/core.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

enum class CameraClearFlags : std::int32_t { SolidColor = 0, Depth = 1, Nothing = 2 };

template <>
struct EnumNames<CameraClearFlags> {
    static std::span<const EnumEntry> Entries();
};

class Camera final : public Component {
public:
    // Editor-set.
    float fieldOfView = 60.0f;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0.0f;             // cameras with a lower depth draw first
    std::int32_t cullingMask = -1;  // bit n set: objects on layer n are drawn

    void VisitFields(FieldVisitor& v) override;
    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;

    // The enabled camera that draws first (lowest depth, then the earliest enabled), or nullptr.
    static Camera* Main();
    // Enabled cameras in drawing order.
    static std::vector<Camera*> AllCameras();
    // The same into `out`, reusing its buffer.
    static void AllCameras(std::vector<Camera*>& out);

    // World to the camera's view space in OpenGL's convention (x right, y up, looking along -z).
    Matrix4x4 WorldToCameraMatrix() const;
    // The perspective projection for a screen of this aspect (width / height), clip planes sanitised.
    Matrix4x4 ProjectionMatrix(float aspect) const;
    // Where a world point shows on the current screen: x and y in pixels (origin bottom-left), z its distance
    // in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }
};

}  // namespace engine
