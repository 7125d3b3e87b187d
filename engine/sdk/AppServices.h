// The outside app-services SDK's readiness check (shared by the primary analytics service and the remote
// configuration): an asynchronous check-and-fix of its dependencies that completes once with a status.
// Interface, the local backend used here, and a scriptable test double.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/platform/Workers.h"

namespace engine::sdk {

enum class DependencyStatus : int {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

class AppServices {
public:
    virtual ~AppServices() = default;
    // Starts the check; `done` runs exactly once with the status, on a worker thread of the SDK.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
};

// Completes from a worker thread with the status of the setting "sdk.app_services_status" (default 0,
// available). The destructor waits for outstanding checks so none outlives the backend.
class LocalAppServices final : public AppServices {
public:
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;

private:
    platform::Workers _workers;
};

// Test double: keeps the continuation until the test completes it, on the calling thread or a new one.
class FakeAppServices final : public AppServices {
public:
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    bool Pending() const { return static_cast<bool>(_done); }
    int Calls() const { return _calls; }
    void Complete(DependencyStatus status);
    // Completes on a worker thread and waits for it, as the real SDK's continuation would run.
    void CompleteOnWorker(DependencyStatus status);

private:
    std::function<void(DependencyStatus)> _done;
    int _calls = 0;
};

}  // namespace engine::sdk
