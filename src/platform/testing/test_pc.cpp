// Test interface over the private PC block.
#include "platform/testing/test_pc.h"
#include "platform/core/ascii.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/bios/console.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/mouse.h"
#include "platform/core/civil_date.h"
#include "platform/core/pc.h"
#include "platform/dos/write_fault.h"

namespace platform {

void TestResetPc() {
  TestFailLateWrites(0);
  UsePcMemory(nullptr);
  InitialisePcMemory(Pc());
  ConsoleSetAttribute(0x07);
}

bool TestPushKey(uint8_t character, uint8_t scan) {
  KeyStroke key;
  key.character = character;
  key.scan = scan;
  return KeyboardStore(key);
}

void TestPushText(std::string_view text) {
  for (const char c : text) TestPushKey(static_cast<uint8_t>(c), 0);
}

void TestSetShiftState(uint8_t state) {
  Pc().keyboard.shift_state.store(state, std::memory_order_release);
}

void TestSetClock(int year, int month, int day, int hour, int minute, int second, int hundredths) {
  const int64_t ms = DaysFromCivil(year, month, day) * kMsPerDay +
                     ((hour * 60LL + minute) * 60 + second) * 1000 + hundredths * 10LL;
  ClockState& clock = Pc().clock;
  clock.frozen_ms.store(ms, std::memory_order_release);
  clock.frozen.store(1, std::memory_order_release);
}

void TestMapDrive(char letter, std::string_view host_dir) {
  const int upper = AsciiUpper(letter);
  if (upper < 'A' || upper > 'Z') return;
  DosState& dos = Pc().dos;
  const int drive = upper - 'A';
  // A directory too long for the map is left unmapped: a cut-off path could name another folder.
  std::memset(dos.drive_root[drive], 0, kHostPathBytes);
  if (host_dir.size() < static_cast<size_t>(kHostPathBytes)) {
    std::memcpy(dos.drive_root[drive], host_dir.data(), host_dir.size());
  }
  std::memset(dos.current_dir[drive], 0, kDosDirBytes);
}

void TestSetMousePresent(bool present) {
  Pc().mouse.driver_present.store(present ? 1 : 0, std::memory_order_release);
}

// The pointer moves as the hardware moves it: the driver keeps it inside its limits.
void TestSetMouse(int x, int y, uint16_t buttons) {
  MouseState& mouse = Pc().mouse;
  MouseMoveTo(mouse, x, y);
  mouse.buttons.store(buttons);
}

void TestFailLateWrites(int dos_error) {
  SetLateWriteFault(dos_error);
}

}  // namespace platform
