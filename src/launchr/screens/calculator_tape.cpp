/*
 * Turns calculator results into fixed-width text lines, keeps them newest first in an array and
 * carries that array to and from a text file. Lines passing through AddTapeLine, ReadTapeFile or
 * WriteTapeFile are cut or padded on the way, so the saved file keeps one size.
 */
#include "launchr/screens/calculator_tape.h"

#include <algorithm>

#include "launchr/base/save_file.h"
#include "launchr/screens/calculator_number.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"

namespace launchr {
namespace {

std::string TapeWidth(std::string line) {
  line.resize(kTapeLineWidth, ' ');
  return line;
}

}  // namespace

std::string TapeNumberLine(int64_t value, char mark) {
  std::string number = FormatFixed(value);
  // Every number the calculator holds fits its 15-character display.
  if (number.size() > kDisplayWidth) number.erase(0, number.size() - kDisplayWidth);
  // 12.5 formats as "12.5", 4 characters, so 11 blanks go in front.
  number.insert(0, kDisplayWidth - number.size(), ' ');
  return number + ' ' + mark;
}

std::string EmptyTapeLine() {
  return std::string(kTapeLineWidth, ' ');
}

bool IsEmptyTapeLine(const std::string& line) {
  return line.find_first_not_of(' ') == std::string::npos;
}

void ClearTape(TapeRecord& tape) {
  for (std::string& line : tape) line = EmptyTapeLine();
}

void AddTapeLine(TapeRecord& tape, const std::string& line) {
  // The ranges overlap, so the move runs from the oldest end; going forwards would overwrite lines
  // before they had moved.
  std::move_backward(tape.begin(), tape.end() - 1, tape.end());
  tape[0] = TapeWidth(line);
}

void ReadTapeFile(TapeRecord& tape) {
  // Clearing first lets a failed open or a short file simply stop.
  ClearTape(tape);
  int handle = -1;
  if (platform::DosOpen(kTapeFileName, platform::OpenMode::kRead, handle) != platform::kDosOk)
    return;
  std::string line;
  for (std::string& slot : tape) {
    if (!platform::DosReadLine(handle, line)) break;
    slot = TapeWidth(line);
  }
  platform::DosCloseUnwritten(handle);
}

bool WriteTapeFile(const TapeRecord& tape) {
  std::string bytes;
  bytes.reserve(kTapeLines * (kTapeLineWidth + 2));
  for (const std::string& line : tape) bytes += TapeWidth(line) + "\r\n";
  const int error = SaveWholeFile(kTapeFileName, bytes);
  ReportSaveFailure(SavedFile::kTape, error);
  return error == platform::kDosOk;
}

}  // namespace launchr
