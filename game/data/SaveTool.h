// The save-file tool behind `jobrunner save ...`:
//   save show [FILE]    prints the deciphered JSON record of a save file (the player's own by default)
//   save write FILE     enciphers the JSON record read from standard input into FILE
// Both use the profile's pass phrase setting, so settings must be loaded before the call. A file that cannot
// be read or deciphered, or a record that is not one, gives a message on `err` and a non-zero result, and
// nothing is written. Depends on Profile, Security and engine/io.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace Pelorin {

// `args` are the words after "save" ("show", "FILE"); a leading "save" is skipped. Returns the exit code:
// 0 on success, 1 when the file or record cannot be used, 2 for a bad command line.
int RunSaveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);
// The same, with the persistent data folder whose save `show` reads when no FILE is given (the app's
// --data-dir); the form above uses the user's default data folder.
int RunSaveCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder,
                   std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace Pelorin
