// The command interpreter's main loops: one command line, the batch files being run, and the
// interactive prompt.
#pragma once

#include <string>
#include <string_view>

#include "command/shell_state.h"

namespace command {

struct StartupOptions {
  bool permanent{false};     // /P: the boot shell, runs C:\AUTOEXEC.BAT
  bool run_one_line{false};  // /C: runs `line` and ends
  std::string line;
};

// The command tail of COMMAND.EXE: "/P", "/C line" (the rest of the tail is the line).
StartupOptions ParseStartup(std::string_view tail);
// Runs the interpreter as the options say; returns its exit code.
int RunCommandInterpreter(Shell& shell, const StartupOptions& options);

// Runs one command line (already expanded). `call` is set for the line after CALL.
void ExecuteLine(Shell& shell, std::string_view line, bool call = false);
// Runs batch files until none is left (or the interpreter ends).
void RunBatches(Shell& shell);
// The interactive loop: prompt, typed line, execute, until EXIT or power off.
void RunPrompt(Shell& shell);

}  // namespace command
