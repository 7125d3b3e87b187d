#include "game/devtools/LapReloader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/platform/ProcessMemory.h"
#include "game/gameplay/Player.h"
#include "game/scenes/SceneManager.h"

namespace Pelorin {

void LapReloader::Awake() {
    // Without the setting nothing runs, not even the per-frame look for a character.
    if (engine::Settings::GetInt(Setting, 0) != 1) SetEnabled(false);
}

void LapReloader::Update() {
    if (_follower) return;
    // The next lap's character: the first gameplay character that is not the last lap's, which lives on
    // until the reload has removed its scene.
    Player* player = engine::FindObjectOfType<Player>();
    engine::TrackFollower* follower = player ? player->SplineFollower() : nullptr;
    if (!follower || follower == _ended.Get()) return;
    Begin(*follower);
}

void LapReloader::Begin(engine::TrackFollower& follower) {
    _follower = &follower;
    ++_lap;
    _objectsAtStart = engine::World::Current().ObjectCount();
    Account("start");
    // Bound to this component: the listener goes with it, and with the follower's scene.
    follower.OnEnd().AddListener(*this, [this](engine::TrackFollower& ended) {
        if (&ended == _follower.Get()) End();
    });
}

void LapReloader::End() {
    Account("end");
    _ended = _follower;
    _follower = nullptr;
    if (SceneManager* manager = SceneManager::Instance()) manager->ReloadScene(SceneID::Gameplay);
}

void LapReloader::Account(std::string_view action) const {
    const std::size_t objects = engine::World::Current().ObjectCount();
    // Memory goes to the log only: the trace of a play must be the same bytes every time.
    engine::Log::Info("[soak] lap ", _lap, " ", action, " at ", engine::Time::GameTime(), " s: ", objects,
                      " objects alive, resident memory ", engine::platform::ResidentKilobytes(), " kB");
    if (engine::Trace::On())
        engine::Trace::Event("lap")
            .Int("lap", _lap)
            .Str("action", action)
            .Int("objects", static_cast<std::int64_t>(objects));
}

}  // namespace Pelorin
