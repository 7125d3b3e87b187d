// The scene's directional light: parallel rays along its object's forward, a colour and intensity, the
// ambient light that fills the shadows, and a shadow cast onto everything within `shadowDistance` of the
// camera. The first enabled light is the one used. Depends on engine/core.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class Light final : public Component {
public:
    // Editor-set.
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambientColor{0.45f, 0.5f, 0.58f, 1.0f};
    bool shadows = true;
    float shadowStrength = 0.6f;   // 0: no darkening, 1: the light is fully blocked
    float shadowDistance = 40.0f;  // from the camera, in world units

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The light in use: the first enabled one, or nullptr.
    static Light* Main();
    // Unit vector the light travels along (the object's forward).
    Vector3 Direction() const;
};

}  // namespace engine
