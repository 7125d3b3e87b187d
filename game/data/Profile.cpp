#include "game/data/Profile.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"
#include "engine/io/JsonUtility.h"
#include "game/data/Security.h"
#include "game/frame/EventManager.h"

namespace Pelorin {

namespace {

void Announce(EventType type) {
    if (EventManager* bus = EventManager::Instance()) bus->Annouce(type);
}

std::filesystem::path UnreadablePath(const std::filesystem::path& path) {
    std::filesystem::path aside = path;
    aside += Profile::UnreadableSuffix;
    return aside;
}

}  // namespace

std::string Profile::Passphase() {
    return engine::Settings::Get(PassphaseSetting, DefaultPassphase);
}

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

void Profile::Load() {
    _data.reset();
    _keepUnreadable = false;
    const std::string& folder = engine::Application::PersistentDataPath();
    _path = folder.empty() ? std::filesystem::path() : SavePath(folder);

    // Any failure here (no file, unreadable, not cipher text for this pass phrase, not a record) leaves
    // no record, and a new one is made below.
    if (_path.empty()) {
        engine::Log::Warning(
            "[Profile] no persistent data folder is set: the profile lasts for this run only");
    } else {
        std::string problem;
        try {
            engine::Result<std::string> text = engine::ReadFile(_path, engine::SmallFileLimit);
            if (!text) {
                if (!text.NotFound()) problem = text.Error();
            } else {
                const std::string plain = Security::Decrypt(text.Value(), Passphase());
                UserData read;
                if (const engine::Status parsed =
                        engine::JsonUtility::FromJson(plain, read, engine::JsonUtility::UnknownKeys::Ignore))
                    _data = std::move(read);
                else
                    problem = "it does not hold a profile record (" + parsed.Error() + ")";
            }
        } catch (const SecurityError& error) {
            // The cipher's messages name what was wrong with the text, never the pass phrase.
            problem = std::string("it cannot be deciphered with the configured pass phrase: ") + error.what();
        } catch (const std::exception& error) {
            problem = error.what();
        }
        if (!problem.empty()) {
            _keepUnreadable = true;
            engine::Log::Warning("[Profile] the save file '", _path.string(), "' cannot be used: ", problem,
                                 "; a new profile starts, and the old file is kept as '",
                                 UnreadablePath(_path).string(), "'");
        }
    }

    if (!_data) {
        UserData created;
        created.firstTime = LocalClock::Format(LocalClock::Now());
        _data = std::move(created);
        MarkModified();
    }
    UserData& data = *_data;
    if (data.skins.empty()) {
        data.skins.assign(std::begin(DefaultSkins), std::end(DefaultSkins));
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
    // A rename needs no space and replaces an older copy in one step. Should the process die before the new
    // file is in place, the next start finds no save and begins a new profile, as it would have anyway.
    std::error_code ec;
    std::filesystem::rename(_path, UnreadablePath(_path), ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        engine::Log::Warning("[Profile] the unusable save file '", _path.string(),
                             "' could not be moved to '", UnreadablePath(_path).string(), "' (", ec.message(),
                             "), so it is not overwritten; the profile is saved once it can be");
        return false;
    }
    _keepUnreadable = false;
    return true;
}

bool Profile::Save() {
    if (_path.empty() || !_data) return false;
    if (!KeepUnreadable()) return false;
    try {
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

std::vector<std::string>* Profile::Skins() {
    return _data ? &_data->skins : nullptr;
}

void Profile::UnlockSkin(std::string_view skin) {
    if (!_data || skin.empty()) return;
    auto& skins = _data->skins;
    if (std::find(skins.begin(), skins.end(), skin) != skins.end()) return;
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
    Announce(EventType::CoinAmountChanged);
    MarkModified();
}

int Profile::Level() const {
    return _data ? _data->level : 1;
}

void Profile::SetLevel(int value) {
    if (!_data) return;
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

LocalClock::TimePoint Profile::FirstOpenTime() const {
    if (_data && !_data->firstTime.empty())
        if (const auto read = LocalClock::Parse(_data->firstTime)) return *read;
    return LocalClock::Now();
}

}  // namespace Pelorin
