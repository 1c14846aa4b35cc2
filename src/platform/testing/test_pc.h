// Test interface: drives a private PC block from a unit test, without lnrpc.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Puts a fresh private block in place (everything as after boot; no drives mapped).
void TestResetPc();
bool TestPushKey(uint8_t character, uint8_t scan);  // as if typed; false if the ring is full
void TestPushText(std::string_view text);           // ordinary characters, scan code 0
void TestSetShiftState(uint8_t state);
// Freezes the PC's clock at a moment (it stays there until set again).
void TestSetClock(int year, int month, int day, int hour, int minute, int second,
                  int hundredths = 0);
void TestMapDrive(char letter, std::string_view host_dir);
void TestSetMousePresent(bool present);
void TestSetMouse(int x, int y, uint16_t buttons);
// Makes committing or closing a file written through a handle give `dos_error`, as a network
// drive does that stores writes late and could not store them; kDosOk (0) ends it. Reset with
// the PC.
void TestFailLateWrites(int dos_error);

}  // namespace platform
