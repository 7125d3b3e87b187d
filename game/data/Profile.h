// The player's profile: coins, level, plays, tablets, the time of the first start and the owned and selected
// skins, kept in the enciphered save file "save.dat" of the persistent data folder; plus the VIP flag of the
// current run, which is never saved. Loading at creation always leaves a valid record. Every change only
// marks the profile modified; its per-frame step writes the whole file once when the mark is set. Main
// thread only. Depends on Security, UserData, EventManager and engine/io (files, JSON, settings).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Status.h"
#include "game/data/LocalClock.h"
#include "game/data/UserData.h"
#include "game/frame/Singleton.h"

namespace Pelorin {

class Profile : public Singleton<Profile> {
public:
    // The pass phrase of the save file comes from this setting; the built-in default keeps the files that
    // earlier builds wrote readable. A build with another value treats older files as unreadable.
    static constexpr std::string_view PassphaseSetting = "profile.passphrase";
    static constexpr std::string_view DefaultPassphase = "Ruto5067";
    static constexpr std::string_view SaveFile = "/save.dat";

    // The skins of a new profile, "Boy" selected.
    static constexpr std::string_view DefaultSkins[] = {"Humanoid", "Boy", "Girl"};
    static constexpr int DefaultSkinIndex = 1;

    // The pass phrase in effect (never logged or shown).
    static std::string Passphase();
    // The save file of a persistent data folder: the folder's path followed by "/save.dat".
    static std::filesystem::path SavePath(const std::filesystem::path& dataFolder);
    // The cipher text in a save file's bytes: a leading byte-order mark and whitespace around the text, which
    // editors and file tools add, are skipped. Saves are always written without them.
    static std::string_view CipherTextOf(std::string_view fileBytes);

    void Awake() override;
    // The per-frame step: writes the save file when the profile was modified.
    void Update() override;

    // Reads the save file into a new record and applies the repairs; a missing or unusable file gives a
    // new record. An unusable file (read whole, but no save for this pass phrase, or no file at all: a
    // folder, a pipe) is set aside as a numbered save.dat.bad copy before the first save replaces it. A file
    // that is there but cannot be read now (an I/O error, no permission) is left alone: the profile then
    // lasts for this run only. The creation hook calls this; it is public for tools and benchmarks.
    void Load();
    // Writes the record now, whatever the mark says; false when the write failed (the old file is kept) or
    // the profile lasts for this run only.
    bool Save();

    bool Vip() const { return _vip; }
    // Announces VipChanged when the value changes; never marks modified.
    void SetVip(bool value);

    int CurrentSkinIndex() const;
    // Ignored unless 0 <= value < number of owned skins.
    void SetCurrentSkinIndex(int value);
    // The selected skin's name, or "" when the index does not point into the list.
    std::string CurrentSkin() const;
    // Selects the first owned skin of exactly this name; nothing happens for a name not owned.
    void SetCurrentSkin(std::string_view name);
    // The record's own list (changes to it bypass the modified mark); nullptr before loading.
    std::vector<std::string>* Skins();
    // Appends a skin not owned yet and selects it; ignored for an empty (or null) or owned name.
    void UnlockSkin(std::string_view skin);

    int CoinAmount() const;
    // Stores any value, announces CoinAmountChanged (also when the value is the same) and marks modified.
    void SetCoinAmount(int value);
    int Level() const;
    // Values below 1 are stored as 1.
    void SetLevel(int value);
    int PlayCount() const;
    void SetPlayCount(int value);
    int TabletAmount() const;
    // Any value is stored; only loading lifts values below 1.
    void SetTabletAmount(int value);
    // The time of the first start; the current local time when the record has none that reads back.
    LocalClock::TimePoint FirstOpenTime() const;

    // The record as loaded or last changed; nothing before loading. For tools and tests.
    const std::optional<UserData>& Data() const { return _data; }
    bool Modified() const { return _modifed; }

private:
    void MarkModified() { _modifed = true; }
    // Moves an unusable save out of the way before the first write replaces it; false when it could not be
    // moved, and then nothing is written.
    bool KeepUnreadable();
    // The record in a save file's bytes, or what is wrong with them.
    static engine::Result<UserData> Decode(std::string_view fileBytes);

    std::optional<UserData> _data;
    bool _vip = false;
    bool _modifed = false;
    std::filesystem::path _path;   // empty: no persistent data folder, so nothing is read or written
    bool _keepUnreadable = false;  // the file at _path could not be used and is still there
    bool _runOnly = false;         // the file at _path could not be read now: it is never written over
};

}  // namespace Pelorin
