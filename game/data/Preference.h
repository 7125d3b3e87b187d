// The player's three switches (sound effects, music, vibration), kept as integers in the engine's key-value
// store under "Sfx", "Music" and "Vibration": read when the service is created, written at once on every
// change. A key that is absent counts as on and is not written back. Main thread only. Depends on the
// singleton base and engine/io's KeyValueStore.
#pragma once

#include <string_view>

#include "game/frame/Singleton.h"

namespace Pelorin {

class Preference : public Singleton<Preference> {
public:
    void Awake() override;

    bool SfxOn() const { return _sfxOn; }
    void SetSfxOn(bool on);
    bool MusicOn() const { return _musicOn; }
    void SetMusicOn(bool on);
    bool VibrationOn() const { return _vibrationOn; }
    void SetVibrationOn(bool on);

private:
    static constexpr std::string_view OptionSfx = "Sfx";
    static constexpr std::string_view OptionMusic = "Music";
    static constexpr std::string_view OptionVibration = "Vibration";

    static bool Read(std::string_view key);
    static void Write(std::string_view key, bool on);

    bool _sfxOn = true;
    bool _musicOn = true;
    bool _vibrationOn = true;
};

}  // namespace Pelorin
