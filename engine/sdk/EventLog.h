// Where the local service backends write what a real service would send: one JSON object per line in a
// file of the persistent data folder, each line starting with the game time ("t", seconds with four
// decimals). Lines are appended whole (see engine/io/LineFile.h), so a crash loses at most the last one.
// A file that cannot be written is reported once with a warning until a write succeeds again; the game goes
// on. Main thread only (the game time and the folder belong to it). Depends on engine/core and engine/io.
#pragma once

#include <string>
#include <string_view>

#include "engine/io/LineFile.h"

namespace engine::sdk {

class EventLog {
public:
    explicit EventLog(std::string fileName) : _fileName(std::move(fileName)) {}

    // Writes {"t":<game time>,<members>}; `members` is JSON text of members ("\"name\":\"x\"").
    void Write(std::string_view members);
    const std::string& FileName() const { return _fileName; }

private:
    std::string _fileName;
    LineFile _file;
    bool _failing = false;
};

}  // namespace engine::sdk
