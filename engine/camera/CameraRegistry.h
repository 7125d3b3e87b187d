// The enabled virtual cameras of the World, in the order they were enabled. A World subsystem, made by the
// first virtual camera enabled.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"

namespace engine {

class VirtualCamera;

class CameraRegistry final : public Subsystem {
public:
    static CameraRegistry& Current();
    static CameraRegistry* Find();

    // Adds the camera and returns its enable serial (higher: more recent).
    std::uint64_t Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    // The enabled cameras, oldest enabled first.
    const std::vector<Ref<VirtualCamera>>& Cameras() const { return _cameras; }

private:
    std::vector<Ref<VirtualCamera>> _cameras;
    std::uint64_t _nextSerial = 1;
};

}  // namespace engine
