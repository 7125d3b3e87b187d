/*
 * Writes each design event to the event log as a JSON name member, with the id quoted, and drops
 * those sent before initialisation.
 */
#include "engine/sdk/SecondAnalytics.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace engine::sdk {

void LocalSecondAnalytics::AddDesignEvent(std::string_view eventId) {
    if (!_initialized) {
        Log::Warning("[analytics] design event '", eventId,
                     "' before the second SDK was initialised: dropped");
        return;
    }
    std::string members = "\"name\":";
    AppendJsonString(members, eventId);
    _log.Write(members);
}

}  // namespace engine::sdk
