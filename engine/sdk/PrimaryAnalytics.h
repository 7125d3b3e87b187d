// The primary analytics service: collection switched on once the app services are ready (possibly from a
// worker thread), named events with string parameters, and the user id. Either log call may throw; callers
// catch per event. Interface, the local backend (JSON lines in "analytics.jsonl" of the persistent data
// folder) and a scriptable test double. Depends on engine/core and EventLog.
#pragma once

#include <atomic>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/EventLog.h"

namespace engine::sdk {

struct AnalyticsParameter {
    std::string name;
    std::string value;
    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

class PrimaryAnalytics {
public:
    virtual ~PrimaryAnalytics() = default;
    // May be called from a worker thread.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
    // May be called from a worker thread (an SDK's callback); applies to the events logged after it.
    virtual void SetUserId(std::string_view userId) = 0;
};

// Each event while collection is on becomes one line {"t":..,"name":..,"params":{..},"user":..} ("params"
// only for events with parameters, "user" once a user id is set); while it is off, events are dropped as
// the real service drops them.
class LocalPrimaryAnalytics final : public PrimaryAnalytics {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";

    void SetAnalyticsCollectionEnabled(bool enabled) override { _enabled = enabled; }
    bool CollectionEnabled() const { return _enabled; }
    void LogEvent(std::string_view name) override { LogEvent(name, {}); }
    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
    void SetUserId(std::string_view userId) override;
    std::string UserId() const;

private:
    std::atomic<bool> _enabled{false};
    mutable std::mutex _userMutex;
    std::string _userId;
    EventLog _log{std::string(FileName)};
};

class FakePrimaryAnalytics final : public PrimaryAnalytics {
public:
    struct Logged {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
        bool withParameters = false;  // logged through the form with parameters
        friend bool operator==(const Logged&, const Logged&) = default;
    };

    void SetAnalyticsCollectionEnabled(bool enabled) override {
        collectionEnabled = enabled;
        ++calls;
    }
    void LogEvent(std::string_view name) override { Record(name, {}, false); }
    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override {
        Record(name, parameters, true);
    }
    void SetUserId(std::string_view userId) override {
        std::lock_guard lock(_mutex);
        _userId = std::string(userId);
        ++userIdCalls;
    }
    std::string UserId() const {
        std::lock_guard lock(_mutex);
        return _userId;
    }

    std::atomic<bool> collectionEnabled{false};
    std::atomic<int> calls{0};
    std::vector<Logged> events;
    int userIdCalls = 0;
    // Events of this name throw instead of being logged (a failing service); "*" makes every event throw.
    std::string throwOn;

private:
    void Record(std::string_view name, std::span<const AnalyticsParameter> parameters, bool with) {
        if (!throwOn.empty() && (throwOn == "*" || throwOn == name))
            throw std::runtime_error("analytics service refused '" + std::string(name) + "'");
        events.push_back({std::string(name), {parameters.begin(), parameters.end()}, with});
    }
    mutable std::mutex _mutex;
    std::string _userId;
};

}  // namespace engine::sdk
