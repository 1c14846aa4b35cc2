// The arguments a host program gets from a command tail: DOS paths in them become the host paths
// they name, so that "nano D:\LEDGER.TXT" edits the file the PC calls D:\LEDGER.TXT.
//
// The rule, kept predictable (the user's documentation says the same):
// - A word that starts with a letter and a colon, the letter a drive the PC has, is a DOS path
//   ("D:\X", "d:x", "D:"); so is what follows the first "=" of a word whose part before it is a
//   variable's or an option's name of letters, digits, "-" and "_" ("NAME=D:\X", "--out=D:\X").
// - Such a path becomes the host path of its drive's folder: relative to the drive's current
//   directory when no "\" follows the colon, short aliases resolved to their long names, "\" as
//   "/". A last component that does not exist yet gets the name a new file of the PC would get
//   (its DOS name in upper case); a path whose folders do not exist keeps the names as written.
// - Every other word (URLs, /switches, plain words, a letter whose drive the PC lacks) passes
//   untouched, as do all words when LNRNOCONV says so (below).
// Words are split as SplitQuotedArguments does, and become UTF-8 from code page 437.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The PC's variable that lists, separated by ";", what is left unconverted: an item that names
// the program (its DOS name with or without the extension, "NANO" or "NANO.EXE") keeps all of its
// arguments raw, "*" those of every program, and any other item keeps the words that start with
// it raw ("D:\RAW" leaves "D:\RAW\X" alone). Items compare without regard to case.
inline constexpr const char* kNoConversionEnv = "LNRNOCONV";

// One word as a host program gets it, still in the PC's bytes; unchanged unless it holds a DOS
// path of a drive the PC has.
std::string HostArgument(std::string_view word);

// The arguments (argv without argv[0], in UTF-8) the program named by `program` (its DOS path)
// gets for `tail`, with `no_conversion` the value of LNRNOCONV.
std::vector<std::string> HostArguments(std::string_view program, std::string_view tail,
                                       std::string_view no_conversion);

}  // namespace platform
