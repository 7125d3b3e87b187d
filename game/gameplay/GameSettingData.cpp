#include "game/gameplay/GameSettingData.h"

#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Subsystem.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"

namespace Pelorin {

std::unique_ptr<GameSettingData> GameSettingData::_instance;

namespace {

// Lives in the world that read the record and releases it when that world shuts down; the next world reads
// the file afresh.
class GameSettingRelease final : public engine::Subsystem {
public:
    void OnShutdown() override { GameSettingData::Release(); }
};

// Values the gameplay cannot run on are put back to a new record's, one error each; task times that outlast
// a station only warn, since the play still goes on (the character finishes such a task without its station,
// and a reaction due after the removal is dropped).
void Check(GameSettingData& record) {
    const GameSettingData defaults;
    struct Entry {
        std::string_view name;
        float GameSettingData::*field;
        bool taskTime;
    };
    static constexpr Entry entries[] = {
        {"startTaskRotateTime", &GameSettingData::startTaskRotateTime, false},
        {"endTaskRotateTime", &GameSettingData::endTaskRotateTime, false},
        {"boxingTime", &GameSettingData::boxingTime, true},
        {"doctorTime", &GameSettingData::doctorTime, true},
        {"firemanTime", &GameSettingData::firemanTime, true},
        {"workerTime", &GameSettingData::workerTime, true},
        {"chefTime", &GameSettingData::chefTime, true},
        {"artTime", &GameSettingData::artTime, true},
        {"rangeGetHit", &GameSettingData::rangeGetHit, false},
        {"moveSpeed", &GameSettingData::moveSpeed, false},
    };
    for (const Entry& e : entries) {
        float& value = record.*e.field;
        if (!std::isfinite(value) || value < 0.0f) {
            engine::Log::Error("[gameplay] resource '", GameSettingData::ResourceName, "': ", e.name, " is ",
                               value, ", expected a number of 0 or more; ", defaults.*e.field, " is used");
            value = defaults.*e.field;
        } else if (e.taskTime && value >= GameSettingData::StationLifetime) {
            engine::Log::Warning("[gameplay] resource '", GameSettingData::ResourceName, "': ", e.name,
                                 " is ", value, " s, but a station removes itself ",
                                 GameSettingData::StationLifetime,
                                 " s after the contact, so a reaction due later is dropped");
        }
    }
}

}  // namespace

const GameSettingData& GameSettingData::Instance() {
    if (!_instance) {
        auto record = std::make_unique<GameSettingData>();
        engine::Status read = engine::Resources::LoadJson(ResourceName, *record);
        if (!read)
            engine::Log::Error("[gameplay] ", read.Error(),
                               "; the gameplay runs on the tuning of a new record");
        else
            Check(*record);
        _instance = std::move(record);
        engine::World::Current().GetSubsystem<GameSettingRelease>();
    }
    return *_instance;
}

}  // namespace Pelorin
