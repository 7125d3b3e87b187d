/*
 * Keeps typed values in a map in memory and mirrors them to one JSON object on disk. Reads and
 * changes go through EnsureLoaded, which loads the file once; a call that really alters the map
 * goes on to Changed, whose flags lead to a Write at the end of the frame, on Save, at shutdown or
 * in the destructor. Load takes over the whole file or nothing of it. A damaged file is moved
 * aside, while one that cannot be read, or cannot be moved, blocks writing through
 * _readOnlyBecause.
 */
#include "engine/io/KeyValueStore.h"

#include <cmath>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"
#include "engine/io/JsonValues.h"
#include "engine/io/SetAside.h"

namespace engine {

namespace {

// The file is one object of typed entries:
// {"Music":{"int":0},"Volume":{"float":0.5},"Name":{"string":"Ann"}}.
constexpr const char* IntTag = "int";
// The tag decides the type, not the look of the number: ReadInt32 accepts 3.0 as well as 3, so the
// number alone could not tell an integer from a float. A float entry may also hold a string, as
// FloatToJson writes NaN and the infinities as words.
constexpr const char* FloatTag = "float";
constexpr const char* StringTag = "string";

}  // namespace

KeyValueStore& KeyValueStore::Current() {
    return World::Current().GetSubsystem<KeyValueStore>();
}

// With no current World or an empty data path, _file stays empty; EnsureLoaded then skips Load,
// and Write fails with invalid_argument.
KeyValueStore::KeyValueStore() {
    if (World* world = World::CurrentOrNull(); world && !world->Settings().persistentDataPath.empty())
        _file = std::filesystem::path(world->Settings().persistentDataPath) / FileName;
}

KeyValueStore::~KeyValueStore() {
    // Components that change values while the World tears them down (in OnDestroy) come after OnShutdown.
    // A destructor must not throw; a write that fails this late is only logged.
    try {
        // A successful Write clears _dirty, so nothing is written twice when OnShutdown has
        // already saved and no value changed since.
        if (_dirty) (void)Write();
    } catch (const std::exception& e) {
        Log::Error("[prefs] values not saved at shutdown: ", e.what());
    }
}

// ---- values ----

template <class T>
T KeyValueStore::Get(std::string_view key, T fallback) {
    EnsureLoaded();
    const auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    // There is no conversion between types: GetInt on a key that holds the float 0.5 gives the
    // fallback, not 0.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t fallback) {
    return Get(key, fallback);
}
float KeyValueStore::GetFloat(std::string_view key, float fallback) {
    return Get(key, fallback);
}
std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) {
    // The fallback is copied into a std::string first so that T is the type held in the variant; a
    // string_view is not one of its alternatives.
    return Get(key, std::string(fallback));
}

// True for a value of any type, so a getter of another type can still return its fallback for this
// key.
bool KeyValueStore::HasKey(std::string_view key) {
    EnsureLoaded();
    return _values.find(key) != _values.end();
}

namespace {

// Returns whether the map was altered, which decides if the caller marks the store changed.
// Setting "Music" to 0 twice gives true, then false; setting it to 0.0f after that replaces the
// integer and gives true again.
template <class T>
bool Store(std::map<std::string, std::variant<std::int32_t, float, std::string>, std::less<>>& values,
           std::string_view key, T value) {
    const auto it = values.find(key);
    if (it != values.end()) {
        if (const T* old = std::get_if<T>(&it->second); old && *old == value) return false;
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
    return true;
}

// Checked before storing because Dump replaces bad bytes: such a key would come back from the file
// as a different key. The number setters pass an empty value, so for them the key alone counts.
bool CheckText(std::string_view key, std::string_view value) {
    if (json::IsValidUtf8(key) && json::IsValidUtf8(value)) return true;
    Log::Error("[io] key-value store: the key or value for '", key,
               "' is not valid UTF-8 text, so it cannot be stored; the call was ignored");
    return false;
}

}  // namespace

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    if (!CheckText(key, {})) return;
    EnsureLoaded();
    if (Store(_values, key, value)) Changed();
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    if (!CheckText(key, {})) return;
    EnsureLoaded();
    if (Store(_values, key, value)) Changed();
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (!CheckText(key, value)) return;
    EnsureLoaded();
    if (Store(_values, key, std::string(value))) Changed();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    EnsureLoaded();
    const auto it = _values.find(key);
    // Deleting an absent key is no change and causes no write.
    if (it == _values.end()) return;
    _values.erase(it);
    Changed();
}

// The file is not removed; the next write replaces its content with an empty object.
void KeyValueStore::DeleteAll() {
    EnsureLoaded();
    if (_values.empty()) return;
    _values.clear();
    Changed();
}

// The two flags end differently: _dirty lasts until a write succeeds, _changedThisFrame only until
// the next end of frame or Save, so a failing write is not tried again in every frame.
void KeyValueStore::Changed() {
    _dirty = true;
    _changedThisFrame = true;
}

// ---- the file ----

void KeyValueStore::EnsureLoaded() {
    if (_loaded) return;
    // Set before Load, so a failed load is not repeated and cannot replace values set later in the
    // run.
    _loaded = true;
    if (!_file.empty()) Load();
}

void KeyValueStore::Load() {
    Result<std::string> text = ReadFile(_file, SmallFileLimit);
    if (!text) {
        // No file can be there (a missing folder, or a file where a folder should be): a first run.
        if (text.NotFound() || text.GetStatus().Code() == std::errc::not_a_directory) return;
        // The file may be fine and only out of reach for now (permissions, an I/O error): it is neither set
        // aside nor written over, so the next run can still read it.
        _readOnlyBecause = "it could not be read (" + text.Error() + ")";
        Log::Error("[io] the key-value store '", _file.string(), "' cannot be read (", text.Error(),
                   "); the store starts empty and will not write over it in this run");
        return;
    }
    Result<json::Json> parsed = json::Parse(text.Value());
    if (!parsed) return SetAside(parsed.Error());
    const json::Json& root = parsed.Value();
    if (!root.is_object())
        return SetAside("expected a JSON object, got " + std::string(json::Describe(root)));

    // Entries are gathered here and moved to _values only after the last one has passed, so a file
    // refused halfway leaves no values behind.
    std::map<std::string, Value, std::less<>> values;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const json::Json& entry = it.value();
        const std::string where = "entry '" + it.key() + "': ";
        if (!entry.is_object() || entry.size() != 1)
            return SetAside(where + "expected an object with one of \"int\", \"float\" or \"string\"");
        // The one member of the entry; structured bindings over items() would leave its proxy dangling.
        const auto member = entry.begin();
        const std::string& tag = member.key();
        const json::Json& value = member.value();
        if (tag == IntTag) {
            std::int32_t i = 0;
            // 3.0 passes; 3.5 and 3000000000 do not.
            if (!json::ReadInt32(value, i)) return SetAside(where + "\"int\" is not a 32-bit integer");
            values.emplace(it.key(), i);
        } else if (tag == FloatTag) {
            float f = 0;
            if (!json::ReadFloat(value, f)) return SetAside(where + "\"float\" is not a float");
            values.emplace(it.key(), f);
        } else if (tag == StringTag) {
            if (!value.is_string()) return SetAside(where + "\"string\" is not a string");
            values.emplace(it.key(), value.get<std::string>());
        } else {
            // One bad entry sets the whole file aside. If the entry were just skipped, the next
            // write would drop it from the disk for good.
            return SetAside(where + "unknown type '" + tag + "'");
        }
    }
    _values = std::move(values);
}

void KeyValueStore::SetAside(const std::string& why) {
    _values.clear();
    // Qualified because the member of the same name hides the free function. After a successful
    // move _readOnlyBecause stays empty, so the next change writes a fresh file at the old path.
    const Result<std::filesystem::path> aside = engine::SetAside(_file);
    if (!aside) {
        _readOnlyBecause = "it is damaged and could not be set aside";
        Log::Error("[io] the key-value store '", _file.string(), "' cannot be used (", why, ") and ",
                   aside.Error(), "; the store starts empty and will not write over it in this run");
        return;
    }
    Log::Warning("[io] the key-value store '", _file.string(), "' cannot be used (", why,
                 "); it was kept as '", aside.Value().string(), "' and the store starts empty");
}

// Refuses when there is no path or the file must be kept; otherwise it writes the whole map anew.
// _dirty stays set on every failure.
Status KeyValueStore::Write() {
    if (_file.empty()) {
        if (!_warnedNoFolder)
            Log::Warning(
                "[io] no persistent data folder is set: key-value store values last for this run only");
        _warnedNoFolder = true;
        return Status::Failure("no persistent data folder is set",
                               std::make_error_code(std::errc::invalid_argument));
    }
    if (!_readOnlyBecause.empty())
        return Status::Failure(
            "the key-value store '" + _file.string() + "' is not written in this run: " + _readOnlyBecause,
            std::make_error_code(std::errc::operation_not_permitted));
    json::Json root = json::Json::object();
    // The map is sorted and the JSON object keeps insertion order, so the file lists its keys in
    // sorted order whatever order they were set in.
    for (const auto& [key, value] : _values) {
        json::Json entry = json::Json::object();
        if (const auto* i = std::get_if<std::int32_t>(&value))
            entry[IntTag] = *i;
        else if (const auto* f = std::get_if<float>(&value))
            entry[FloatTag] = json::FloatToJson(*f);
        else
            entry[StringTag] = std::get<std::string>(value);
        root[key] = std::move(entry);
    }
    // The folder is made at the first write, not when the store is constructed; if that fails, the
    // file write is skipped and its error is the one reported.
    Status status = DataFolder::Ensure(_file.parent_path());
    if (status) status = AtomicFile::Write(_file, json::Dump(root, 2) + "\n");
    if (!status) {
        Log::Error("[io] the key-value store could not be saved: ", status.Error(),
                   " (the values are kept and written with the next change)");
        return status;
    }
    _dirty = false;
    return status;
}

Status KeyValueStore::Save() {
    if (!_dirty) return Status::Success();
    // Cleared whether or not the write succeeds, so the end of this frame does not repeat the same
    // attempt.
    _changedThisFrame = false;
    return Write();
}

void KeyValueStore::OnEndOfFrame() {
    if (!_changedThisFrame) return;
    // After a failed write the values wait for another change, Save or shutdown.
    _changedThisFrame = false;
    // A destructor must not throw; a write that fails this late is only logged.
    try {
        if (_dirty) (void)Write();
    } catch (const std::exception& e) {
        Log::Error("[prefs] values not saved at shutdown: ", e.what());
    }
}

// Goes by _dirty alone, so it also picks up changes whose earlier write failed.
void KeyValueStore::OnShutdown() {
    // A destructor must not throw; a write that fails this late is only logged.
    try {
        if (_dirty) (void)Write();
    } catch (const std::exception& e) {
        Log::Error("[prefs] values not saved at shutdown: ", e.what());
    }
}

}  // namespace engine
