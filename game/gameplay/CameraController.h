// Holds the fighting camera of the gameplay scene: a virtual camera that becomes the live view when given a
// priority above the other cameras' and hands the view back with a lower one. Depends on engine/camera.
#pragma once

#include <cstdint>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "game/frame/SceneInstance.h"

namespace Pelorin {

// CameraController::Instance(): the camera holder of the gameplay scene opened last; null once its object is
// gone.
class CameraController : public engine::Component, public SceneInstance<CameraController> {
public:
    // Editor-set.
    engine::Ref<engine::VirtualCamera> followCam;

    engine::VirtualCamera* FightingCam() const { return followCam.Get(); }

    void SetActiveFightingCam(std::int32_t priority) {
        if (followCam) followCam->priority = priority;
    }

    void VisitFields(engine::FieldVisitor& v) override { v("followCam", followCam); }
    void Awake() override { Publish(*this); }
};

}  // namespace Pelorin
