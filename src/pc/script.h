// The headless PC's script language: one command a line, '#' starts a comment line.
//
//   type TEXT                 types TEXT; {Enter}, {F1}, {Ctrl+X}, {Alt+/} ... name keys, {{ is "{"
//   hold KEYS / release KEYS  shift keys held down (LShift, RShift, Ctrl, Alt)
//   mouse X Y [BUTTONS]       pointer to pixel (X, Y) with left, right, both or none down
//   wait MS                   lets MS milliseconds pass
//   wait-text "TEXT" [MS]     waits until TEXT is on the screen (10000 ms unless given)
//   wait-gone "TEXT" [MS]     waits until TEXT is no longer on the screen (10000 ms unless given)
//   expect-text "TEXT"        TEXT is on the screen now
//   expect-no-text "TEXT"     TEXT is not on the screen now
//   screenshot FILE.png       the picture as a PNG file
//   expect-screen FILE.png [MS] [except X Y W H]...
//                             the picture equals FILE.png pixel for pixel (within MS ms), leaving
//                             out the rectangles given; otherwise FILE.actual.png gets the picture
//   dump-text FILE            the screen's text, line by line
//   wait-exit [MS]            waits until the PC switches itself off (10000 ms unless given)
//   wait-idle [MS]            waits until the program has taken every key and mouse press and come
//                             back to the empty key ring twice (10000 ms unless given)
//   wait-drawn MS [LIMIT]     waits until the picture has changed since the last key typed (or the
//                             start) and then stood still for MS ms (10000 ms at most unless given)
//   dump-times FILE           "key NS" and "drawn NS": when the last key was typed and when the
//                             picture last changed, host clock in nanoseconds since 1970 (0: never)
//   expect-tone HZ [MS]       a tone of HZ hertz has sounded (within MS ms)
//   clock "YYYY-MM-DD HH:MM:SS"  sets the PC's clock there (it runs on), as --clock starts it
//
// File names are taken from lnrpc's working directory. In a quoted TEXT, \" is a quote, \\ a
// backslash and \n a line break: "A\nB" is a line ending in A followed by a line starting with B.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/bios_keys.h"
#include "pc/options.h"
#include "pc/screen_compare.h"

namespace pc {

enum class ScriptOp : uint8_t {
  kType,
  kHold,
  kRelease,
  kMouse,
  kWait,
  kWaitText,
  kWaitGone,
  kExpectText,
  kExpectNoText,
  kScreenshot,
  kDumpText,
  kWaitExit,
  kExpectTone,
  kExpectScreen,
  kWaitDrawn,
  kDumpTimes,
  kSetClock,
  kWaitIdle,
};

// One keystroke of a `type` command: a character as typed, or a named key with the modifiers its
// name gives ("Ctrl+End").
struct ScriptKey {
  bool named{false};
  uint8_t character{0};  // code page 437, when not named
  PcKey key{PcKey::kNone};
  uint8_t modifiers{0};  // shift-state bits
};

inline constexpr int kDefaultWaitMs = 10000;

struct ScriptCommand {
  ScriptOp op{ScriptOp::kWait};
  int line{0};                  // 1-based line in the script
  std::string source;           // the line as written, for messages
  std::vector<ScriptKey> keys;  // type
  uint8_t shift_bits{0};        // hold, release
  int x{0};                     // mouse
  int y{0};
  uint16_t buttons{0};
  int ms{0};                       // the waits, expect-screen and expect-tone
  int limit_ms{0};                 // wait-drawn
  std::string text;                // wait-text, wait-gone, expect-(no-)text (code page 437); files
  uint32_t hz{0};                  // expect-tone
  std::vector<FrameArea> ignored;  // expect-screen: areas left out
  ClockStart clock;                // clock
};

// Parses a whole script. On an error returns false with "line N: what is wrong".
bool ParseScript(std::string_view script, std::vector<ScriptCommand>& commands, std::string& error);

// Parses the TEXT of a type command into keystrokes; false with a message on an unknown key name.
bool ParseTypedText(std::string_view text, std::vector<ScriptKey>& keys, std::string& error);

}  // namespace pc
