/*
 * Stores registered defaults and published values side by side, and hands out a snapshot of both
 * for one key as a value that converts itself to the kind asked for. In the local backend,
 * defaults are stored at once on the calling thread, while the file is read and activated on a
 * worker; one mutex guards the maps both sides use. Continuations run with that mutex released, so
 * they may call back into the service. The test double keeps the same two layers but moves on only
 * when a test completes a pending call.
 */
#include "engine/sdk/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <thread>
#include <type_traits>

#include "engine/core/Charconv.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FlatJson.h"

namespace engine::sdk {

namespace {

// Succeeds only if the whole text is one number: "12" parses as an integer, while "12abc" and
// "12.5" stop early and fail, as do empty text and a value out of range.
template <class T>
bool ParseWhole(std::string_view s, T& out) {
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = FromChars(s.data(), s.data() + s.size(), out);
    else
        r = std::from_chars(s.data(), s.data() + s.size(), out);
    const auto [ptr, ec] = r;
    return ec == std::errc() && ptr == s.data() + s.size() && !s.empty();
}

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold for non-ASCII bytes.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The published value as it would be written in the file, for messages.
std::string Shown(const RemotePublished& v) {
    std::string out;
    if (const auto* s = std::get_if<std::string>(&v))
        AppendJsonString(out, *s);
    else if (const auto* i = std::get_if<std::int64_t>(&v))
        AppendJsonNumber(out, *i);
    else if (const auto* d = std::get_if<double>(&v))
        AppendJsonNumber(out, *d);
    else
        out = std::get<bool>(v) ? "true" : "false";
    return out;
}

// A double in the range of a 64-bit integer with no fraction.
bool WholeNumber(double d, std::int64_t& out) {
    // The upper bound is exclusive: the literal rounds to 2^63, one past the largest int64, while
    // -2^63 itself fits. Testing the range first matters because casting a double outside it is
    // undefined. 12.0 gives 12; 12.5 is refused.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18)
        return false;
    out = static_cast<std::int64_t>(d);
    return true;
}

}  // namespace

// ---- RemoteValue ----

RemoteValue::RemoteValue(std::string key, std::optional<RemotePublished> published,
                         std::optional<RemoteDefault> fallback, std::string origin)
    : _key(std::move(key)),
      _published(std::move(published)),
      _default(std::move(fallback)),
      _origin(std::move(origin)) {}

// A published value counts as Remote even if a reader later refuses it and falls back to the
// default.
RemoteValue::Source RemoteValue::GetSource() const {
    if (_published) return Source::Remote;
    return _default ? Source::Default : Source::Static;
}

// Call only with a published value present, since it is dereferenced here. This only logs; the
// reader that calls it then goes on to its default branch.
void RemoteValue::Unreadable(std::string_view expected) const {
    Log::Warning("[remoteconfig] ", _origin, ": \"", _key, "\": expected ", expected, ", got ",
                 Shown(*_published), "; the default is used");
}

// Every kind has a text form, so this reader never warns. Published text comes back bare, whereas
// Shown would put it in quotes.
std::string RemoteValue::AsString() const {
    if (_published) {
        if (const auto* s = std::get_if<std::string>(&*_published)) return *s;
        if (const auto* b = std::get_if<bool>(&*_published)) return *b ? "true" : "false";
        return Shown(*_published);
    }
    if (!_default) return {};
    if (const auto* s = std::get_if<std::string>(&*_default)) return *s;
    if (const auto* f = std::get_if<float>(&*_default)) {
        std::string out;
        AppendJsonNumber(out, *f);
        return out;
    }
    if (const auto* i = std::get_if<std::int32_t>(&*_default)) return std::to_string(*i);
    return std::get<bool>(*_default) ? "true" : "false";
}

// A published bool is no number here and ends in the warning, although a bool default reads as 1
// or 0. Published text must parse in full to a finite value.
double RemoteValue::AsDouble() const {
    if (_published) {
        double out = 0;
        if (const auto* d = std::get_if<double>(&*_published)) {
            if (std::isfinite(*d)) return *d;
        } else if (const auto* i = std::get_if<std::int64_t>(&*_published)) {
            // Integers beyond 2^53 in size may be rounded, as a double cannot hold them all.
            return static_cast<double>(*i);
        } else if (const auto* s = std::get_if<std::string>(&*_published)) {
            if (ParseWhole(*s, out) && std::isfinite(out)) return out;
        }
        Unreadable("a finite number");
    }
    if (!_default) return 0;
    if (const auto* f = std::get_if<float>(&*_default)) return *f;
    if (const auto* i = std::get_if<std::int32_t>(&*_default)) return *i;
    if (const auto* b = std::get_if<bool>(&*_default)) return *b ? 1 : 0;
    double out = 0;
    return ParseWhole(std::get<std::string>(*_default), out) && std::isfinite(out) ? out : 0;
}

// Published values are read strictly and defaults leniently: a published 12.5 is refused with a
// warning, while a float default of 12.5 is cut to 12.
std::int64_t RemoteValue::AsLong() const {
    if (_published) {
        std::int64_t out = 0;
        if (const auto* i = std::get_if<std::int64_t>(&*_published)) return *i;
        if (const auto* d = std::get_if<double>(&*_published)) {
            if (WholeNumber(*d, out)) return out;
        } else if (const auto* s = std::get_if<std::string>(&*_published)) {
            if (ParseWhole(*s, out)) return out;
        }
        Unreadable("a whole number");
    }
    if (!_default) return 0;
    if (const auto* i = std::get_if<std::int32_t>(&*_default)) return *i;
    if (const auto* f = std::get_if<float>(&*_default)) {
        std::int64_t out = 0;
        // Truncation goes towards zero, so -2.7 gives -2. A default outside the 64-bit range, or
        // one that is not finite, gives 0.
        return WholeNumber(std::trunc(static_cast<double>(*f)), out) ? out : 0;
    }
    if (const auto* b = std::get_if<bool>(&*_default)) return *b ? 1 : 0;
    std::int64_t out = 0;
    return ParseWhole(std::get<std::string>(*_default), out) ? out : 0;
}

// Published values must be a bool, the integers 0 or 1, or the texts "true", "false", "1" or "0"
// in any case. A published 2 or any double warns and falls back, whereas a numeric default is true
// whenever it is not zero.
bool RemoteValue::AsBool() const {
    if (_published) {
        if (const auto* b = std::get_if<bool>(&*_published)) return *b;
        if (const auto* i = std::get_if<std::int64_t>(&*_published)) {
            if (*i == 0 || *i == 1) return *i == 1;
        } else if (const auto* s = std::get_if<std::string>(&*_published)) {
            const std::string l = Lower(*s);
            if (l == "true" || l == "1") return true;
            if (l == "false" || l == "0") return false;
        }
        Unreadable("true or false");
    }
    if (!_default) return false;
    if (const auto* b = std::get_if<bool>(&*_default)) return *b;
    if (const auto* f = std::get_if<float>(&*_default)) return *f != 0;
    if (const auto* i = std::get_if<std::int32_t>(&*_default)) return *i != 0;
    return Lower(std::get<std::string>(*_default)) == "true";
}

// ---- LocalRemoteConfig ----

void LocalRemoteConfig::TakeSnapshot() {
    // World and settings are read before the lock is taken, so the mutex is held only for the
    // final move. Without a world the folder stays empty, which ReadPublished treats as nothing
    // published.
    Snapshot s;
    if (const World* world = World::CurrentOrNull()) s.folder = world->Settings().persistentDataPath;
    s.latency = std::max(0.0, Settings::GetDouble("remoteconfig.latency", 0, 0.0));
    s.fail = Settings::GetInt("remoteconfig.fail", 0, 0, 1) == 1;
    std::lock_guard lock(_mutex);
    _snapshot = std::move(s);
}

// The defaults are in place before the task starts, so GetValue sees them as soon as this returns;
// the worker only reports completion.
void LocalRemoteConfig::SetDefaultsAsync(std::vector<RemoteDefaultEntry> defaults,
                                         std::function<void(TaskOutcome)> done) {
    TakeSnapshot();
    {
        std::lock_guard lock(_mutex);
        // Only the value is moved out, so the key is still intact as the map index. Keys
        // registered by earlier calls stay unless they are named again.
        for (auto& entry : defaults)
            _defaults[entry.key] = std::move(entry.value);
    }
    // If the task cannot be started, the continuation runs here on the calling thread with
    // Cancelled, and the stored defaults remain.
    if (!_workers.Start([done] {
            if (done) done(TaskOutcome::Succeeded);
        }) &&
        done)
        done(TaskOutcome::Cancelled);
}

// An empty map and no map mean different things to the caller: an empty one is a successful fetch
// that clears the active values, nullopt is a failure that leaves them alone.
std::optional<std::map<std::string, RemotePublished, std::less<>>> LocalRemoteConfig::ReadPublished(
    const Snapshot& s) const {
    std::map<std::string, RemotePublished, std::less<>> out;
    if (s.folder.empty()) return out;  // no data folder: nothing is published
    const std::filesystem::path file = std::filesystem::path(s.folder) / FileName;
    auto text = ReadFile(file);
    if (!text) {
        // A missing file is a normal state and gives the empty map; any other read error fails the
        // fetch.
        if (text.NotFound()) return out;
        Log::Warning("[remoteconfig] ", text.Error(), "; the fetch fails and the active values stay");
        return std::nullopt;
    }
    auto parsed = ParseFlatJsonObject(text.Value(), file.string());
    if (!parsed) {
        Log::Warning("[remoteconfig] ", parsed.Error(), "; the fetch fails and the active values stay");
        return std::nullopt;
    }
    for (const std::string& skipped : parsed.Value().skipped)
        Log::Warning("[remoteconfig] ", skipped, "; the key is left out");
    for (auto& member : parsed.Value().members) {
        // Member values are kept as they came; only the kinds the readers understand get this far.
        std::visit([&](auto&& v) { out[member.key] = RemotePublished(v); }, member.value);
    }
    return out;
}

void LocalRemoteConfig::FetchAndActivateAsync(std::function<void(TaskOutcome, bool)> done) {
    Snapshot snapshot;
    {
        std::unique_lock lock(_mutex);
        if (!_snapshot) {
            // TakeSnapshot locks the same mutex, which is not recursive, so it must be released
            // around the call or this thread would deadlock.
            lock.unlock();
            TakeSnapshot();
            lock.lock();
        }
        snapshot = *_snapshot;
    }
    // The snapshot is captured by value, so the worker never touches settings or the world.
    // Capturing this relies on the workers being joined before the maps are destroyed.
    const bool started = _workers.Start([this, snapshot, done] {
        if (!_workers.SleepFor(snapshot.latency)) {
            if (done) done(TaskOutcome::Cancelled, false);
            return;
        }
        // The forced failure is tested after the wait and before any file access, so it arrives
        // with the same delay as a real result.
        if (snapshot.fail) {
            if (done) done(TaskOutcome::Failed, false);
            return;
        }
        auto published = ReadPublished(snapshot);
        if (!published) {
            if (done) done(TaskOutcome::Failed, false);
            return;
        }
        bool changed = false;
        {
            std::lock_guard lock(_mutex);
            // The comparison must come before the move. The whole map is replaced, so a key
            // removed from the file falls back to its default, and fetching an unchanged file
            // reports false. Both steps share one lock, so readers see either the old set or the
            // new one.
            changed = *published != _active;
            _active = std::move(*published);
        }
        // The lock is already released here, so the continuation may call GetValue without
        // deadlocking.
        if (done) done(TaskOutcome::Succeeded, changed);
    });
    if (!started && done) done(TaskOutcome::Cancelled, false);
}

// Both layers are copied into the result, so a value already handed out does not change when a
// later fetch activates others.
RemoteValue LocalRemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(_mutex);
    std::optional<RemotePublished> published;
    std::optional<RemoteDefault> fallback;
    if (auto it = _active.find(key); it != _active.end()) published = it->second;
    if (auto it = _defaults.find(key); it != _defaults.end()) fallback = it->second;
    return RemoteValue(std::string(key), std::move(published), std::move(fallback), std::string(FileName));
}

// ---- FakeRemoteConfig ----

void FakeRemoteConfig::SetDefaultsAsync(std::vector<RemoteDefaultEntry> defaults,
                                        std::function<void(TaskOutcome)> done) {
    std::lock_guard lock(_mutex);
    ++_defaultsCalls;
    // Entries are appended as they come, duplicates included, so a test can check exactly what was
    // registered and in which order.
    for (auto& d : defaults)
        _defaults.push_back(std::move(d));
    _defaultsDone = std::move(done);
}

void FakeRemoteConfig::FetchAndActivateAsync(std::function<void(TaskOutcome, bool)> done) {
    std::lock_guard lock(_mutex);
    ++_fetchCalls;
    _fetchDone = std::move(done);
}

RemoteValue FakeRemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(_mutex);
    std::optional<RemotePublished> published;
    std::optional<RemoteDefault> fallback;
    if (auto it = _active.find(key); it != _active.end()) published = it->second;
    // The scan does not stop at the first match, so the last entry for a key wins, as it does in
    // the local backend's map.
    for (const auto& d : _defaults)
        if (d.key == key) fallback = d.value;
    return RemoteValue(std::string(key), std::move(published), std::move(fallback),
                       "the test's published values");
}

void FakeRemoteConfig::Publish(std::string key, RemotePublished value) {
    std::lock_guard lock(_mutex);
    _published[std::move(key)] = std::move(value);
}

bool FakeRemoteConfig::DefaultsPending() const {
    std::lock_guard lock(_mutex);
    return static_cast<bool>(_defaultsDone);
}

bool FakeRemoteConfig::FetchPending() const {
    std::lock_guard lock(_mutex);
    return static_cast<bool>(_fetchDone);
}

std::vector<RemoteDefaultEntry> FakeRemoteConfig::RegisteredDefaults() const {
    std::lock_guard lock(_mutex);
    return _defaults;
}

// The continuation is taken out under the lock and run after it is released, so it may call the
// service again. A second completion finds nothing pending and does nothing.
void FakeRemoteConfig::CompleteDefaults(TaskOutcome outcome) {
    std::function<void(TaskOutcome)> done;
    {
        std::lock_guard lock(_mutex);
        done = std::exchange(_defaultsDone, nullptr);
    }
    if (done) done(outcome);
}

void FakeRemoteConfig::CompleteFetch(TaskOutcome outcome) {
    std::function<void(TaskOutcome, bool)> done;
    bool changed = false;
    {
        std::lock_guard lock(_mutex);
        done = std::exchange(_fetchDone, nullptr);
        if (outcome == TaskOutcome::Succeeded) {
            // Published values are copied, not moved, so they stay for later fetches and
            // completing again without a new Publish reports no change. Other outcomes leave the
            // active values as they were.
            changed = _active != _published;
            _active = _published;
        }
    }
    if (done) done(outcome, changed);
}

// The join means the continuation has finished when this returns. It must not wait for the calling
// thread, which is blocked here.
void FakeRemoteConfig::CompleteDefaultsOnWorker(TaskOutcome outcome) {
    std::thread worker([this, outcome] { CompleteDefaults(outcome); });
    worker.join();
}

void FakeRemoteConfig::CompleteFetchOnWorker(TaskOutcome outcome) {
    std::thread worker([this, outcome] { CompleteFetch(outcome); });
    worker.join();
}

}  // namespace engine::sdk
