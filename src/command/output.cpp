// Console output of the interpreter, and its redirection to a file.
#include "command/output.h"

#include "platform/bios/console.h"
#include "platform/bios/vga.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace command {
namespace {

// Sends the interpreter's bytes either to a DOS file handle or to the text console, depending on
// one shared handle where -1 means the console. The redirect functions only swap that handle and
// return the old one; they neither open nor close files, so callers nest redirections by putting
// the returned value back. Console writes first make sure the display is in text mode.
int g_output_handle = -1;
int g_input_handle = -1;

}  // namespace

void EnsureTextMode() {
  if (platform::GetVideoMode() != platform::VideoMode::kText) {
    platform::SetVideoMode(platform::VideoMode::kText);
  }
}

void Print(std::string_view bytes) {
  if (g_output_handle >= 0) {
    size_t written = 0;
    // What a full disk does not take is lost and the command goes on, as under DOS.
    static_cast<void>(platform::DosWrite(g_output_handle, bytes.data(), bytes.size(), written));
    return;
  }
  EnsureTextMode();
  platform::ConsoleWrite(bytes);
}

void PrintLine(std::string_view bytes) {
  Print(bytes);
  Print("\r\n");
}

void StartOfLine() {
  // A file has no cursor to ask about, so redirected output never gets an extra line break here.
  if (g_output_handle >= 0) return;
  // The mode is set before the cursor is read, because switching clears the screen and would make
  // an earlier column stale.
  EnsureTextMode();
  int row = 0;
  int col = 0;
  platform::ConsoleGetCursor(row, col);
  if (col != 0) platform::ConsoleWrite("\r\n");
}

void PrintLineToConsole(std::string_view bytes) {
  const int handle = g_output_handle;
  // Print looks at the shared handle, so it is set to -1 for the message and restored afterwards;
  // the file itself stays open.
  g_output_handle = -1;
  StartOfLine();
  PrintLine(bytes);
  g_output_handle = handle;
}

int RedirectInput(int handle) {
  const int previous = g_input_handle;
  g_input_handle = handle;
  return previous;
}

int InputHandle() {
  return g_input_handle;
}

StandardInput::StandardInput() : handle_(g_input_handle) {
  // A redirected handle is borrowed: own_ stays false, and the destructor leaves closing to
  // whoever opened it.
  if (handle_ >= 0) return;
  own_ = platform::DosOpen("CON", platform::OpenMode::kRead, handle_) == platform::kDosOk;
  if (!own_) handle_ = -1;
}

StandardInput::~StandardInput() {
  if (own_) platform::DosCloseUnwritten(handle_);
}

int RedirectOutput(int handle) {
  const int previous = g_output_handle;
  g_output_handle = handle;
  return previous;
}

bool OutputRedirected() {
  return g_output_handle >= 0;
}

int OutputHandle() {
  return g_output_handle;
}

}  // namespace command
