// The outside remote-configuration service: the game registers a default for each key, asks the service to
// fetch the values published for it and make them active, and reads the active value of a key (the
// published one once activated, else the registered default). Registering and fetching complete
// asynchronously, on a worker thread of the service. Interface, the local backend used here, and a
// scriptable test double. Depends on engine/core (log, settings) and engine/io (the published file).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/Workers.h"

namespace engine::sdk {

// How an asynchronous task of an outside service ended. Every outcome counts as finished.
enum class TaskOutcome { Succeeded, Failed, Cancelled };

// What a key's default is registered as.
using RemoteDefault = std::variant<std::string, float, std::int32_t, bool>;
struct RemoteDefaultEntry {
    std::string key;
    RemoteDefault value;
};
// A published value as the service received it.
using RemotePublished = std::variant<std::string, std::int64_t, double, bool>;

// The active value of one key, readable as each kind. A published value that does not read as the kind
// asked for (text where a number is wanted, 12.5 where a whole number is) gives the registered default's
// reading instead, with a warning in the log naming the source, the key and what was expected. A key with
// neither a published value nor a default reads as "", 0 or false.
class RemoteValue {
public:
    enum class Source { Static, Default, Remote };

    RemoteValue() = default;
    RemoteValue(std::string key, std::optional<RemotePublished> published,
                std::optional<RemoteDefault> fallback, std::string origin);

    std::string AsString() const;
    double AsDouble() const;
    std::int64_t AsLong() const;
    bool AsBool() const;
    Source GetSource() const;

private:
    void Unreadable(std::string_view expected) const;
    std::string _key;
    std::optional<RemotePublished> _published;
    std::optional<RemoteDefault> _default;
    std::string _origin;
};

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;
    // Registers the defaults (in the given order; a later entry for a key replaces an earlier one). `done`
    // runs once when registration has finished, on a worker thread of the service.
    virtual void SetDefaultsAsync(std::vector<RemoteDefaultEntry> defaults,
                                  std::function<void(TaskOutcome)> done) = 0;
    // Fetches the published values and makes them the active ones. `done` runs once when that has finished,
    // on a worker thread, with whether anything new was activated. After a failure the active values are
    // those that were active before.
    virtual void FetchAndActivateAsync(std::function<void(TaskOutcome, bool activated)> done) = 0;
    // Any thread.
    virtual RemoteValue GetValue(std::string_view key) const = 0;
};

// The values published for the game are those of the file "remote-config.json" in the persistent data
// folder, a JSON object of key to value; without the file nothing is published. Fetch-and-activate waits
// the setting "remoteconfig.latency" (seconds of real time, default 0) on its worker thread, then fails
// when "remoteconfig.fail" is 1, and otherwise reads the file and activates what it holds. A file that is
// not such an object fails the fetch with a warning; members that are not plain values are skipped with
// one. The folder and the two settings are read on the thread that registers the defaults (or that first
// fetches), since settings and the world belong to the main thread.
class LocalRemoteConfig final : public RemoteConfig {
public:
    static constexpr std::string_view FileName = "remote-config.json";

    void SetDefaultsAsync(std::vector<RemoteDefaultEntry> defaults,
                          std::function<void(TaskOutcome)> done) override;
    void FetchAndActivateAsync(std::function<void(TaskOutcome, bool activated)> done) override;
    RemoteValue GetValue(std::string_view key) const override;

    // Waits until every task started so far has completed (tools and tests).
    void WaitIdle() { _workers.WaitIdle(); }

private:
    struct Snapshot {
        std::string folder;
        double latency = 0;
        bool fail = false;
    };
    void TakeSnapshot();
    // Reads the published file; nothing when it fails (the reason is logged).
    std::optional<std::map<std::string, RemotePublished, std::less<>>> ReadPublished(const Snapshot& s) const;

    mutable std::mutex _mutex;
    std::map<std::string, RemoteDefault, std::less<>> _defaults;
    std::map<std::string, RemotePublished, std::less<>> _active;
    std::optional<Snapshot> _snapshot;
    platform::Workers _workers;  // last: joined before the values above go
};

// Test double: keeps each continuation until the test completes it, on the calling thread or on a worker.
// Values set with Publish become active when a fetch completes successfully.
class FakeRemoteConfig final : public RemoteConfig {
public:
    void SetDefaultsAsync(std::vector<RemoteDefaultEntry> defaults,
                          std::function<void(TaskOutcome)> done) override;
    void FetchAndActivateAsync(std::function<void(TaskOutcome, bool activated)> done) override;
    RemoteValue GetValue(std::string_view key) const override;

    void Publish(std::string key, RemotePublished value);
    bool DefaultsPending() const;
    bool FetchPending() const;
    int DefaultsCalls() const { return _defaultsCalls; }
    int FetchCalls() const { return _fetchCalls; }
    std::vector<RemoteDefaultEntry> RegisteredDefaults() const;

    void CompleteDefaults(TaskOutcome outcome = TaskOutcome::Succeeded);
    void CompleteFetch(TaskOutcome outcome = TaskOutcome::Succeeded);
    // As above, on a new thread, waiting for it: the continuation runs off the calling thread.
    void CompleteDefaultsOnWorker(TaskOutcome outcome = TaskOutcome::Succeeded);
    void CompleteFetchOnWorker(TaskOutcome outcome = TaskOutcome::Succeeded);

private:
    mutable std::mutex _mutex;
    std::vector<RemoteDefaultEntry> _defaults;
    std::map<std::string, RemotePublished, std::less<>> _published;
    std::map<std::string, RemotePublished, std::less<>> _active;
    std::function<void(TaskOutcome)> _defaultsDone;
    std::function<void(TaskOutcome, bool)> _fetchDone;
    int _defaultsCalls = 0;
    int _fetchCalls = 0;
};

}  // namespace engine::sdk
