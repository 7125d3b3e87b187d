#include "engine/sdk/Sdk.h"

#include <mutex>

namespace engine::sdk {

namespace {
// The continuations of outside services run on worker threads and may look a service up, so lookups lock.
struct Services {
    std::mutex mutex;
    std::unique_ptr<AppServices> app;
    std::unique_ptr<Social> social;
    std::unique_ptr<PrimaryAnalytics> analytics;
};
Services& S() {
    static Services s;
    return s;
}
}  // namespace

AppServices& Sdk::App() {
    std::lock_guard lock(S().mutex);
    if (!S().app) S().app = std::make_unique<LocalAppServices>();
    return *S().app;
}

Social& Sdk::SocialService() {
    std::lock_guard lock(S().mutex);
    if (!S().social) S().social = std::make_unique<LocalSocial>();
    return *S().social;
}

PrimaryAnalytics& Sdk::Analytics() {
    std::lock_guard lock(S().mutex);
    if (!S().analytics) S().analytics = std::make_unique<LocalPrimaryAnalytics>();
    return *S().analytics;
}

void Sdk::SetApp(std::unique_ptr<AppServices> service) {
    {
        std::lock_guard lock(S().mutex);
        S().app.swap(service);
    }
}
void Sdk::SetSocial(std::unique_ptr<Social> service) {
    {
        std::lock_guard lock(S().mutex);
        S().social.swap(service);
    }
}
void Sdk::SetAnalytics(std::unique_ptr<PrimaryAnalytics> service) {
    {
        std::lock_guard lock(S().mutex);
        S().analytics.swap(service);
    }
}

// The old services are destroyed outside the lock: a backend's destructor may wait for a worker that is
// itself looking a service up.
void Sdk::Reset() {
    std::unique_ptr<AppServices> app;
    std::unique_ptr<Social> social;
    std::unique_ptr<PrimaryAnalytics> analytics;
    {
        std::lock_guard lock(S().mutex);
        app = std::move(S().app);
        social = std::move(S().social);
        analytics = std::move(S().analytics);
    }
}

}  // namespace engine::sdk
