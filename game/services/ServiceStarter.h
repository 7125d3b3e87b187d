// The start-up step of the outside services that have no creation hook of their own: in the first frame,
// once every component of the boot scene has been created (so the profile is loaded and the analytics
// dispatcher has started its second SDK), it starts the attribution wrapper and then the remote
// configuration, which in turn starts the ad controller. Placed in the boot scene.
#pragma once

#include "engine/core/Component.h"

namespace Pelorin {

class ServiceStarter : public engine::Component {
public:
    void Start() override;
};

}  // namespace Pelorin
