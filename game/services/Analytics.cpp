/*
 * Packs each call into an owning FirebaseEvent and routes it through Dispatch, which writes a
 * trace, sends the event to the primary service or queues it, and hands the bare name to the
 * second service. Update later drains the queue through the same Send, so live and delayed events
 * share one error path. Dispatch uses the second service without checking that Awake has started
 * it.
 */
#include "game/services/Analytics.h"

#include <exception>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/sdk/Sdk.h"
#include "game/frame/GameManager.h"

namespace Pelorin {

using engine::sdk::AnalyticsParameter;

void Analytics::Awake() {
    engine::sdk::Sdk::SecondAnalyticsService().Initialize();
}

void Analytics::LogEvent(std::string_view eventName) {
    // The missing parameter list is std::nullopt, not an empty vector: Send picks the service's
    // name-only call by it.
    Dispatch(FirebaseEvent(std::string(eventName), std::nullopt));
}

void Analytics::LogEvent(std::string_view eventName, std::string_view paramName,
                         std::string_view paramValue) {
    // The views are copied into strings because a queued event outlives the caller's buffers.
    Dispatch(FirebaseEvent(std::string(eventName), std::vector<AnalyticsParameter>{
                                                       {std::string(paramName), std::string(paramValue)}}));
}

void Analytics::LogEvent(std::string_view eventName, std::string_view param1Name,
                         std::string_view param1Value, std::string_view param2Name,
                         std::string_view param2Value) {
    Dispatch(FirebaseEvent(std::string(eventName), std::vector<AnalyticsParameter>{
                                                       {std::string(param1Name), std::string(param1Value)},
                                                       {std::string(param2Name), std::string(param2Value)}}));
}

void Analytics::Dispatch(FirebaseEvent event) {
    if (engine::Trace::On()) {
        std::string params = "{";
        if (event.Parameters) {
            for (std::size_t i = 0; i < event.Parameters->size(); ++i) {
                if (i) params += ',';
                engine::AppendJsonString(params, (*event.Parameters)[i].name);
                params += ':';
                engine::AppendJsonString(params, (*event.Parameters)[i].value);
            }
        }
        params += '}';
        // Raw, because params is JSON text already: {"a":"1","b":"2"} for two parameters, {} for
        // none.
        engine::Trace::Event("analytics").Str("name", event.Name).Raw("params", params);
    }
    // Kept apart because the queue branch moves the event away before the design event needs its
    // name.
    const std::string name = event.Name;
    if (GameManager::FirebaseOk())
        Send(event);
    else
        _firebaseEvents.push_back(std::move(event));
    // The design event goes out at once in every case, and only here: a queued event is not sent again.
    engine::sdk::Sdk::SecondAnalyticsService().AddDesignEvent(name);
}

void Analytics::Send(const FirebaseEvent& event) {
    // Nothing thrown leaves Send, so Dispatch still reaches its design event and Update goes on to
    // the next queued one.
    try {
        if (event.Parameters)
            engine::sdk::Sdk::Analytics().LogEvent(event.Name, *event.Parameters);
        else
            engine::sdk::Sdk::Analytics().LogEvent(event.Name);
    } catch (const std::exception& e) {
        engine::Log::Error("[Firebase Analytics] ", e.what());
    } catch (...) {
        engine::Log::Error("[Firebase Analytics] an unknown error while logging '", event.Name, "'");
    }
}

void Analytics::Update() {
    if (!GameManager::FirebaseOk()) return;
    while (!_firebaseEvents.empty()) {
        // Taken out first: an event that fails is not put back.
        FirebaseEvent event = std::move(_firebaseEvents.front());
        _firebaseEvents.pop_front();
        Send(event);
    }
}

}  // namespace Pelorin
