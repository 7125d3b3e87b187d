/*
 * Runs the command line that prints a save file as JSON or builds one from JSON on standard input.
 * Both RunSaveCommand() overloads end in Run(), which picks the command, checks the argument count
 * and hands over to Show() or Write(). These share Profile's pass phrase and the UserData layout
 * with the game, but read and write files directly, without a Profile instance or its repairs. The
 * exit code is 0 for success, 1 for a failed operation and 2 for a wrong command line.
 */
#include "game/data/SaveTool.h"

#include <exception>
#include <istream>
#include <iterator>
#include <ostream>

#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"
#include "engine/io/JsonUtility.h"
#include "game/data/Profile.h"
#include "game/data/Security.h"
#include "game/data/UserData.h"

namespace Pelorin {

namespace {

constexpr const char* Usage = "usage: jobrunner save show [FILE] | jobrunner save write FILE\n";

// For mistakes in the words themselves, so the usage follows the message; Failed() leaves it out
// because the command was understood.
int BadCommandLine(std::ostream& err, const std::string& message) {
    err << "jobrunner save: " << message << "\n" << Usage;
    return 2;
}

int Failed(std::ostream& err, const std::string& message) {
    err << "jobrunner save: " << message << "\n";
    return 1;
}

int Show(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    const engine::Result<std::string> text = engine::ReadFile(file, engine::SmallFileLimit);
    if (!text) return Failed(err, text.Error());
    std::string plain;
    try {
        // Trims with the same helper as the game, so a save that an editor ended with a newline
        // can still be shown.
        plain = Security::Decrypt(Profile::CipherTextOf(text.Value()), Profile::Passphase());
    } catch (const SecurityError& error) {
        return Failed(err, "'" + file.string() +
                               "' is not a save file for the configured pass phrase: " + error.what());
    }
    // The game reads the record this way too; text it would reject is not shown as if it were one.
    UserData record;
    if (const engine::Status parsed =
            engine::JsonUtility::FromJson(plain, record, engine::JsonUtility::UnknownKeys::Ignore);
        !parsed)
        return Failed(err,
                      "'" + file.string() + "' deciphers, but not to a profile record: " + parsed.Error());
    // Prints the deciphered text itself, not the parsed record, so members the parser ignored
    // remain visible.
    out << plain << "\n";
    // Output that could not be written, such as to a closed pipe, counts as a failure once the
    // stream reports it.
    return out ? 0 : 1;
}

int Write(const std::filesystem::path& file, std::istream& in, std::ostream& err) {
    const std::string json{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return Failed(err, "cannot read the record from standard input");
    // Strict about members, so that a misspelt one is an error rather than a value silently lost; the file
    // gets the record in the game's own layout.
    UserData record;
    if (const engine::Status parsed =
            engine::JsonUtility::FromJson(json, record, engine::JsonUtility::UnknownKeys::Reject);
        !parsed)
        return Failed(err, "standard input is not a profile record: " + parsed.Error() + "; '" +
                               file.string() + "' was not changed");
    std::string cipher;
    try {
        // Serialising the parsed record, not the input text, drops the input's own spacing and
        // member order.
        cipher = Security::Encrypt(engine::JsonUtility::ToJson(record), Profile::Passphase());
    } catch (const std::exception& error) {
        return Failed(err, std::string("cannot encipher the record: ") + error.what());
    }
    // Reached only after parsing and enciphering have succeeded, so bad input never touches the
    // file.
    if (const engine::Status written = engine::AtomicFile::Write(file, cipher); !written)
        return Failed(err, written.Error() + "; '" + file.string() + "' was not changed");
    return 0;
}

}  // namespace

namespace {

// `dataFolder` is where `show` without a file looks; a failure says why there is none.
int Run(const std::vector<std::string>& args, const engine::Result<std::filesystem::path>& dataFolder,
        std::istream& in, std::ostream& out, std::ostream& err) {
    // A copy, because the optional leading "save" is removed: {"save", "show", "a"} and {"show",
    // "a"} both become two words. Only one is removed, so "save save" ends as an unknown command.
    std::vector<std::string> words = args;
    if (!words.empty() && words.front() == "save") words.erase(words.begin());
    if (words.empty()) return BadCommandLine(err, "say what to do");
    const std::string& what = words.front();
    if (what == "show") {
        if (words.size() > 2) return BadCommandLine(err, "'show' takes at most one file");
        if (words.size() == 2) return Show(words[1], out, err);
        // Checked only here, so `write` and `show FILE` work even when there is no data folder.
        if (!dataFolder) return Failed(err, dataFolder.Error());
        return Show(Profile::SavePath(dataFolder.Value()), out, err);
    }
    if (what == "write") {
        if (words.size() != 2) return BadCommandLine(err, "'write' takes exactly one file");
        return Write(words[1], in, err);
    }
    return BadCommandLine(err, "unknown command '" + what + "'");
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder,
                   std::istream& in, std::ostream& out, std::ostream& err) {
    // An empty path becomes a failure with its own message; otherwise SavePath() would yield
    // "/save.dat" at the root.
    if (dataFolder.empty())
        return Run(args,
                   engine::Status::Failure("no persistent data folder is set, so there is no save to show",
                                           std::make_error_code(std::errc::invalid_argument)),
                   in, out, err);
    return Run(args, dataFolder, in, out, err);
}

// Uses the platform's default data folder; if finding it fails, that error is reported only by a
// `show` without a file.
int RunSaveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    return Run(args, engine::DataFolder::DefaultPath(), in, out, err);
}

}  // namespace Pelorin
