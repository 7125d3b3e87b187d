// The second analytics SDK: initialised once, then sent design events identified by a string. Interface,
// the local backend (JSON lines {"t":..,"name":..} in "design-events.jsonl" of the persistent data folder)
// and a test double. Main thread. Depends on EventLog.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/EventLog.h"

namespace engine::sdk {

class SecondAnalytics {
public:
    virtual ~SecondAnalytics() = default;
    virtual void Initialize() = 0;
    virtual void AddDesignEvent(std::string_view eventId) = 0;
};

class LocalSecondAnalytics final : public SecondAnalytics {
public:
    static constexpr std::string_view FileName = "design-events.jsonl";
    void Initialize() override { _initialized = true; }
    // Events before Initialize are dropped with a warning, as the real SDK refuses them.
    void AddDesignEvent(std::string_view eventId) override;

private:
    bool _initialized = false;
    EventLog _log{std::string(FileName)};
};

class FakeSecondAnalytics final : public SecondAnalytics {
public:
    void Initialize() override { ++initializeCalls; }
    void AddDesignEvent(std::string_view eventId) override { designEvents.emplace_back(eventId); }
    int initializeCalls = 0;
    std::vector<std::string> designEvents;
};

}  // namespace engine::sdk
