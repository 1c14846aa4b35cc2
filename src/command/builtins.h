// The built-in commands, dispatched through one table that carries each command's flags.
#pragma once

#include <cstdint>
#include <string_view>

#include "command/shell_state.h"

namespace command {

// The name may be followed directly by one of . \ " : ("ECHO.", "CD..", "CD\DOS").
inline constexpr uint32_t kCmdSpecialDelimiter = 1u << 0;
// Only meaningful in a batch file; ignored at the prompt (GOTO, SHIFT).
inline constexpr uint32_t kCmdBatchOnly = 1u << 1;

// `tail` is the raw text after the command's name, blanks included.
using BuiltinRun = void (*)(Shell& shell, std::string_view tail);

struct BuiltinCommand {
  const char* name{nullptr};
  BuiltinRun run{nullptr};
  uint32_t flags{0};
};

// The built-in a command word names, or nullptr. `name_length` is how much of the word its name
// takes: "ECHO." is ECHO followed by ".", the rest of the word belongs to the tail.
const BuiltinCommand* FindBuiltin(std::string_view word, size_t& name_length);

void CmdCall(Shell& shell, std::string_view tail);
void CmdCd(Shell& shell, std::string_view tail);
void CmdCls(Shell& shell, std::string_view tail);
void CmdCopy(Shell& shell, std::string_view tail);
void CmdDate(Shell& shell, std::string_view tail);
void CmdDel(Shell& shell, std::string_view tail);
void CmdDir(Shell& shell, std::string_view tail);
void CmdEcho(Shell& shell, std::string_view tail);
void CmdExit(Shell& shell, std::string_view tail);
void CmdFind(Shell& shell, std::string_view tail);
void CmdFor(Shell& shell, std::string_view tail);
void CmdGoto(Shell& shell, std::string_view tail);
void CmdIf(Shell& shell, std::string_view tail);
void CmdMd(Shell& shell, std::string_view tail);
void CmdMore(Shell& shell, std::string_view tail);
void CmdPath(Shell& shell, std::string_view tail);
void CmdPause(Shell& shell, std::string_view tail);
void CmdPrompt(Shell& shell, std::string_view tail);
void CmdRd(Shell& shell, std::string_view tail);
void CmdRem(Shell& shell, std::string_view tail);
void CmdRen(Shell& shell, std::string_view tail);
void CmdSet(Shell& shell, std::string_view tail);
void CmdShift(Shell& shell, std::string_view tail);
void CmdSort(Shell& shell, std::string_view tail);
void CmdTime(Shell& shell, std::string_view tail);
void CmdType(Shell& shell, std::string_view tail);
void CmdVer(Shell& shell, std::string_view tail);
void CmdVol(Shell& shell, std::string_view tail);

// "D:" alone changes the current drive; true when `word` and `tail` are that form.
bool TryDriveChange(Shell& shell, std::string_view word, std::string_view tail);

}  // namespace command
