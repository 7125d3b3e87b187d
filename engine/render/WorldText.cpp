/*
 * Hands the text's editor fields to a visitor under fixed names and keeps the component registered
 * in RenderRegistry::texts from OnEnable until OnDisable.
 */
#include "engine/render/WorldText.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

void WorldText::VisitFields(FieldVisitor& v) {
    v("text", text);
    v("font", font);
    v("color", color);
    v("size", size);
    v("alignment", alignment);
    v("outlineColor", outlineColor);
    v("outlineWidth", outlineWidth);
}

void WorldText::OnEnable() {
    RenderRegistry::Add(&RenderRegistry::texts, this);
}
void WorldText::OnDisable() {
    RenderRegistry::Remove(&RenderRegistry::texts, this);
}

}  // namespace engine
