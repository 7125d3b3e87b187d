// The gameplay's tuning record read from a "GameSetting" resource of arbitrary bytes: whatever the file, the
// gameplay gets a record it can run on (every value a finite number of 0 or more), read once per world, and
// the next world reads the file afresh.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "FuzzFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/gameplay/GameSettingData.h"

using Pelorin::GameSettingData;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path assets =
        (engine::Log::SetEcho(false), fuzz::ScratchFolder("game-setting"));
    fuzz::WriteAll(assets / "resources" / "GameSetting.json",
                   std::string_view(reinterpret_cast<const char*>(data), size));
    {
        engine::WorldSettings settings;
        settings.assetsPath = assets.string();
        engine::World world(settings);
        const GameSettingData& record = GameSettingData::Instance();
        for (float value : {record.startTaskRotateTime, record.endTaskRotateTime, record.boxingTime,
                            record.doctorTime, record.firemanTime, record.workerTime, record.chefTime,
                            record.artTime, record.rangeGetHit, record.moveSpeed})
            fuzz::Check(std::isfinite(value) && value >= 0.0f);
        fuzz::Check(&GameSettingData::Instance() == &record);
    }
    std::filesystem::remove_all(assets);
    return 0;
}
