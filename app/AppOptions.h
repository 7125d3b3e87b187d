// The command line of the jobrunner executable.
//
//   jobrunner [--headless | --no-render] [--frames N | --seconds S] [--screenshots DIR [--every SECONDS]]
//             [--autoplay[=POLICY]] [--data-dir DIR] [--assets DIR] [--trace FILE] [--set KEY=VALUE]...
//   jobrunner save show [FILE] | save write FILE      (the save-file tool)
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    int frames = -1;      // stop after this many frames (-1: no limit)
    double seconds = -1;  // or after this much game time
    std::string screenshotsDir;
    double everySeconds = 1.0;
    std::string dataDir;    // empty: the user's data folder
    std::string assetsDir;  // empty: the assets the build was made with
    std::string traceFile;  // the play trace goes here (JSON lines); empty: no trace
    bool noRender = false;  // run undrawn, without any window or surface (so no screenshots)
    // The autoplay's policy ("" for the default) when the game plays itself.
    std::optional<std::string> autoplay;
    std::vector<std::string> settings;  // "key=value", applied after settings.conf
    std::vector<std::string> command;   // a subcommand and its arguments ("save", "show", ...)
    bool help = false;
};

// Parses argv; on a bad command line returns nothing and puts a message in `error`.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);

const char* Usage();

}  // namespace app
