// The table of built-in commands.
#include <iterator>

#include "command/builtins.h"
#include "command/parse.h"
#include "platform/core/ascii.h"

namespace command {
namespace {

// Ties command words to their handlers and flags, and finds the entry for a typed word. The search
// upper-cases the word, so names here must be in upper case. An exact match is tried over the
// whole table before a flagged name with a delimiter stuck to it.
constexpr BuiltinCommand kBuiltins[] = {
    {"CALL", CmdCall, 0},
    {"CD", CmdCd, kCmdSpecialDelimiter},
    {"CHDIR", CmdCd, kCmdSpecialDelimiter},
    {"CLS", CmdCls, 0},
    {"COPY", CmdCopy, 0},
    {"DATE", CmdDate, 0},
    {"DEL", CmdDel, 0},
    {"DIR", CmdDir, kCmdSpecialDelimiter},
    {"ECHO", CmdEcho, kCmdSpecialDelimiter},
    {"ERASE", CmdDel, 0},
    {"EXIT", CmdExit, 0},
    {"FIND", CmdFind, 0},
    {"FOR", CmdFor, 0},
    {"GOTO", CmdGoto, kCmdBatchOnly},
    {"IF", CmdIf, 0},
    {"MD", CmdMd, kCmdSpecialDelimiter},
    {"MKDIR", CmdMd, kCmdSpecialDelimiter},
    {"MORE", CmdMore, 0},
    {"PATH", CmdPath, 0},
    {"PAUSE", CmdPause, 0},
    {"PROMPT", CmdPrompt, 0},
    {"RD", CmdRd, kCmdSpecialDelimiter},
    {"REM", CmdRem, 0},
    {"REN", CmdRen, 0},
    {"RENAME", CmdRen, 0},
    {"RMDIR", CmdRd, kCmdSpecialDelimiter},
    {"SET", CmdSet, 0},
    {"SHIFT", CmdShift, kCmdBatchOnly},
    {"SORT", CmdSort, 0},
    {"TIME", CmdTime, 0},
    {"TYPE", CmdType, 0},
    {"VER", CmdVer, 0},
    {"VOL", CmdVol, 0},
};

bool IsSpecialDelimiter(char c) {
  return c == '.' || c == '\\' || c == '"' || c == ':';
}

}  // namespace

// Returns a pointer into the static table, or null with name_length 0. kCmdBatchOnly is not
// checked here; the entry is returned with its flag.
const BuiltinCommand* FindBuiltin(std::string_view word, size_t& name_length) {
  const std::string upper = platform::AsciiUpper(word);
  for (const BuiltinCommand& builtin : kBuiltins) {
    const std::string_view name(builtin.name);
    if (upper == name) {
      name_length = name.size();
      return &builtin;
    }
  }
  // "CD.." equals no name, but it is longer than "CD" and has '.' at index 2, so CD is found with
  // name_length 2. "CDX" fails because 'X' is no delimiter.
  for (const BuiltinCommand& builtin : kBuiltins) {
    const std::string_view name(builtin.name);
    if ((builtin.flags & kCmdSpecialDelimiter) != 0 && upper.size() > name.size() &&
        upper.compare(0, name.size(), name) == 0 && IsSpecialDelimiter(upper[name.size()])) {
      name_length = name.size();
      return &builtin;
    }
  }
  name_length = 0;
  return nullptr;
}

}  // namespace command
