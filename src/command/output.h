// What the interpreter writes goes to the text-mode console, or to a file while a built-in
// command's output is redirected.
#pragma once

#include <string_view>

namespace command {

// A program may leave the display in graphics mode; the interpreter's own output and the programs
// it runs need text mode, so it is set back before either (switching clears the screen).
void EnsureTextMode();
void Print(std::string_view bytes);
void PrintLine(std::string_view bytes);  // followed by CR LF
// Moves to the start of the next row unless the cursor is already at column 0.
void StartOfLine();
// Writes to the console whatever the output is redirected to: messages about failures, which DOS
// writes to standard error (the screen), so that only a command's normal output goes to a file.
void PrintLineToConsole(std::string_view bytes);

// Sends Print to a DOS file handle; -1 sends it back to the console. Returns the handle it went
// to before.
int RedirectOutput(int handle);
bool OutputRedirected();
int OutputHandle();  // -1 for the console

// The DOS file handle a built-in reads its standard input from ("< FILE", a pipe); -1 for the
// keyboard. RedirectInput returns the handle it replaced.
int RedirectInput(int handle);
int InputHandle();

// What a built-in that reads its standard input reads while it runs: the redirected handle, else
// the console (CON: what is typed, up to Ctrl+Z), opened for the time and closed with this.
class StandardInput {
 public:
  StandardInput();
  ~StandardInput();
  StandardInput(const StandardInput&) = delete;
  StandardInput& operator=(const StandardInput&) = delete;
  int handle() const { return handle_; }  // -1 when the console could not be opened

 private:
  int handle_{-1};
  bool own_{false};
};

}  // namespace command
