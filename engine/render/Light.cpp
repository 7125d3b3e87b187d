/*
 * Lists a light in the registry while it is enabled and uses the front entry, so the order of
 * enabling decides.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void Light::VisitFields(FieldVisitor& v) {
    v("color", color);
    v("intensity", intensity);
    v("ambientColor", ambientColor);
    v("shadows", shadows);
    v("shadowStrength", shadowStrength);
    v("shadowDistance", shadowDistance);
}

void Light::OnEnable() {
    RenderRegistry::Add(&RenderRegistry::lights, this);
}
void Light::OnDisable() {
    RenderRegistry::Remove(&RenderRegistry::lights, this);
}

Light* Light::Main() {
    RenderRegistry* r = RenderRegistry::Find();
    // Null without a registry or an enabled light; when the front light is disabled, the next in
    // the list takes over.
    return r && !r->lights.empty() ? r->lights.front() : nullptr;
}

Vector3 Light::Direction() const {
    return Normalize(transform().Forward());
}

}  // namespace engine
