// A freshly booted PC block, the display modes, planes, palette registers and pixel read-back, and
// the speaker's tone log.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/bios/speaker.h"
#include "platform/bios/vga.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"

namespace platform {
namespace {

// Drives the PC memory block through the video and speaker calls and checks the result both by
// reading back through those calls and by looking straight into the block's fields. The tests
// share the one block that Pc() returns, so each must start from a reset: the fixture does this in
// SetUp, while the speaker test, which has no fixture, does it itself. One test points Pc() at its
// own block for a while and has to hand it back before it ends.
class VgaTest : public ::testing::Test {
 protected:
  void SetUp() override { TestResetPc(); }
};

TEST_F(VgaTest, BootedPcState) {
  const PcMemory& pc = Pc();
  EXPECT_FALSE(AttachedToPc());
  EXPECT_EQ(pc.magic, kPcMemoryMagic);
  EXPECT_EQ(pc.size_bytes, sizeof(PcMemory));
  EXPECT_EQ(GetVideoMode(), VideoMode::kText);
  // A cell holds the attribute in its high byte and the character in its low byte, so 0x0720 is a
  // space in attribute 7. ASSERT stops at the first bad cell instead of reporting the whole
  // screen.
  for (uint16_t cell : pc.video.text_cells) ASSERT_EQ(cell, 0x0720);
  EXPECT_EQ(pc.video.cursor_row, 0);
  EXPECT_EQ(pc.video.cursor_col, 0);
  const uint8_t palette[16][3] = {
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
      {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
  };
  EXPECT_EQ(std::memcmp(pc.video.palette, palette, sizeof(palette)), 0);
  EXPECT_EQ(pc.keyboard.shift_state.load(), kShiftNumLock);
  EXPECT_EQ(pc.keyboard.head, pc.keyboard.tail);
  EXPECT_EQ(pc.mouse.driver_present.load(), 1);
  EXPECT_EQ(pc.mouse.show_counter.load(), -1);
  EXPECT_EQ(pc.mouse.x.load(), 320);
  EXPECT_EQ(pc.mouse.y.load(), 240);
  // Drives count from 0 for A, so 2 is C.
  EXPECT_EQ(pc.dos.current_drive.load(), 2);
  EXPECT_EQ(pc.clock.frozen.load(), 0);
  EXPECT_EQ(pc.clock.offset_ms.load(), 0);
  EXPECT_EQ(pc.speaker.tone_count.load(), 0u);
  for (int drive = 0; drive < kDriveCount; ++drive) EXPECT_EQ(pc.dos.drive_root[drive][0], 0);
}

TEST_F(VgaTest, InitialisingMakesAnyBlockABootedPc) {
  static PcMemory block;
  // A static block starts as zeros, so without this fill the checks for 0 below would pass even
  // for fields that InitialisePcMemory never wrote.
  std::memset(static_cast<void*>(&block), 0xAB, sizeof(block));
  InitialisePcMemory(block);
  EXPECT_EQ(block.magic, kPcMemoryMagic);
  EXPECT_EQ(block.version, kPcMemoryVersion);
  EXPECT_EQ(block.size_bytes, sizeof(PcMemory));
  EXPECT_EQ(block.machine.pc_pid.load(), 0u);
  EXPECT_EQ(block.video.mode.load(), static_cast<uint8_t>(VideoMode::kText));
  // The last cell, and further down the last byte of the last plane, would show a fill that
  // stopped short.
  EXPECT_EQ(block.video.text_cells[kTextRows * kTextColumns - 1], 0x0720);
  EXPECT_EQ(block.video.palette[15][0], 63);
  EXPECT_EQ(block.video.planes[3][kPlaneBytes - 1], 0);
  EXPECT_EQ(block.keyboard.lock.load(), 0u);
  EXPECT_EQ(block.keyboard.head, block.keyboard.tail);
  EXPECT_EQ(block.keyboard.shift_state.load(), kShiftNumLock);
  EXPECT_EQ(block.mouse.show_counter.load(), -1);
  EXPECT_EQ(block.mouse.max_y.load(), 479);
  EXPECT_EQ(block.speaker.tone_count.load(), 0u);
  EXPECT_EQ(block.dos.drive_root[25][0], 0);
  EXPECT_EQ(block.dos.current_drive.load(), 2);
  EXPECT_STREQ(block.machine.node, "01");
  EXPECT_EQ(block.printers.target[2][0], 0);

  UsePcMemory(&block);
  EXPECT_EQ(&Pc(), &block);
  EXPECT_FALSE(AttachedToPc());  // a block of the program's own is no PC's
  // Without this, Pc() would go on returning this test's block in the tests that run later in the
  // process.
  UsePcMemory(nullptr);
  EXPECT_NE(&Pc(), &block);
}

TEST_F(VgaTest, ResetUndoesWhatATestChanged) {
  SetVideoMode(VideoMode::kGraphics);
  VideoPlane(1)[5] = 0xFF;
  TestPushText("abc");
  TestMapDrive('c', "/tmp/somewhere");
  TestSetMousePresent(false);
  TestSetClock(2000, 1, 1, 0, 0, 0);
  TestResetPc();
  EXPECT_EQ(GetVideoMode(), VideoMode::kText);
  EXPECT_EQ(VideoPlane(1)[5], 0);
  EXPECT_EQ(Pc().keyboard.head, Pc().keyboard.tail);
  EXPECT_EQ(Pc().dos.drive_root[2][0], 0);
  EXPECT_EQ(Pc().mouse.driver_present.load(), 1);
  EXPECT_EQ(Pc().clock.frozen.load(), 0);
}

TEST_F(VgaTest, MapDrive) {
  // Letters work in either case: 'd' and 'D' both reach slot 3, and the second mapping replaces
  // the first.
  TestMapDrive('d', "/home/user");
  EXPECT_STREQ(Pc().dos.drive_root[3], "/home/user");
  TestMapDrive('D', "/srv");
  EXPECT_STREQ(Pc().dos.drive_root[3], "/srv");
  TestMapDrive('1', "/nowhere");  // no such drive letter: nothing changes
  for (int drive = 0; drive < kDriveCount; ++drive) {
    if (drive != 3) {
      EXPECT_EQ(Pc().dos.drive_root[drive][0], 0) << drive;
    }
  }
  // A directory longer than the map holds is not cut short into another path: it stays unmapped.
  TestMapDrive('D', "/" + std::string(kHostPathBytes, 'x'));
  // The slot held "/srv" until this call, so the empty string also shows that a path too long to
  // store removes the old mapping.
  EXPECT_EQ(Pc().dos.drive_root[3][0], 0);
}

TEST_F(VgaTest, SwitchingModesClearsTheScreen) {
  Pc().video.text_cells[100] = 0x4E41;
  Pc().video.cursor_row = 7;
  Pc().video.cursor_visible = 0;
  SetVideoMode(VideoMode::kGraphics);
  EXPECT_EQ(GetVideoMode(), VideoMode::kGraphics);
  for (int plane = 0; plane < 4; ++plane) std::memset(VideoPlane(plane), 0xA5, kPlaneBytes);
  // Setting the mode that is already active clears the planes too.
  SetVideoMode(VideoMode::kGraphics);
  for (int plane = 0; plane < 4; ++plane) {
    for (int i = 0; i < kPlaneBytes; ++i) ASSERT_EQ(VideoPlane(plane)[i], 0) << plane;
  }
  SetPaletteRegister(3, 1, 2, 3);
  SetVideoMode(VideoMode::kText);
  EXPECT_EQ(Pc().video.text_cells[100], 0x0720);
  EXPECT_EQ(Pc().video.cursor_row, 0);
  EXPECT_EQ(Pc().video.cursor_visible, 1);
  EXPECT_EQ(Pc().video.palette[3][2], 3);  // palette registers survive a mode switch

  // A garbled mode byte reads as text mode.
  Pc().video.mode.store(0x77);
  EXPECT_EQ(GetVideoMode(), VideoMode::kText);
}

// A mode set that keeps the memory shows the text a program left, cursor and all, after graphics.
TEST_F(VgaTest, AModeSetThatKeepsMemoryShowsWhatThatModeLeft) {
  SetVideoMode(VideoMode::kText);
  Pc().video.text_cells[100] = 0x4E41;
  Pc().video.cursor_row = 7;
  Pc().video.cursor_col = 9;
  // This switch clears the planes but leaves the text cells and the cursor alone, which is why
  // they can come back below.
  SetVideoMode(VideoMode::kGraphics);
  std::memset(VideoPlane(2), 0x5A, kPlaneBytes);
  // The second argument true keeps the memory of the mode being entered; by default that memory is
  // cleared.
  SetVideoMode(VideoMode::kText, true);
  EXPECT_EQ(GetVideoMode(), VideoMode::kText);
  EXPECT_EQ(Pc().video.text_cells[100], 0x4E41);
  EXPECT_EQ(Pc().video.cursor_row, 7);
  EXPECT_EQ(Pc().video.cursor_col, 9);
  SetVideoMode(VideoMode::kGraphics, true);
  EXPECT_EQ(GetVideoMode(), VideoMode::kGraphics);
  EXPECT_EQ(VideoPlane(2)[kPlaneBytes - 1], 0x5A);
}

TEST_F(VgaTest, PixelsComeFromTheFourPlanes) {
  SetVideoMode(VideoMode::kGraphics);
  // Pixel x sits in byte x / 8 of its row, most significant bit leftmost; plane p is bit p.
  struct Case {
    int x, y;
    uint8_t colour;
  };
  const std::vector<Case> cases = {
      {.x = 0, .y = 0, .colour = 15},    {.x = 7, .y = 0, .colour = 1},
      {.x = 8, .y = 0, .colour = 2},     {.x = 639, .y = 0, .colour = 4},
      {.x = 0, .y = 479, .colour = 8},   {.x = 639, .y = 479, .colour = 9},
      {.x = 321, .y = 240, .colour = 6},
  };
  for (const Case& c : cases) {
    // For (321, 240) this is byte 40 of row 240, and the mask 0x80 >> 1 is 0x40. Colour 6 sets
    // that bit in planes 1 and 2.
    const int offset = c.y * kPlaneBytesPerRow + c.x / 8;
    for (int plane = 0; plane < 4; ++plane) {
      // OR is needed because pixels can share a byte: (0, 0) and (7, 0) together make byte 0 of
      // plane 0 equal 0x81.
      if (c.colour & (1 << plane)) VideoPlane(plane)[offset] |= 0x80 >> (c.x % 8);
    }
  }
  for (const Case& c : cases) EXPECT_EQ(ReadPixel(c.x, c.y), c.colour) << c.x << "," << c.y;
  // Both unlit pixels share a byte with a lit one, so a read that ignored the bit position would
  // fail here.
  EXPECT_EQ(ReadPixel(1, 0), 0);
  EXPECT_EQ(ReadPixel(320, 240), 0);
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{-1, 0}, {640, 0}, {0, -1}, {0, 480}, {100000, 100000}}) {
    EXPECT_EQ(ReadPixel(x, y), 0) << x << "," << y;
  }
  // Plane numbers wrap to their low two bits, also for negatives: 4 gives 0 and -1 gives 3.
  EXPECT_EQ(VideoPlane(4), VideoPlane(0));
  EXPECT_EQ(VideoPlane(-1), VideoPlane(3));
}

TEST_F(VgaTest, PaletteRegistersKeepSixBits) {
  const uint32_t generation = Pc().video.generation.load();
  // Values are masked, not clamped: 64 & 63 is 0 and 255 & 63 is 63.
  SetPaletteRegister(5, 63, 64, 255);
  EXPECT_EQ(Pc().video.palette[5][0], 63);
  EXPECT_EQ(Pc().video.palette[5][1], 0);
  EXPECT_EQ(Pc().video.palette[5][2], 63);
  SetPaletteRegister(17, 10, 20, 30);  // register numbers wrap as the 4-bit index does
  EXPECT_EQ(Pc().video.palette[1][1], 20);
  EXPECT_GT(Pc().video.generation.load(), generation);
}

TEST(Speaker, TonesAreLoggedAndPausesAreNot) {
  TestResetPc();
  // Setting the clock freezes it, so the logged start time can be compared exactly with frozen_ms.
  TestSetClock(2026, 7, 1, 9, 0, 0);
  SpeakerTone(900, 5);
  SpeakerTone(20, 5);   // under 37 Hz: a pause
  SpeakerTone(600, 0);  // no length: nothing to hear
  // 37 Hz is the lowest frequency that still counts as a tone.
  SpeakerTone(37, 1);
  const SpeakerState& speaker = Pc().speaker;
  ASSERT_EQ(speaker.tone_count.load(), 2u);
  EXPECT_EQ(speaker.log[0].frequency_hz, 900u);
  EXPECT_EQ(speaker.log[0].duration_ms, 5u);
  EXPECT_EQ(speaker.log[0].start_ms, Pc().clock.frozen_ms.load());
  EXPECT_EQ(speaker.log[1].frequency_hz, 37u);

  // The log is a ring of 64: tone i lives in slot i % 64.
  for (uint32_t i = 2; i < 70; ++i) SpeakerTone(1000 + i, 1);
  // The count keeps rising past the 64 slots; it is not the number of tones still held.
  EXPECT_EQ(speaker.tone_count.load(), 70u);
  EXPECT_EQ(speaker.log[69 % kToneLogSlots].frequency_hz, 1069u);
  // Tone 66 has overwritten tone 2 here, as 66 % 64 is 2. Slot 6 still holds tone 6, because tone
  // 70 was never played.
  EXPECT_EQ(speaker.log[2].frequency_hz, 1066u);
  EXPECT_EQ(speaker.log[6].frequency_hz, 1006u);
}

}  // namespace
}  // namespace platform
