// Developer aid: saves a picture of the screen as a PNG whenever `captureKey` goes down, named after the
// game time ("<FolderPath>/3.5.png"). Placed (inactive) in the boot scene; dev.devtools=1 switches it on.
// Depends on engine/core and engine/render (screen capture).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Input.h"

namespace Pelorin {

class Screenshot : public engine::Component {
public:
    // Editor-set. An empty folder means `screenshots/` in the persistent data folder (made when needed),
    // never the root of the file system.
    std::string FolderPath;
    engine::KeyCode captureKey = engine::KeyCode::Space;

    void VisitFields(engine::FieldVisitor& v) override;
    void Update() override;

    // The file a press at this game time writes.
    std::string PathFor(float gameTime) const;
    // The folder pictures go to, with the empty default resolved.
    std::string Folder() const;
};

}  // namespace Pelorin
