// The calculator's tape file: any file read, written back, and read again to the same tape.
#include "fuzz_drive.h"
#include "launchr/screens/calculator_tape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::ResetPc(), true);
  (void)ready;
  fuzz::PutFile(launchr::kTapeFileName, data, size);
  launchr::TapeRecord tape;
  launchr::ReadTapeFile(tape);
  for (const std::string& line : tape) fuzz::Require(line.size() == launchr::kTapeLineWidth);
  fuzz::Require(launchr::WriteTapeFile(tape));
  launchr::TapeRecord again;
  launchr::ReadTapeFile(again);
  fuzz::Require(again == tape);
  return 0;
}
