// Where the game finds the outside services: each is an interface with a local backend, made on first use,
// which the app or a test may replace with another implementation (a test double) before use.
// Depends on nothing but the interfaces in this folder.
#pragma once

#include <memory>

#include "engine/sdk/AppServices.h"
#include "engine/sdk/PrimaryAnalytics.h"
#include "engine/sdk/Social.h"

namespace engine::sdk {

class Sdk {
public:
    static AppServices& App();
    static Social& SocialService();
    static PrimaryAnalytics& Analytics();

    static void SetApp(std::unique_ptr<AppServices> service);
    static void SetSocial(std::unique_ptr<Social> service);
    static void SetAnalytics(std::unique_ptr<PrimaryAnalytics> service);
    // Back to the local backends (made again on next use).
    static void Reset();
};

}  // namespace engine::sdk
