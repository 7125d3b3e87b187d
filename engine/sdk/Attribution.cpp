/*
 * Supplies the display names of the attribution enums and the local backend's behaviour. Start
 * opens the gate that TrackEvent checks; each accepted event is then built as JSON members and
 * handed to EventLog, which adds the time and the braces. The advertising id takes a separate path
 * and does not need Start.
 */
#include "engine/sdk/Attribution.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace engine {

namespace {
constexpr EnumEntry kLogLevels[] = {{1, "Verbose"}, {2, "Debug"},  {3, "Info"},    {4, "Warn"},
                                    {5, "Error"},   {6, "Assert"}, {7, "Suppress"}};
constexpr EnumEntry kEnvironments[] = {{0, "Sandbox"}, {1, "Production"}};
}  // namespace

std::span<const EnumEntry> EnumNames<sdk::AttributionLogLevel>::Entries() {
    return kLogLevels;
}
std::span<const EnumEntry> EnumNames<sdk::AttributionEnvironment>::Entries() {
    return kEnvironments;
}

namespace sdk {

void LocalAttribution::Start(const AttributionConfig& config) {
    _started = true;
    // The token stays out of the log: it identifies the game at the attribution service.
    Log::Info("[attribution] started (", EnumName(config.environment), ", log level ",
              EnumName(config.logLevel), "); events go to ", FileName);
}

void LocalAttribution::GetAdvertisingId(std::function<void(std::string)> done) {
    std::string id = Settings::Get("sdk.advertising_id", "");
    // The lambda copies `done` and `id` instead of moving them, because both are needed again when
    // Start returns false: the id is then delivered on the calling thread, before this method
    // returns.
    if (!_workers.Start([done, id] {
            if (done) done(id);
        }) &&
        done)
        done(id);
}

void LocalAttribution::TrackEvent(const AttributionEvent& event) {
    if (!_started) {
        Log::Warning("[attribution] event '", event.token, "' before the SDK was started: dropped");
        return;
    }
    // Token "abc" with parameter k=v becomes "token":"abc","params":{"k":"v"}. Parameters keep the
    // order they were added in, and a repeated name is written twice.
    std::string members = "\"token\":";
    AppendJsonString(members, event.token);
    if (!event.callbackParameters.empty()) {
        members += ",\"params\":{";
        for (std::size_t i = 0; i < event.callbackParameters.size(); ++i) {
            if (i) members += ',';
            AppendJsonString(members, event.callbackParameters[i].first);
            members += ':';
            AppendJsonString(members, event.callbackParameters[i].second);
        }
        members += '}';
    }
    _log.Write(members);
}

}  // namespace sdk
}  // namespace engine
