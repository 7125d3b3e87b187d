/*
 * Holds the player's record in memory and mirrors it to one enciphered file. Awake() runs Load(),
 * which fills _data from the file or with a fresh record, repairs it and notes in _keepUnreadable
 * and _runOnly how the file may be treated later. Setters change _data and raise _modifed;
 * Update() turns that mark into one Save(), however many changes a frame made. Save() turns the
 * record to JSON, enciphers it and writes it, after KeepUnreadable() has dealt with an unusable
 * old file. Before Load() has run there is no record, so getters return fallbacks and the record's
 * setters do nothing.
 */
#include "game/data/Profile.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"
#include "engine/io/JsonUtility.h"
#include "engine/io/SetAside.h"
#include "game/data/Security.h"
#include "game/frame/EventManager.h"

namespace Pelorin {

namespace {

// Without an event manager the event is dropped, so the setters also work where no bus exists.
void Announce(EventType type) {
    if (EventManager* bus = EventManager::Instance()) bus->Annouce(type);
}

}  // namespace

// Looked up anew on each call, so a Load() and a later Save() each use the setting as it stands at
// that moment.
std::string Profile::Passphase() {
    return engine::Settings::Get(PassphaseSetting, DefaultPassphase);
}

// Joined as strings because SaveFile begins with a slash: "/data" gives "/data/save.dat", whereas
// the path operator / would take "/save.dat" as absolute on POSIX and drop the folder.
std::filesystem::path Profile::SavePath(const std::filesystem::path& dataFolder) {
    return dataFolder.string() + std::string(SaveFile);
}

void Profile::Awake() {
    Load();
}

void Profile::Update() {
    if (!_modifed) return;
    // Cleared first: a failed write waits for the next change rather than retrying every frame.
    _modifed = false;
    (void)Save();
}

// The result is a view into fileBytes, so those bytes must outlive it. Input of nothing but
// whitespace gives an empty view.
std::string_view Profile::CipherTextOf(std::string_view fileBytes) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // The mark goes first: its bytes are not in the whitespace set, so the search below would stop
    // at it.
    if (fileBytes.starts_with(ByteOrderMark)) fileBytes.remove_prefix(ByteOrderMark.size());
    constexpr std::string_view Whitespace = " \t\r\n\v\f";
    const std::size_t first = fileBytes.find_first_not_of(Whitespace);
    if (first == std::string_view::npos) return {};
    const std::size_t last = fileBytes.find_last_not_of(Whitespace);
    // For "\n QUJD \n" first is 2 and last is 5, so the 4 characters "QUJD" remain.
    return fileBytes.substr(first, last - first + 1);
}

// Trims, deciphers, then parses. The first step that fails ends it with a phrase beginning with
// "it", which Load() puts into its warning after the file's name.
engine::Result<UserData> Profile::Decode(std::string_view fileBytes) {
    const std::string_view text = CipherTextOf(fileBytes);
    if (text.empty()) return engine::Status::Failure("it is empty");
    std::string plain;
    try {
        plain = Security::Decrypt(text, Passphase());
    } catch (const SecurityError& error) {
        // The cipher's messages name what was wrong with the text, never the pass phrase.
        switch (error.GetReason()) {
            case SecurityError::Reason::NotBase64:
                return engine::Status::Failure("it is not a save file (its text is not Base64)");
            case SecurityError::Reason::Damaged:
                return engine::Status::Failure(std::string("it is damaged (") + error.what() + ")");
            case SecurityError::Reason::BadPadding:
                return engine::Status::Failure(
                    std::string("it does not decipher with the configured pass phrase (") +
                    std::string(PassphaseSetting) + "): it was saved under another one, or it is damaged");
            // Leaves the switch for the general message below, since this reason says nothing
            // about the file's content.
            case SecurityError::Reason::System:
                break;
        }
        return engine::Status::Failure(std::string("it cannot be deciphered: ") + error.what());
    }
    UserData read;
    // Unknown members are tolerated here, so a save with extra fields still loads; SaveTool's
    // write command is the strict one.
    if (const engine::Status parsed =
            engine::JsonUtility::FromJson(plain, read, engine::JsonUtility::UnknownKeys::Ignore);
        !parsed)
        return engine::Status::Failure("it does not hold a profile record (" + parsed.Error() + ")");
    return read;
}

void Profile::Load() {
    // Clearing all three lets Load() run again without a record or a file verdict left from the
    // previous call.
    _data.reset();
    _keepUnreadable = false;
    _runOnly = false;
    const std::string& folder = engine::Application::PersistentDataPath();
    _path = folder.empty() ? std::filesystem::path() : SavePath(folder);

    if (_path.empty()) {
        engine::Log::Warning(
            "[Profile] no persistent data folder is set: the profile lasts for this run only");
    } else {
        // An empty problem means the file was used, is missing or is out of reach; any text means
        // it is unusable. A missing file, or a path that runs through something other than a
        // folder, simply leads to a new profile that can be saved.
        std::string problem;
        try {
            const engine::Result<std::string> file = engine::ReadFile(_path, engine::SmallFileLimit);
            if (file) {
                engine::Result<UserData> read = Decode(file.Value());
                if (read)
                    _data = std::move(read.Value());
                else
                    problem = read.Error();
            } else if (engine::ReadRefused(file.GetStatus())) {
                // A folder, a pipe, a device, a file far too big: no save. The reader's message names the
                // file, which the warning does already.
                problem = file.Error();
                // Cut off only when the message really starts this way; otherwise the whole
                // message is kept.
                const std::string named = "cannot read '" + _path.string() + "': ";
                if (problem.starts_with(named)) problem.erase(0, named.size());
            } else if (!file.NotFound() && file.GetStatus().Code() != std::errc::not_a_directory) {
                // The save may be fine and only out of reach for now: it stays as it is, and this run's
                // profile is not written over it.
                _runOnly = true;
                engine::Log::Warning("[Profile] the save file '", _path.string(), "' cannot be read now (",
                                     file.GetStatus().Code().message(),
                                     "); it is left as it is, and the profile lasts for this run only (a new "
                                     "one, never saved)");
            }
        } catch (const std::exception& error) {
            // An exception while reading or decoding counts as an unusable file, so it cannot stop
            // the start of the game.
            problem = error.what();
        }
        if (!problem.empty()) {
            // Nothing is moved yet; the flag makes the next Save() do it.
            _keepUnreadable = true;
            engine::Log::Warning("[Profile] the save file '", _path.string(), "' cannot be used: ", problem,
                                 "; a new profile starts, and the old file stays where it is until the new "
                                 "profile is first saved, which first moves it to a numbered .bad copy");
        }
    }

    // Taken before _data is filled, because afterwards a new record and one read back look alike
    // to the trace below.
    const bool fresh = !_data;
    if (fresh) {
        UserData created;
        created.firstTime = LocalClock::Format(LocalClock::Now());
        _data = std::move(created);
        // Makes the next Update() write the file, so the first start time is kept even if the
        // player changes nothing.
        MarkModified();
    }
    // Whether the player's profile was found again: what a check across a restart (or a page reload) reads.
    // A new profile's first time is the wall clock, which would make two identical runs' traces differ, so
    // only a profile read back carries it.
    if (engine::Trace::On()) {
        auto line = engine::Trace::Event("profile");
        line.Str("action", fresh ? "new" : "read");
        if (!fresh) line.Str("firstTime", _data->firstTime);
    }
    // From here a record exists on both paths. The repairs below apply to a new record as well as
    // one read back, and each marks the profile so that the repaired value reaches the file.
    UserData& data = *_data;
    if (data.skins.empty()) {
        data.skins.assign(std::begin(DefaultSkins), std::end(DefaultSkins));
        // The old index referred to the empty list, so the selection is reset together with it.
        data.currentSkin = DefaultSkinIndex;
        MarkModified();
    }
    if (data.level <= 0) {
        data.level = 1;
        MarkModified();
    }
    if (data.nTablets <= 0) {
        data.nTablets = 1;
        MarkModified();
    }
}

bool Profile::KeepUnreadable() {
    if (!_keepUnreadable) return true;
    // A rename needs no space and never replaces an earlier copy. Should the process die before the new file
    // is in place, the next start finds no save and begins a new profile, as it would have anyway.
    const engine::Result<std::filesystem::path> aside = engine::SetAside(_path);
    // A file that is no longer there leaves nothing to preserve, so only other failures block the
    // save.
    if (!aside && !aside.NotFound()) {
        engine::Log::Warning(
            "[Profile] the unusable save file ", aside.Error(),
            ", so it is left as it is and not written over; the profile is saved once it can be");
        return false;
    }
    if (aside)
        engine::Log::Warning("[Profile] the unusable save file '", _path.string(), "' was set aside as '",
                             aside.Value().string(), "'; the new profile is saved in its place");
    // Cleared only after success: when the move fails the flag stays, and the next Save() tries
    // the move again.
    _keepUnreadable = false;
    return true;
}

bool Profile::Save() {
    // For a run-only profile the mark is still set and cleared as usual; this check is what keeps
    // the existing file from being overwritten.
    if (_path.empty() || !_data || _runOnly) return false;
    if (!KeepUnreadable()) return false;
    try {
        // The full cipher text is built in memory before the disk is touched, so a failure to
        // encipher leaves the old file as it was.
        const std::string cipher = Security::Encrypt(engine::JsonUtility::ToJson(*_data), Passphase());
        engine::Status written = engine::DataFolder::Ensure(_path.parent_path());
        if (written) written = engine::AtomicFile::Write(_path, cipher);
        if (written) return true;
        engine::Log::Warning("[Profile] saving the profile failed: ", written.Error(),
                             " (the next change saves it again)");
    } catch (const std::exception& error) {
        engine::Log::Warning("[Profile] saving the profile failed: ", error.what(),
                             " (the next change saves it again)");
    }
    return false;
}

void Profile::SetVip(bool value) {
    // Setting the same value again announces nothing, unlike SetCoinAmount().
    if (value == _vip) return;
    _vip = value;
    Announce(EventType::VipChanged);
}

int Profile::CurrentSkinIndex() const {
    return _data ? _data->currentSkin : 0;
}

void Profile::SetCurrentSkinIndex(int value) {
    if (value < 0 || !_data || static_cast<std::size_t>(value) >= _data->skins.size()) return;
    _data->currentSkin = value;
    MarkModified();
}

std::string Profile::CurrentSkin() const {
    // Load() does not range-check the index of a save, so both bounds are tested here before it is
    // used.
    if (!_data || _data->currentSkin < 0 ||
        static_cast<std::size_t>(_data->currentSkin) >= _data->skins.size())
        return {};
    return _data->skins[static_cast<std::size_t>(_data->currentSkin)];
}

void Profile::SetCurrentSkin(std::string_view name) {
    if (!_data) return;
    const auto& skins = _data->skins;
    const auto it = std::find(skins.begin(), skins.end(), name);
    if (it == skins.end()) return;
    _data->currentSkin = static_cast<int>(it - skins.begin());
    MarkModified();
}

// The pointer refers into _data, so it must not be kept across a Load(), which replaces the
// record.
std::vector<std::string>* Profile::Skins() {
    return _data ? &_data->skins : nullptr;
}

void Profile::UnlockSkin(std::string_view skin) {
    if (!_data || skin.empty()) return;
    auto& skins = _data->skins;
    if (std::find(skins.begin(), skins.end(), skin) != skins.end()) return;
    // The size before the append is the index of the new entry: with three skins owned, the fourth
    // gets index 3.
    _data->currentSkin = static_cast<int>(skins.size());
    skins.emplace_back(skin);
    MarkModified();
}

int Profile::CoinAmount() const {
    return _data ? _data->nCoins : 0;
}

void Profile::SetCoinAmount(int value) {
    if (!_data) return;
    _data->nCoins = value;
    // Comes after the store, so a handler that asks for CoinAmount() gets the new value.
    Announce(EventType::CoinAmountChanged);
    MarkModified();
}

int Profile::Level() const {
    return _data ? _data->level : 1;
}

void Profile::SetLevel(int value) {
    if (!_data) return;
    // The same floor that Load() applies: SetLevel(0) stores 1.
    _data->level = std::max(value, 1);
    MarkModified();
}

int Profile::PlayCount() const {
    return _data ? _data->playCount : 0;
}

void Profile::SetPlayCount(int value) {
    if (!_data) return;
    _data->playCount = value;
    MarkModified();
}

int Profile::TabletAmount() const {
    return _data ? _data->nTablets : 1;
}

void Profile::SetTabletAmount(int value) {
    if (!_data) return;
    _data->nTablets = value;
    MarkModified();
}

// When the stored text is empty or does not parse, each call returns the current time, so two
// calls may differ.
LocalClock::TimePoint Profile::FirstOpenTime() const {
    if (_data && !_data->firstTime.empty())
        if (const auto read = LocalClock::Parse(_data->firstTime)) return *read;
    return LocalClock::Now();
}

}  // namespace Pelorin
