// The engine's key-value store: a small persistent map from string keys to 32-bit integers, floats and
// strings, kept per application in one file of the persistent data folder (prefs.json). A Subsystem of the
// World: read at first use, written atomically at the end of a frame in which it changed, on Save(), and
// when the World shuts down. Main thread only. Depends on engine/core and AtomicFile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Status.h"
#include "engine/core/Subsystem.h"

namespace engine {

class KeyValueStore final : public Subsystem {
public:
    static constexpr std::string_view FileName = "prefs.json";

    // The store of the current World (made on first use).
    static KeyValueStore& Current();

    // Keeps its file in the current World's persistent data folder; with no folder set, values last for
    // this run only.
    KeyValueStore();
    ~KeyValueStore() override;

    // A key holds one value of one type; setting it again with another type replaces it.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // The stored value, or `fallback` when the key is absent or holds another type.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
    float GetFloat(std::string_view key, float fallback = 0.0f);
    std::string GetString(std::string_view key, std::string_view fallback = {});
    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file now if anything changed since it was last written.
    Status Save();

    const std::filesystem::path& FilePath() const { return _file; }

    void OnEndOfFrame() override;
    void OnShutdown() override;

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    void EnsureLoaded();
    void Load();
    // Moves a file that cannot be used out of the way (name.bad), so that nothing in it is lost.
    void SetAside(const std::string& why);
    void Changed();
    Status Write();
    template <class T>
    T Get(std::string_view key, T fallback);

    std::filesystem::path _file;  // empty: nothing is persisted
    std::map<std::string, Value, std::less<>> _values;
    bool _loaded = false;
    bool _dirty = false;  // changes not yet written
    bool _changedThisFrame = false;
    // Set when the file on disk must not be written over in this run (it could not be read, or it is damaged
    // and could not be set aside); says why, for the Status of Save().
    std::string _readOnlyBecause;
    bool _warnedNoFolder = false;
};

}  // namespace engine
