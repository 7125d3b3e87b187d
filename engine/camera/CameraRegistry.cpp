/*
 * Appending keeps the list in enable order, and serials only grow, so the brain can settle equal
 * priorities by recency.
 */
#include "engine/camera/CameraRegistry.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"

namespace engine {

CameraRegistry& CameraRegistry::Current() {
    return World::Current().GetSubsystem<CameraRegistry>();
}

CameraRegistry* CameraRegistry::Find() {
    World* w = World::CurrentOrNull();
    return w ? w->FindSubsystem<CameraRegistry>() : nullptr;
}

std::uint64_t CameraRegistry::Add(VirtualCamera& camera) {
    // Adding a listed camera again moves it to the end under a new serial.
    Remove(camera);
    _cameras.emplace_back(camera);
    return _nextSerial++;
}

void CameraRegistry::Remove(VirtualCamera& camera) {
    const Ref<VirtualCamera> ref(camera);
    std::erase_if(_cameras, [&](const Ref<VirtualCamera>& c) { return !c || c == ref; });
}

}  // namespace engine
