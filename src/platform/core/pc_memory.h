// PcMemory: the state of the PC that outlives any one program, as one plain block.
//
// lnrpc creates it in shared memory and every program that knows the PC attaches to it; unit tests
// use a private block in their own process. Only small, fixed-size, plain data lives here, so that
// a program that dies half-way can never leave the PC unusable. Fields that two processes change at
// once (the keyboard ring, the shift state, the mouse, the tone log) are atomics or sit behind the
// block's spin lock; everything else has one writer at a time.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr uint32_t kPcMemoryMagic = 0x50524E4Cu;  // "LNRP"
inline constexpr uint32_t kPcMemoryVersion = 7;

// ---- video
// ---------------------------------------------------------------------------------------
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kPlaneBytesPerRow = kScreenWidth / 8;             // 80 byte columns
inline constexpr int kPlaneBytes = kPlaneBytesPerRow * kScreenHeight;  // 38400
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

enum class VideoMode : uint8_t { kText = 0x03, kGraphics = 0x12 };

struct VideoState {
  std::atomic<uint8_t> mode{static_cast<uint8_t>(VideoMode::kText)};
  // Plane p holds bit p of each pixel's colour attribute; a byte covers 8 pixels, its most
  // significant bit the leftmost.
  uint8_t planes[4][kPlaneBytes]{};
  // 16 palette registers of 6-bit red, green and blue levels (0..63).
  uint8_t palette[16][3]{};
  // Text mode: character in the low byte, attribute in the high byte; row-major, 80 x 25.
  uint16_t text_cells[kTextRows * kTextColumns]{};
  uint8_t cursor_row{0};  // 0-based
  uint8_t cursor_col{0};  // 0-based
  uint8_t cursor_visible{1};
  // Bumped by writers after a change; a presenter may use it to skip unchanged frames.
  std::atomic<uint32_t> generation{0};
  // Threads sleeping on `generation` (or on the speaker's `tone_count`) until it changes: a remote
  // display's watcher, a window or a headless run waiting for the programs. While there are any,
  // writers wake them; while there are none, a change costs writers no system call.
  std::atomic<uint32_t> watchers{0};
  // When the picture last changed, on the host's monotonic clock in nanoseconds (0: never): a
  // screen that has stood still since is fully drawn, which benchmarks read without looking.
  std::atomic<int64_t> changed_ns{0};
};

// ---- keyboard
// ------------------------------------------------------------------------------------ The BIOS
// ring of 16 words holds at most 15 keystrokes, as a PC/AT's does: it is full when the slot after
// `tail` is `head`.
inline constexpr int kKeyRingSlots = 16;
inline constexpr int kKeyRingCapacity = kKeyRingSlots - 1;

// Shift-state bits of the BIOS byte at 0040:0017.
inline constexpr uint8_t kShiftRight = 0x01;
inline constexpr uint8_t kShiftLeft = 0x02;
inline constexpr uint8_t kShiftCtrl = 0x04;
inline constexpr uint8_t kShiftAlt = 0x08;
inline constexpr uint8_t kShiftScrollLock = 0x10;
inline constexpr uint8_t kShiftNumLock = 0x20;
inline constexpr uint8_t kShiftCapsLock = 0x40;
inline constexpr uint8_t kShiftInsert = 0x80;

struct KeyboardState {
  std::atomic<uint32_t> lock{0};   // spin lock over ring, head and tail
  uint16_t ring[kKeyRingSlots]{};  // scan code in the high byte, character in the low byte
  uint8_t head{0};                 // next key to read
  uint8_t tail{0};                 // next free slot
  std::atomic<uint8_t> shift_state{kShiftNumLock};
  // Keys ever stored, bumped after each store: a program waiting for a key sleeps on this word
  // (a futex) from the count it saw before it found the ring empty, so no key is missed.
  std::atomic<uint32_t> stored{0};
  // Times a program waiting for a key found the ring empty, bumped after each: a script waits on
  // it (a futex) to know that the program has acted on every key and come back for more. Writers
  // wake sleepers only while `look_watchers` counts any.
  std::atomic<uint32_t> empty_looks{0};
  std::atomic<uint32_t> look_watchers{0};
  // Programs asleep in KeyboardWaitForKey: they have nothing to do but wait for a key.
  std::atomic<uint32_t> key_sleepers{0};
};

// ---- mouse (interrupt 33h, driver side)
// ----------------------------------------------------------
struct MouseState {
  std::atomic<uint8_t> driver_present{1};
  std::atomic<int16_t> x{0};  // pixels
  std::atomic<int16_t> y{0};
  std::atomic<uint16_t> buttons{0};         // bit 0 left, bit 1 right
  std::atomic<uint16_t> unseen_presses{0};  // buttons pressed since a program last asked
  std::atomic<int16_t> show_counter{-1};    // pointer visible when 0; starts hidden, as after reset
  std::atomic<int16_t> min_x{0};
  std::atomic<int16_t> max_x{kScreenWidth - 1};
  std::atomic<int16_t> min_y{0};
  std::atomic<int16_t> max_y{kScreenHeight - 1};
  // Moves and button changes ever made, bumped after each: a program reporting the mouse sleeps on
  // this word (a futex) from the count it saw when it last looked. Writers wake sleepers only while
  // `watchers` counts any, so that moving the mouse costs no system call when nobody listens.
  std::atomic<uint32_t> changes{0};
  std::atomic<uint32_t> watchers{0};
};

// ---- speaker ------------------------------------------------------------------------------------
// Every tone a program sounds is appended to a small log; the PC plays it (window) or records it
// (headless) by reading the entries it has not seen yet.
inline constexpr int kToneLogSlots = 64;

struct ToneRecord {
  uint32_t frequency_hz{0};
  uint32_t duration_ms{0};
  int64_t start_ms{0};  // PC clock, milliseconds since 1970-01-01 00:00 local time
};

struct SpeakerState {
  std::atomic<uint32_t> lock{0};
  std::atomic<uint32_t> tone_count{0};  // tones ever sounded; entry i lives in slot i % 64
  ToneRecord log[kToneLogSlots]{};
};

// ---- clock --------------------------------------------------------------------------------------
// The PC's clock is the host's local time plus an offset; setting the date or time changes the
// offset, never the host clock. A frozen clock (tests) stands still at `frozen_ms`.
struct ClockState {
  std::atomic<int64_t> offset_ms{0};
  std::atomic<uint8_t> frozen{0};
  std::atomic<int64_t> frozen_ms{0};
};

// ---- DOS ----------------------------------------------------------------------------------------
inline constexpr int kDriveCount = 26;      // A: to Z:
inline constexpr int kHostPathBytes = 512;  // NUL-terminated host path
inline constexpr int kDosDirBytes = 68;     // DOS allows 64 characters of directory

struct DosState {
  // Host directory each drive maps to; an empty string means the drive does not exist.
  char drive_root[kDriveCount][kHostPathBytes]{};
  // Current directory of each drive, upper case, without drive, leading or trailing backslash
  // ("" is the root, "LAUNCHR\DATA" a sub-directory). NUL-terminated.
  char current_dir[kDriveCount][kDosDirBytes]{};
  std::atomic<uint8_t> current_drive{2};  // 0 = A:, 2 = C:
  // Exit code of the program that ended last (DOS's return code of a child), 0 before any.
  std::atomic<uint8_t> last_exit_code{0};
};

// ---- printer ports ------------------------------------------------------------------------------
// Where LPT1: to LPT3: lead: a host file, "|command" for a pipe to a host command, or "" (the port
// leads nowhere and fails to open, like a printer that is off).
struct PrinterState {
  char target[3][kHostPathBytes]{};
};

// ---- the PC's log -------------------------------------------------------------------------------
// Lines programs leave for whoever runs the PC (why a printer port failed): lnrpc copies each to
// its standard error and its log file. A ring of the last kLogLines; `written` counts every line
// ever written (line n sits in slot n % kLogLines) and is the word lnrpc sleeps on.
inline constexpr int kLogLines = 8;
inline constexpr int kLogLineBytes = 256;  // NUL-terminated
struct LogState {
  std::atomic<uint32_t> lock{0};  // spin lock over the lines and `written`
  std::atomic<uint32_t> written{0};
  char lines[kLogLines][kLogLineBytes]{};
};

// ---- the machine --------------------------------------------------------------------------------
// The PC's own programs (its interpreter and LAUNCHR): the file a drive holds under the program's
// DOS name, and this PC's build of it, which runs whenever that file is started. PCs of two builds
// sharing one drive each run their own build, the one that matches their block, and neither
// rewrites a program the other runs.
inline constexpr int kOwnProgramCount = 2;
struct OwnProgram {
  char drive_file[kHostPathBytes]{};  // NUL-terminated host paths; "" when unused
  char installed[kHostPathBytes]{};
};

struct MachineState {
  std::atomic<uint8_t> power_off{0};  // set by the PC when it is switching off
  std::atomic<uint32_t> pc_pid{0};    // process id of lnrpc, 0 in a private block
  // When lnrpc started (ProcessStartTicks): with pc_pid it tells the block's own PC from a later
  // process that was given the same id.
  std::atomic<uint64_t> pc_start_ticks{0};
  // The process-id namespace pc_pid belongs to (ProcessIdNamespace); hosts that share /dev/shm
  // between containers see blocks whose ids mean nothing here.
  std::atomic<uint64_t> pc_pid_namespace{0};
  // Bumped by Pc() each time a program attaches to the shared block (pc.cpp does this). RunProgram
  // feeds typed keys to a child's standard input only while this has not changed since the child
  // started: a program that knows the PC reads the key ring itself.
  std::atomic<uint32_t> attach_count{0};
  char node[3]{'0', '1', '\0'};  // --node, handed to programs as LNRNODE
  // Bumped by a tool that changed the menu file on this PC's C: drive (lnrmenu): a LAUNCHR showing
  // its menu reads it again.
  std::atomic<uint32_t> menu_changes{0};
  // The PC's own host folder for the files of this run (DOSBox's configuration), made by lnrpc
  // and removed when it switches off (or by the next PC, when it was killed); "" in a private
  // block. NUL-terminated.
  char runtime_dir[kHostPathBytes]{};
  OwnProgram own_programs[kOwnProgramCount]{};
};

// ---- the PC's window ---------------------------------------------------------------------------
// Where the PC shows itself, for a program that opens a window of its own over it (DOSBox): the
// window writes it as it opens, moves, changes size or goes full screen. A PC without a window
// (headless, or seen only remotely) leaves has_window 0.
struct DisplayState {
  std::atomic<uint8_t> has_window{0};
  std::atomic<uint8_t> full_screen{0};
  std::atomic<int32_t> x{0};  // the window's place on the screen and its size, in screen points
  std::atomic<int32_t> y{0};
  std::atomic<int32_t> width{0};
  std::atomic<int32_t> height{0};
};

struct PcMemory {
  uint32_t magic{kPcMemoryMagic};
  uint32_t version{kPcMemoryVersion};
  uint32_t size_bytes{sizeof(uint32_t)};  // set to sizeof(PcMemory) by whoever initialises
  MachineState machine;
  VideoState video;
  KeyboardState keyboard;
  MouseState mouse;
  SpeakerState speaker;
  ClockState clock;
  DosState dos;
  PrinterState printers;
  LogState log;
  DisplayState display;
};

static_assert(std::atomic<int64_t>::is_always_lock_free, "shared atomics must be lock-free");
static_assert(std::atomic<uint32_t>::is_always_lock_free, "shared atomics must be lock-free");

}  // namespace platform
