// The character's outfits: objects under its model, each named after its outfit ("Amateurs" before any gate,
// then the job names). Exactly the outfit asked for is shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace Pelorin {

class SkinController : public engine::Component {
public:
    static constexpr std::string_view StartSkin = "Amateurs";

    // Editor-set.
    std::vector<engine::Ref<engine::GameObject>> listSkins;

    // Shows each outfit whose object name is exactly `skinName` and hides the others; a name that no outfit
    // bears leaves them all hidden.
    void SetSkin(std::string_view skinName);

    void VisitFields(engine::FieldVisitor& v) override { v("listSkins", listSkins); }
    void Awake() override { SetSkin(StartSkin); }
};

}  // namespace Pelorin
