/*
 * Finishes a dependency check in two ways: the local backend reads the status on the calling
 * thread and reports it from a worker, the double holds the continuation until a test completes
 * it.
 */
#include "engine/sdk/AppServices.h"

#include "engine/core/Settings.h"

namespace engine::sdk {

void LocalAppServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    const auto status = static_cast<DependencyStatus>(Settings::GetInt(
        "sdk.app_services_status", 0, 0, static_cast<int>(DependencyStatus::UnavailableOther)));
    _workers.Start([status, done = std::move(done)] {
        if (done) done(status);
    });
}

void FakeAppServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    ++_calls;
    _done = std::move(done);
}

void FakeAppServices::Complete(DependencyStatus status) {
    auto done = std::move(_done);
    // Cleared before the call, so a check that `done` itself starts keeps its new continuation.
    _done = nullptr;
    if (done) done(status);
}

void FakeAppServices::CompleteOnWorker(DependencyStatus status) {
    std::thread worker([this, status] { Complete(status); });
    worker.join();
}

}  // namespace engine::sdk
