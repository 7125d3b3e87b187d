// Holds the fighting camera of the gameplay scene: a virtual camera that becomes the live view when given a
// priority above the other cameras' and hands the view back with a lower one. Depends on engine/camera.
#pragma once

#include <cstdint>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"

namespace Pelorin {

class CameraController : public engine::Component {
public:
    // Editor-set.
    engine::Ref<engine::VirtualCamera> followCam;

    // The camera holder of the gameplay scene opened last; null once its object is gone.
    static CameraController* Instance() { return s_instance.Get(); }
    engine::VirtualCamera* FightingCam() const { return followCam.Get(); }

    void SetActiveFightingCam(std::int32_t priority) {
        if (followCam) followCam->priority = priority;
    }

    void VisitFields(engine::FieldVisitor& v) override { v("followCam", followCam); }
    void Awake() override { s_instance = this; }

private:
    static inline engine::Ref<CameraController> s_instance;
};

}  // namespace Pelorin
