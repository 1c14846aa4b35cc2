// A program that knows the PC: stores its command tail in the key ring, each character with scan
// code 0 and a carriage return after each blank-separated word, then ends.
#include <string>

#include "platform/bios/keyboard.h"
#include "platform/dos/process.h"

int main(int argc, char** argv) {
  platform::SetProgramArguments(argc, argv);
  std::string keys = platform::CommandTail();
  for (char& c : keys) {
    if (c == ' ') c = '\r';
  }
  if (!keys.empty() && keys.front() == '\r') keys.erase(0, 1);
  keys.push_back('\r');
  platform::KeyboardDiscard();
  for (const char c : keys) {
    platform::KeyStroke key;
    key.character = static_cast<uint8_t>(c);
    if (!platform::KeyboardStore(key)) return 1;
  }
  return 0;
}
