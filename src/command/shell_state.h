// The command interpreter's state: its switches, the batch files being run, and the key waits
// every command shares.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "command/line_source.h"
#include "platform/bios/keyboard.h"

namespace command {

// Nested CALLs deeper than this are refused: a batch file that calls itself would otherwise grow
// without end.
inline constexpr size_t kMaxBatchNesting = 32;
// Longest line typed at the prompt (the DOS buffer of 128 bytes with its CR).
inline constexpr size_t kMaxTypedLine = 127;

struct BatchContext {
  std::string dos_path;                // full DOS path of the batch file
  std::unique_ptr<LineSource> source;  // where its lines come from
  int64_t offset_bytes{0};             // where the next line starts
  std::vector<std::string> arguments;  // %0 (the name as typed), %1, ...
  size_t shift{0};                     // SHIFT count: %n is arguments[n + shift]
};

using BatchOpener = std::function<std::unique_ptr<LineSource>(std::string_view dos_path)>;

struct Shell {
  bool echo_on{true};
  bool prompt_echo_on{true};  // the echo state at the prompt, put back when the last batch ends
  int error_level{0};
  std::vector<BatchContext> batches;  // back() is running; below it the batches that CALLed it
  bool permanent{false};              // the boot shell (/P): EXIT at its prompt switches the PC off
  bool exit_requested{false};
  bool break_requested{false};  // Ctrl+C or Ctrl+Break at a pause or question ends the command
  int exit_code{0};
  bool blank_line_before_prompt{true};
  std::string template_line;  // the previous typed line (F1 / F3 copy from it)
  // Tests: called when a wait for a key finds the ring empty; it may store more keys and answer
  // true to go on waiting, or answer false to end the interpreter. Empty: wait for typing.
  std::function<bool()> keys_ran_out;
  BatchOpener open_batch;  // empty: batch files on the DOS drives
};

// Starts a batch file: CALL nests it; otherwise it replaces the batch that is running.
void StartBatch(Shell& shell, std::string_view dos_path, std::string_view typed_name,
                std::string_view tail, bool call);
// Ends the running batch file (and puts the prompt's echo state back after the last).
void EndBatch(Shell& shell);

// Waits for a key from the BIOS ring; false when the interpreter must end instead (power off).
bool WaitKey(Shell& shell, platform::KeyStroke& key);
// WaitKey for a command's pause or question: Ctrl+C or Ctrl+Break shows "^C", asks for the command
// to end (`break_requested`) and answers false, as power off does.
bool WaitKeyOrBreak(Shell& shell, platform::KeyStroke& key);
// Whether the PC is switching off, or the interpreter was told to end.
bool ShellMustEnd(const Shell& shell);

}  // namespace command
