/*
 * Wraps the given members in a JSON object headed by the game time and appends it as one line; the
 * folder is looked up at every write, so it follows the current world.
 */
#include "engine/sdk/EventLog.h"

#include <filesystem>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine::sdk {

void EventLog::Write(std::string_view members) {
    const World* world = World::CurrentOrNull();
    const std::string folder = world ? world->Settings().persistentDataPath : std::string();
    if (folder.empty()) {
        if (!_failing) Log::Warning("[sdk] no persistent data folder: ", _fileName, " is not written");
        // Shared with failed appends below, so going from one cause to the other gives no second
        // warning.
        _failing = true;
        return;
    }
    std::string line = "{\"t\":";
    AppendJsonSeconds(line, Time::GameTime());
    // Without members the line is just {"t":..}, with no stray comma.
    if (!members.empty()) {
        line += ',';
        line += members;
    }
    line += '}';
    const Status written = _file.Append(std::filesystem::path(folder) / _fileName, line);
    if (!written && !_failing)
        Log::Warning("[sdk] ", written.Error(), "; events are lost until it works again");
    _failing = !written;
}

}  // namespace engine::sdk
