/*
 * Reads the attribution tokens from settings and passes events to the attribution SDK. Both
 * TrackEvent overloads build an event and go through Track, which drops it unless an instance
 * exists and Init has run. Init also asks for the advertising id and hands it to the primary
 * analytics as the user id.
 */
#include "game/services/Adjust.h"

#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "engine/sdk/Sdk.h"

namespace Pelorin {

std::string Adjust::AppToken() {
    return engine::Settings::Get(AppTokenSetting, DefaultAppToken);
}
std::string Adjust::LevelStart() {
    return engine::Settings::Get("adjust.token.level_start", DefaultLevelStart);
}
std::string Adjust::RwClicked() {
    return engine::Settings::Get("adjust.token.rw_clicked", DefaultRwClicked);
}
std::string Adjust::RwShown() {
    return engine::Settings::Get("adjust.token.rw_shown", DefaultRwShown);
}
std::string Adjust::RwWatched() {
    return engine::Settings::Get("adjust.token.rw_watched", DefaultRwWatched);
}
std::string Adjust::FsShown() {
    return engine::Settings::Get("adjust.token.fs_shown", DefaultFsShown);
}

void Adjust::Init() {
    engine::sdk::AttributionConfig config(AppToken(), environment, true);
    config.logLevel = logLevel;
    config.sendInBackground = false;
    config.eventBuffering = false;
    config.launchDeferredDeeplink = true;
    // The callback looks the wrapper up through this reference each time, so an attribution change
    // reported after the object is gone does nothing.
    engine::Ref<Adjust> self = this;
    config.attributionChanged = [self](const engine::sdk::AttributionInfo& attribution) {
        if (Adjust* adjust = self.Get()) adjust->OnAttributionChanged(attribution);
    };
    config.callbackObjectName = "Adjust";
    engine::sdk::Sdk::AttributionService().Start(config);
    // Set after Start, so Track sends nothing until the SDK has its configuration.
    _initialized = true;
    // The callback captures nothing: SetUserId is static, so a late answer does not need the
    // wrapper.
    engine::sdk::Sdk::AttributionService().GetAdvertisingId([](std::string id) { SetUserId(id); });
}

void Adjust::SetUserId(const std::string& userId) {
    if (userId.empty()) return;
    engine::sdk::Sdk::Analytics().SetUserId(userId);
}

void Adjust::OnAttributionChanged(const engine::sdk::AttributionInfo&) {}

void Adjust::Track(engine::sdk::AttributionEvent event) {
    Adjust* adjust = Instance();
    if (!adjust || !adjust->Initialized()) return;
    // The trace records the token only, not the callback parameters.
    if (engine::Trace::On()) engine::Trace::Event("attribution").Str("token", event.token);
    engine::sdk::Sdk::AttributionService().TrackEvent(event);
}

void Adjust::TrackEvent(std::string_view id) {
    Track(engine::sdk::AttributionEvent(std::string(id)));
}

void Adjust::TrackEvent(std::string_view id, std::string_view name, std::string_view param) {
    engine::sdk::AttributionEvent event{std::string(id)};
    event.AddCallbackParameter(std::string(name), std::string(param));
    Track(std::move(event));
}

}  // namespace Pelorin
