// The command line of arbitrary words (the input split at NUL bytes): it is taken, with values that keep
// their promises, or refused with a message, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "app/AppOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    std::string error;
    const auto options = app::ParseOptions(args, error);
    if (!options) {
        fuzz::Check(!error.empty());
        return 0;
    }
    fuzz::Check(options->frames >= -1);
    fuzz::Check(options->seconds == -1 || (std::isfinite(options->seconds) && options->seconds >= 0));
    fuzz::Check(std::isfinite(options->everySeconds) && options->everySeconds > 0);
    for (const std::string& assignment : options->settings) {
        const std::size_t eq = assignment.find('=');
        fuzz::Check(eq != std::string::npos && eq > 0);
    }
    fuzz::Check(options->command.empty() || options->command.front() == "save");
    return 0;
}
