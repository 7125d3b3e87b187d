// The primary analytics SDK, as far as start-up uses it: switching collection on once the app services are
// ready. The events themselves come with the analytics dispatcher.
#pragma once

#include <atomic>

namespace engine::sdk {

class PrimaryAnalytics {
public:
    virtual ~PrimaryAnalytics() = default;
    // May be called from a worker thread.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

class LocalPrimaryAnalytics final : public PrimaryAnalytics {
public:
    void SetAnalyticsCollectionEnabled(bool enabled) override { _enabled = enabled; }
    bool CollectionEnabled() const { return _enabled; }

private:
    std::atomic<bool> _enabled{false};
};

class FakePrimaryAnalytics final : public PrimaryAnalytics {
public:
    void SetAnalyticsCollectionEnabled(bool enabled) override {
        collectionEnabled = enabled;
        ++calls;
    }
    std::atomic<bool> collectionEnabled{false};
    std::atomic<int> calls{0};
};

}  // namespace engine::sdk
