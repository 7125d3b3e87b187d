/*
 * Drives the configuration from None to Fetched: Init registers the built-in values as the
 * service's defaults and starts the fetch from the registration's continuation, so the fetch
 * begins only when registration has finished. The continuations reach the main thread only through
 * the two atomics in Shared; Update takes the mark, and LoadConfigs reads all six keys again on
 * each copy. The event bus and Ads are told last, when the properties are complete.
 */
#include "game/services/Config.h"

#include <cfloat>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "engine/sdk/Sdk.h"
#include "game/frame/EventManager.h"
#include "game/services/Ads.h"

namespace Pelorin {

using engine::sdk::RemoteConfig;
using engine::sdk::TaskOutcome;

namespace {

void TraceState(Config::State state) {
    if (engine::Trace::On()) engine::Trace::Event("config").Str("state", StateName(state));
}

// The service reads numbers as doubles; the properties are floats. A value beyond a float's range keeps
// the property's value instead of becoming an infinity.
float Narrowed(double value, float current, std::string_view key) {
    // FLT_MAX is about 3.4e38, so a published 1e39 logs a warning and leaves, say, 45 in place.
    if (std::fabs(value) > static_cast<double>(FLT_MAX)) {
        engine::Log::Warning("[config] \"", key, "\": ", value, " is out of range; ", current, " stays");
        return current;
    }
    return static_cast<float>(value);
}

}  // namespace

std::string_view StateName(Config::State state) {
    switch (state) {
        case Config::State::None:
            return "None";
        case Config::State::Initializing:
            return "Initializing";
        case Config::State::Initialized:
            return "Initialized";
        case Config::State::Fetched:
            return "Fetched";
    }
    // Reached only by a value outside the four enumerators.
    return "?";
}

std::string Config::IronSrcID() {
    return engine::Settings::Get(IronSrcIDSetting, DefaultIronSrcID);
}

void Config::Init() {
    State expected = State::None;
    // Only the call that swaps None for Initializing goes on, so a second Init registers nothing
    // and cannot set the state back.
    if (!_shared->state.compare_exchange_strong(expected, State::Initializing)) return;
    TraceState(State::Initializing);

    std::vector<engine::sdk::RemoteDefaultEntry> defaults;
    // Read from the setting now, whereas the other defaults are the properties' own values, still
    // 45, 45, 30, 10 and true because no copy has been made yet.
    defaults.push_back({std::string(IronSourceIdKey), IronSrcID()});
    defaults.push_back({std::string(InterstitialCappingTimeKey), _interstitialCappingTime});
    defaults.push_back(
        {std::string(InterstitialRewardCappingTimeKey), _interstitialRewardedVideoCappingTime});
    defaults.push_back({std::string(FirstInterstitialCappingTimeKey), _firstInterstitialCappingTime});
    defaults.push_back(
        {std::string(GamesForInterstitialKey), static_cast<std::int32_t>(_gamesForInterstitial)});
    defaults.push_back({std::string(CheatEnabledKey), _cheatEnabled});

    // The continuations hold the shared part and the service, never the component. The service outlives
    // them: its own worker runs them, and it joins its workers before it goes.
    RemoteConfig* service = &engine::sdk::Sdk::RemoteConfigService();
    // Captured by value, this second owner keeps the atomics alive for as long as a continuation
    // may still store to them.
    std::shared_ptr<Shared> shared = _shared;
    service->SetDefaultsAsync(std::move(defaults), [service, shared](TaskOutcome) {
        // Registration has finished, whichever way: a failure leaves the service's defaults active.
        shared->state.store(State::Initialized, std::memory_order_release);
        // The mark follows the state: once Update's acquiring exchange sees it, the read of the
        // state gives Initialized or later, not the old Initializing.
        shared->copyDue.store(true, std::memory_order_release);
        // The outcome is ignored here too, so a failed fetch also ends in Fetched and causes a
        // copy of whatever values are active.
        service->FetchAndActivateAsync([shared](TaskOutcome, bool) {
            shared->state.store(State::Fetched, std::memory_order_release);
            shared->copyDue.store(true, std::memory_order_release);
        });
    });
}

void Config::Update() {
    if (!_shared->copyDue.exchange(false, std::memory_order_acq_rel)) return;
    const State state = GetState();
    if (state == State::Initialized || state == State::Fetched) LoadConfigs();
}

void Config::LoadConfigs() {
    TraceState(GetState());
    const RemoteConfig& service = engine::sdk::Sdk::RemoteConfigService();
    _ironSourceId = service.GetValue(IronSourceIdKey).AsString();
    _interstitialCappingTime = Narrowed(service.GetValue(InterstitialCappingTimeKey).AsDouble(),
                                        _interstitialCappingTime, InterstitialCappingTimeKey);
    _interstitialRewardedVideoCappingTime =
        Narrowed(service.GetValue(InterstitialRewardCappingTimeKey).AsDouble(),
                 _interstitialRewardedVideoCappingTime, InterstitialRewardCappingTimeKey);
    _firstInterstitialCappingTime = Narrowed(service.GetValue(FirstInterstitialCappingTimeKey).AsDouble(),
                                             _firstInterstitialCappingTime, FirstInterstitialCappingTimeKey);
    // Truncated to 32 bits as the service's 64-bit reading comes.
    _gamesForInterstitial = static_cast<std::int32_t>(service.GetValue(GamesForInterstitialKey).AsLong());
    _cheatEnabled = service.GetValue(CheatEnabledKey).AsBool();

    // Both calls stay below the last assignment, so code they run reads the new values from
    // Config. Either singleton may be absent.
    if (EventManager* bus = EventManager::Instance()) bus->Annouce(EventType::ConfigsLoaded);
    if (Ads* ads = Ads::Instance()) ads->Init();
}

}  // namespace Pelorin
