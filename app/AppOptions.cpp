/*
 * Turns the argument list into an AppOptions record, or into one error message and no record.
 * ParseOptions walks the arguments once from left to right; two local helpers fetch an option's
 * value and check numbers against a range, with ParseNumber doing the strict conversion. The first
 * bad argument ends the walk, so a caller gets either a fully checked record or nothing. Once the
 * word "save" appears, the remaining arguments are collected unread for the subcommand. Usage
 * supplies the help text, which main prints both on request and after an error.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include "engine/core/Charconv.h"
#include "game/gameplay/AutoplayPolicy.h"

namespace app {

namespace {

// A finite number written out whole; "nan" and "inf" are numbers to the parser but not to any option.
bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that is no part of a number, so "12x" leaves ptr short
    // of end and is refused. `out` may already hold a value when the result is false.
    auto [ptr, ec] = engine::FromChars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}

// Time options go up to a year: past that a run is a mistake, not a wait.
constexpr double MaxSeconds = 365.0 * 24 * 60 * 60;

}  // namespace

// The adjacent literals join into one static string, so the caller has nothing to free. It ends
// with its own newline, because main prints it as it stands.
const char* Usage() {
    return "usage: jobrunner [--headless | --no-render] [--frames N | --seconds S] [--autoplay[=POLICY]]\n"
           "                 [--screenshots DIR [--every SECONDS]] [--data-dir DIR] [--assets DIR]\n"
           "                 [--trace FILE] [--set KEY=VALUE]...\n"
           "       jobrunner save show [FILE]     print the JSON inside a save file (default: the player's)\n"
           "       jobrunner save write FILE      encipher JSON from standard input into a save file\n"
           "  --trace FILE                       write the play trace (one JSON object per line) to FILE\n"
           "  --autoplay[=POLICY]                the game plays itself: mix (the default: success, then\n"
           "                                     failure or refusal, in turn), best (success everywhere)\n"
           "                                     or random[:SEED] (at random; seed 1 by default)\n"
           "  --no-render                        run headless without drawing anything (no screenshots)\n"
           "settings (KEY=VALUE lines in <data dir>/settings.conf, or --set):\n"
           "  window.width, window.height        window size in pixels (default 540x960)\n"
           "  render.samples                     edge smoothing samples (default 0: 4, or 1 on a software "
           "rasteriser)\n"
           "  render.shadow_filter               1: one lookup, 2: soft 4 x 4 tent (default 0: 2, or 1 in "
           "software)\n"
           "  profile.passphrase                 the save file's pass phrase\n"
           "  dev.open_scene, dev.open_popup     a scene or popup to open at start (e.g. Sample)\n"
           "  dev.devtools                       1 wakes the screenshot key (space) and the FPS counter\n"
           "  dev.frame_times                    1 logs the median frame time (drawing finished) every 5 s\n"
           "  sdk.app_services_status            the status the local app-services check reports (0: ok)\n"
           "  audio.output                       speakers (default in a window) or silent\n"
           "  android.sdk_int                    the API level the desktop stand-in reports (default 26)\n"
           "  android.plugin                     0: the vibration plug-in is absent (default 1)\n"
           "  android.installed_apps             comma list of the packages taken as installed\n"
           "  sdk.advertising_id                 the advertising id of the local ad and attribution SDKs\n"
           "  remoteconfig.latency, .fail        seconds a remote fetch takes (0); 1 makes it fail\n"
           "  ads.latency, ads.fill              load time of a test ad (0.5 s); share of loads filled (1)\n"
           "  ads.load_fail, ads.show_fail       1 makes every test ad load or show fail\n"
           "  ads.banner_allowed                 1 lets the banner show (default 0)\n"
           "  ads.app_key, adjust.app_token      the ad-mediation app key and the attribution app token\n"
           "  adjust.token.<event>               an attribution event token (rw_clicked, fs_shown, ...)\n"
           "  net.reachable                      0 makes the network unreachable (default 1)\n"
           "  dev.ads_demo                       1 runs every ad flow every 5 s from 5 s\n";
}

// A repeated option overwrites its earlier value, while --set entries pile up in order. --help
// does not end the walk: a bad argument after it still makes the parse fail.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--trace --headless" names a file
        // "--headless". Advancing the shared index keeps the loop from reading the value again as
        // an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // `a` was bound before the index moved, so these messages still name the option and not
        // its value.
        auto number = [&](double& out, double min, double max, const char* what) {
            std::string text;
            if (!value(text)) return false;
            if (!ParseNumber(text, out) || out < min) {
                error = "option " + a + " needs " + what + ", not '" + text + "'";
                return false;
            }
            // Tested apart from the minimum so that the message can state the limit.
            if (out > max) {
                std::ostringstream most;
                // The default six digits would print the year limit as 3.1536e+07; fifteen give
                // 31536000.
                most << std::setprecision(15) << max;
                error = "option " + a + " needs " + what + " up to " + most.str() + ", not '" + text + "'";
                return false;
            }
            return true;
        };
        std::string text;
        double n = 0;
        // This test must come first: in "save show --help" the last word belongs to the
        // subcommand. Options for the program itself therefore go before "save".
        if (!o.command.empty()) {
            o.command.push_back(a);
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--no-render") {
            o.noRender = true;
        } else if (a == "--autoplay" || a.rfind("--autoplay=", 0) == 0) {
            // "--autoplay=" is 11 characters long, so "--autoplay=best" yields "best"; with
            // nothing after the sign the policy is empty, as for the bare option.
            const std::string policy = a == "--autoplay" ? std::string() : a.substr(11);
            // Parsed here only to check it; the text is what is kept. main parses it again and
            // takes the value without a test, relying on this check.
            if (const auto parsed = Pelorin::AutoplayPolicy::Parse(policy); !parsed) {
                error = "option --autoplay: " + parsed.Error();
                return std::nullopt;
            }
            o.autoplay = policy;
        } else if (a == "--frames") {
            constexpr double MaxFrames = std::numeric_limits<int>::max();
            // The minimum of 0 keeps -1, the "no limit" default, from being given by hand. The
            // maximum makes the cast to int below well defined.
            if (!number(n, 0, MaxFrames, "a whole number of frames")) return std::nullopt;
            // 12.5 is within range but differs from its floor, 12, so it is refused rather than
            // cut short.
            if (n != std::floor(n)) {
                error = "option --frames needs a whole number of frames";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--seconds") {
            if (!number(o.seconds, 0, MaxSeconds, "a number of seconds")) return std::nullopt;
        } else if (a == "--every") {
            // Zero is refused too: the shortest interval is a thousandth of a second.
            if (!number(o.everySeconds, 0.001, MaxSeconds, "a positive number of seconds"))
                return std::nullopt;
        } else if (a == "--screenshots") {
            if (!value(o.screenshotsDir)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (a == "--trace") {
            if (!value(o.traceFile)) return std::nullopt;
        } else if (a == "--set") {
            if (!value(text)) return std::nullopt;
            const auto eq = text.find('=');
            // Only the first '=' matters: "a=b=c" and "a=" pass, while "=5" and "a" do not.
            if (eq == std::string::npos || eq == 0) {
                error = "option --set needs KEY=VALUE, not '" + text + "'";
                return std::nullopt;
            }
            o.settings.push_back(text);
        } else if (a == "save") {
            // From the next argument on, the first branch of this chain takes everything.
            o.command.push_back(a);
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop, so the two options clash in either order.
    if (o.noRender && !o.screenshotsDir.empty()) {
        error = "option --no-render draws nothing, so it takes no --screenshots";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
