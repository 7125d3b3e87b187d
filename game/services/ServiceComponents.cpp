/*
 * Links each service component's type to the string that scene files use for it. The strings stand
 * apart from the C++ names: after renaming a class, keep its string, or scenes that hold the old
 * one no longer match.
 */
#include "game/services/ServiceComponents.h"

#include "engine/core/ComponentType.h"
#include "game/services/Adjust.h"
#include "game/services/Ads.h"
#include "game/services/AdsDemo.h"
#include "game/services/Analytics.h"
#include "game/services/Config.h"
#include "game/services/SampleAdsPanel.h"
#include "game/services/ServiceStarter.h"

namespace Pelorin {

void RegisterServiceComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Config>("Pelorin.Config");
    ComponentRegistry::Register<Ads>("Pelorin.Ads");
    ComponentRegistry::Register<Analytics>("Pelorin.Analytics");
    ComponentRegistry::Register<Adjust>("Pelorin.Adjust");
    ComponentRegistry::Register<ServiceStarter>("Pelorin.ServiceStarter");
    ComponentRegistry::Register<AdsDemo>("Pelorin.AdsDemo");
    ComponentRegistry::Register<SampleAdsPanel>("Pelorin.SampleAdsPanel");
}

}  // namespace Pelorin
