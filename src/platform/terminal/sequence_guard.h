// Program output on its way to the terminal emulator, with what the emulator library (libvterm
// 0.1.4) mishandles made harmless:
// - a control sequence keeps at most 16 parameters (the library writes past its table for more),
//   and every number in a control sequence or an operating-system command is capped at 9999 (the
//   library's sums would overflow);
// - a repeat (CSI n b) becomes the copies it asks for (the library loops for ever repeating a
//   character of no width);
// - a status request (DCS $ q) passes only for the settings the library can report (it answers
//   others with a malformed format), and other device control strings, which it ignores, go;
// - the C1 controls written as characters (U+0080 to U+009F), to which the library gives a width
//   of -1, go.
// Everything else passes unchanged, split anywhere across calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

inline constexpr int kMaxSequenceParameters = 16;
inline constexpr uint32_t kMaxSequenceNumber = 9999;
inline constexpr uint32_t kMaxRepeat = 80 * 25;  // a repeat fills the screen at most

class TerminalSequenceGuard {
 public:
  // Appends to `out` what of `bytes` may go to the emulator.
  void Filter(const char* bytes, size_t count, std::string& out);

 private:
  enum class State : uint8_t {
    kText,
    kEscape,           // after ESC and any intermediate bytes, held back until the byte after them
    kCsiLeader,        // after ESC [, where private markers < = > ? may come (held back, as is
    kCsiParameters,    // the whole control sequence up to its final byte)
    kCsiIntermediate,  // after the parameters, before the final byte
    kOscCommand,       // the number after ESC ]
    kDcsCommand,       // after ESC P, up to the command's final byte (held back)
    kDcsString,        // a device control string up to its terminator (held back)
  };
  // One byte, by the state it comes in; each state's step below.
  void Step(unsigned char c, std::string& out);
  bool EndStringAtEscape(unsigned char c, std::string& out);
  // A C0 control other than NUL: ESC starts an escape, CAN and SUB end any sequence.
  void Control(unsigned char c, std::string& out);
  void Escape(unsigned char c, std::string& out);
  void OscCommand(unsigned char c, std::string& out);
  void DcsCommand(unsigned char c);
  void DcsString(unsigned char c);
  void CsiLeader(unsigned char c, std::string& out);
  void CsiParameters(unsigned char c, std::string& out);
  void CsiIntermediate(unsigned char c, std::string& out);
  void AddDigit(unsigned char digit);
  void DropNumber();
  // A private marker or intermediate byte of a control sequence, held while there is room.
  void HoldMark(unsigned char c);
  void EndNumber(std::string& into);
  void EndControlSequence(unsigned char final_byte, std::string& out);
  void EndDeviceString(const char* terminator, std::string& out);
  void NoteLastCharacter(const char* text, size_t count);

  State state_{State::kText};
  std::string escape_;    // the ESC and intermediate bytes held back
  std::string held_;      // the control sequence or device control string held back
  int separators_{0};     // parameter separators kept in this control sequence
  int marks_{0};          // private markers, then intermediate bytes, seen in it
  bool dropping_{false};  // past the last parameter kept: digits and separators are left out
  bool in_number_{false};
  uint32_t number_{0};
  bool string_escape_{false};   // an ESC inside a device control string: its terminator, or its end
  bool c1_lead_held_{false};    // a 0xC2 in the text, held back until the byte after it
  std::string last_character_;  // the last character of the text, which a repeat copies
  std::string partial_;         // the bytes of a character the text has not finished
};

}  // namespace platform
