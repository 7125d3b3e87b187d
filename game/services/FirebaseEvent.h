// An analytics event that waits in the dispatcher's queue until the primary analytics service is ready: its
// name and its parameters, in the order given, or none for an event logged by name only.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdk/PrimaryAnalytics.h"

namespace Pelorin {

struct FirebaseEvent {
    FirebaseEvent(std::string name, std::optional<std::vector<engine::sdk::AnalyticsParameter>> parameters)
        : Name(std::move(name)), Parameters(std::move(parameters)) {}

    std::string Name;
    std::optional<std::vector<engine::sdk::AnalyticsParameter>> Parameters;
};

}  // namespace Pelorin
