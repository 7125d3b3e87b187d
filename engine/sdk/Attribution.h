// The outside attribution SDK: started with a configuration made from the game's app token, then sent
// events identified by short tokens, optionally with callback parameters. It delivers the device's
// advertising id later to a callback, possibly on a worker thread. Interface, the local backend (JSON lines
// {"t":..,"token":..,"params":{..}} in "attribution.jsonl" of the persistent data folder) and a scriptable
// test double. The app token is a secret of the game: nothing here writes or logs it. Depends on
// engine/core, EventLog and the platform's Workers.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/sdk/EventLog.h"
#include "engine/platform/Workers.h"

namespace engine::sdk {

enum class AttributionLogLevel : std::int32_t {
    Verbose = 1,
    Debug = 2,
    Info = 3,
    Warn = 4,
    Error = 5,
    Assert = 6,
    Suppress = 7
};
enum class AttributionEnvironment : std::int32_t { Sandbox = 0, Production = 1 };

// What the SDK knows of where the install came from.
struct AttributionInfo {
    std::string trackerName;
    std::string network;
    std::string campaign;
};

struct AttributionConfig {
    AttributionConfig(std::string token, AttributionEnvironment env, bool allowSuppress)
        : appToken(std::move(token)), environment(env), allowSuppressLogLevel(allowSuppress) {}
    std::string appToken;
    AttributionEnvironment environment;
    bool allowSuppressLogLevel;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool sendInBackground = false;
    bool eventBuffering = false;
    bool launchDeferredDeeplink = true;
    std::function<void(const AttributionInfo&)> attributionChanged;
    std::string callbackObjectName;  // the scene object that receives the SDK's callbacks
};

struct AttributionEvent {
    explicit AttributionEvent(std::string eventToken) : token(std::move(eventToken)) {}
    void AddCallbackParameter(std::string name, std::string value) {
        callbackParameters.emplace_back(std::move(name), std::move(value));
    }
    std::string token;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
};

class Attribution {
public:
    virtual ~Attribution() = default;
    // Starting again replaces the configuration.
    virtual void Start(const AttributionConfig& config) = 0;
    // `done` gets the advertising id (empty when the device has none), later, on any thread.
    virtual void GetAdvertisingId(std::function<void(std::string)> done) = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
};

// Events before Start are dropped with a warning. The advertising id is the setting "sdk.advertising_id"
// (empty by default: a desktop has none), delivered from a worker thread.
class LocalAttribution final : public Attribution {
public:
    static constexpr std::string_view FileName = "attribution.jsonl";
    void Start(const AttributionConfig& config) override;
    void GetAdvertisingId(std::function<void(std::string)> done) override;
    void TrackEvent(const AttributionEvent& event) override;
    bool Started() const { return _started; }
    // Waits until the advertising id has been delivered (tools and tests).
    void WaitIdle() { _workers.WaitIdle(); }

private:
    bool _started = false;
    EventLog _log{std::string(FileName)};
    platform::Workers _workers;
};

class FakeAttribution final : public Attribution {
public:
    void Start(const AttributionConfig& config) override {
        ++startCalls;
        configs.push_back(config);
    }
    void GetAdvertisingId(std::function<void(std::string)> done) override {
        advertisingIdCallback = std::move(done);
    }
    void TrackEvent(const AttributionEvent& event) override { tracked.push_back(event); }
    // Hands the id to the waiting callback, as the SDK would later.
    void DeliverAdvertisingId(const std::string& id) {
        if (auto done = std::exchange(advertisingIdCallback, nullptr)) done(id);
    }

    int startCalls = 0;
    std::vector<AttributionConfig> configs;
    std::vector<AttributionEvent> tracked;
    std::function<void(std::string)> advertisingIdCallback;
};

}  // namespace engine::sdk

namespace engine {
template <>
struct EnumNames<sdk::AttributionLogLevel> {
    static std::span<const EnumEntry> Entries();
};
template <>
struct EnumNames<sdk::AttributionEnvironment> {
    static std::span<const EnumEntry> Entries();
};
}  // namespace engine
