/*
 * Keeps one slot per outside service and fills it with the local backend at the first lookup.
 * Lookups and replacements go through two templates that take the slot as a member pointer, under
 * one mutex. A returned reference is used without that lock and stays valid only until its slot is
 * replaced or reset, so callers should not hold on to it across either.
 */
#include "engine/sdk/Sdk.h"

#include <mutex>

#include "engine/sdk/LocalAdMediation.h"

namespace engine::sdk {

namespace {
// The continuations of outside services run on worker threads and may look a service up, so lookups lock.
struct Services {
    std::mutex mutex;
    std::unique_ptr<AppServices> app;
    std::unique_ptr<Social> social;
    std::unique_ptr<PrimaryAnalytics> analytics;
    std::unique_ptr<SecondAnalytics> second;
    std::unique_ptr<RemoteConfig> remote;
    std::unique_ptr<AdMediation> ads;
    std::unique_ptr<Attribution> attribution;
    std::unique_ptr<Reachability> network;
};
// A function-local static is built at first use, and C++ makes that construction thread-safe.
Services& S() {
    static Services s;
    return s;
}

// The caller names the local backend, and the interface is deduced from the slot. The backend is
// constructed while the mutex is held, so two threads cannot create it twice, but its constructor
// must not look up a service itself: the mutex is not recursive.
template <class Local, class Interface>
Interface& Get(std::unique_ptr<Interface> Services::*slot) {
    std::lock_guard lock(S().mutex);
    auto& service = S().*slot;
    if (!service) service = std::make_unique<Local>();
    return *service;
}

// The old service is destroyed outside the lock: a backend's destructor may wait for a worker that is itself
// looking a service up.
template <class Interface>
void Replace(std::unique_ptr<Interface> Services::*slot, std::unique_ptr<Interface> service) {
    {
        std::lock_guard lock(S().mutex);
        (S().*slot).swap(service);
    }
}
}  // namespace

AppServices& Sdk::App() {
    return Get<LocalAppServices>(&Services::app);
}
Social& Sdk::SocialService() {
    return Get<LocalSocial>(&Services::social);
}
PrimaryAnalytics& Sdk::Analytics() {
    return Get<LocalPrimaryAnalytics>(&Services::analytics);
}
SecondAnalytics& Sdk::SecondAnalyticsService() {
    return Get<LocalSecondAnalytics>(&Services::second);
}
RemoteConfig& Sdk::RemoteConfigService() {
    return Get<LocalRemoteConfig>(&Services::remote);
}
AdMediation& Sdk::AdService() {
    return Get<LocalAdMediation>(&Services::ads);
}
Attribution& Sdk::AttributionService() {
    return Get<LocalAttribution>(&Services::attribution);
}
Reachability& Sdk::Network() {
    return Get<LocalReachability>(&Services::network);
}

// In this and the setters below, passing null empties the slot, so the next lookup makes the local
// backend again.
void Sdk::SetApp(std::unique_ptr<AppServices> service) {
    Replace(&Services::app, std::move(service));
}
void Sdk::SetSocial(std::unique_ptr<Social> service) {
    Replace(&Services::social, std::move(service));
}
void Sdk::SetAnalytics(std::unique_ptr<PrimaryAnalytics> service) {
    Replace(&Services::analytics, std::move(service));
}
void Sdk::SetSecondAnalytics(std::unique_ptr<SecondAnalytics> service) {
    Replace(&Services::second, std::move(service));
}
void Sdk::SetRemoteConfig(std::unique_ptr<RemoteConfig> service) {
    Replace(&Services::remote, std::move(service));
}
void Sdk::SetAds(std::unique_ptr<AdMediation> service) {
    Replace(&Services::ads, std::move(service));
}
void Sdk::SetAttribution(std::unique_ptr<Attribution> service) {
    Replace(&Services::attribution, std::move(service));
}
void Sdk::SetNetwork(std::unique_ptr<Reachability> service) {
    Replace(&Services::network, std::move(service));
}

void Sdk::Reset() {
    // Declared before the lock so that it outlives it: the old services are destroyed at the end
    // of the function, with the mutex free, in reverse order of the members. Moving from a slot
    // leaves it null, which is what makes Get build a new backend.
    Services old;
    {
        std::lock_guard lock(S().mutex);
        old.app = std::move(S().app);
        old.social = std::move(S().social);
        old.analytics = std::move(S().analytics);
        old.second = std::move(S().second);
        old.remote = std::move(S().remote);
        old.ads = std::move(S().ads);
        old.attribution = std::move(S().attribution);
        old.network = std::move(S().network);
    }
}

}  // namespace engine::sdk
