#include "game/data/Preference.h"

#include "engine/io/KeyValueStore.h"

namespace Pelorin {

bool Preference::Read(std::string_view key) {
    // Any positive value is on, so values other than 0 and 1 that a store may hold still mean something.
    return engine::KeyValueStore::Current().GetInt(key, 1) > 0;
}

void Preference::Write(std::string_view key, bool on) {
    engine::KeyValueStore::Current().SetInt(key, on ? 1 : 0);
}

void Preference::Awake() {
    _sfxOn = Read(OptionSfx);
    _musicOn = Read(OptionMusic);
    _vibrationOn = Read(OptionVibration);
}

void Preference::SetSfxOn(bool on) {
    _sfxOn = on;
    Write(OptionSfx, on);
}

void Preference::SetMusicOn(bool on) {
    _musicOn = on;
    Write(OptionMusic, on);
}

void Preference::SetVibrationOn(bool on) {
    _vibrationOn = on;
    Write(OptionVibration, on);
}

}  // namespace Pelorin
