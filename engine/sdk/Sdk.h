// Where the game finds the outside services: each is an interface with a local backend, made on first use,
// which the app or a test may replace with another implementation (a test double) before use.
// The local backends: readiness from a worker thread, analytics and attribution as JSON lines in the
// persistent data folder, remote values from remote-config.json there, test ads the game draws itself,
// reachability from the setting "net.reachable". Depends on engine/core, engine/io and engine/ui.
#pragma once

#include <memory>

#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AppServices.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/PrimaryAnalytics.h"
#include "engine/sdk/Reachability.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/SecondAnalytics.h"
#include "engine/sdk/Social.h"

namespace engine::sdk {

class Sdk {
public:
    static AppServices& App();
    static Social& SocialService();
    static PrimaryAnalytics& Analytics();
    static SecondAnalytics& SecondAnalyticsService();
    static RemoteConfig& RemoteConfigService();
    static AdMediation& AdService();
    static Attribution& AttributionService();
    static Reachability& Network();

    static void SetApp(std::unique_ptr<AppServices> service);
    static void SetSocial(std::unique_ptr<Social> service);
    static void SetAnalytics(std::unique_ptr<PrimaryAnalytics> service);
    static void SetSecondAnalytics(std::unique_ptr<SecondAnalytics> service);
    static void SetRemoteConfig(std::unique_ptr<RemoteConfig> service);
    static void SetAds(std::unique_ptr<AdMediation> service);
    static void SetAttribution(std::unique_ptr<Attribution> service);
    static void SetNetwork(std::unique_ptr<Reachability> service);
    // Back to the local backends (made again on next use).
    static void Reset();
};

}  // namespace engine::sdk
