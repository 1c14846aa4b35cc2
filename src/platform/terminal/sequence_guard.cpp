// Only what the guard writes reaches the library, so the guard keeps its own view of where the
// library's parser stands and makes sure that view holds: an ESC is held back with its
// intermediate bytes until the byte after them is known and then written as one plain escape; a
// control sequence is held back whole until its final byte, and dropped when anything breaks it
// off; ESC [ starts a control sequence wherever it comes (inside a string too); a command number
// left for an ESC is first ended with CAN (which ends any sequence).
#include "platform/terminal/sequence_guard.h"

#include <algorithm>
#include <string_view>

namespace platform {

namespace {

constexpr char kEsc = 0x1B;
constexpr char kCan = 0x18;
constexpr char kSub = 0x1A;
constexpr char kBel = 0x07;
constexpr unsigned char kC1Lead = 0xC2;  // the first byte of U+0080 to U+00BF in UTF-8
constexpr std::string_view kStatusRequest = "\x1bP$q";
constexpr std::string_view kNoRequest = "\x1bP-";  // a device control string that is dropped
// The settings the library reports: the pen, the scrolling margins, the left and right margins,
// the cursor's shape and its protection.
constexpr std::string_view kReportedSettings[] = {"", "m", "r", "s", " q", "\"q"};
constexpr size_t kLongestSetting = 2;
// Kept at most: intermediate bytes of an escape, private markers and intermediate bytes of a
// control sequence (real ones have one or two).
constexpr size_t kMaxHeldIntermediates = 4;
constexpr int kMaxMarks = 2;

bool IsIntermediate(unsigned char c) {
  return c >= 0x20 && c <= 0x2F;
}

bool IsFinal(unsigned char c) {
  return c >= 0x40 && c <= 0x7E;
}

// The number of bytes of the UTF-8 character `lead` starts (0: no lead byte).
size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

void TerminalSequenceGuard::EndNumber(std::string& into) {
  if (!in_number_) return;
  into += std::to_string(number_);
  in_number_ = false;
  number_ = 0;
}

void TerminalSequenceGuard::NoteLastCharacter(const char* text, size_t count) {
  // The last character lies in the last 8 bytes (controls after it leave it the last one); one
  // cut by the end of a write is finished by the next.
  size_t from = 0;
  if (count > 8) {
    from = count - 8;
    partial_.clear();
  }
  for (size_t i = from; i < count; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      partial_.clear();
    } else if (c < 0x80) {
      last_character_.assign(1, static_cast<char>(c));
      partial_.clear();
    } else if (c >= 0xC0 || !partial_.empty()) {
      if (c >= 0xC0) partial_.clear();
      partial_ += static_cast<char>(c);
      const size_t length = Utf8Length(static_cast<unsigned char>(partial_[0]));
      if (partial_.size() == length) {
        last_character_ = partial_;
        partial_.clear();
      } else if (length == 0 || partial_.size() > length) {
        partial_.clear();
      }
    }
  }
}

void TerminalSequenceGuard::EndControlSequence(unsigned char final_byte, std::string& out) {
  EndNumber(held_);
  state_ = State::kText;
  if (final_byte == 'b' && marks_ == 0) {
    // A repeat: its count is the first parameter, 1 when missing or 0.
    uint32_t count = 0;
    for (size_t i = 2; i < held_.size() && held_[i] >= '0' && held_[i] <= '9'; ++i) {
      count = count * 10 + static_cast<uint32_t>(held_[i] - '0');
    }
    count = std::clamp<uint32_t>(count, 1, kMaxRepeat);
    for (uint32_t n = 0; n < count; ++n) out += last_character_;
  } else {
    out += held_;
    out += static_cast<char>(final_byte);
  }
  held_.clear();
}

void TerminalSequenceGuard::EndDeviceString(const char* terminator, std::string& out) {
  const std::string_view request = held_;
  if (request.starts_with(kStatusRequest)) {
    const std::string_view setting = request.substr(kStatusRequest.size());
    if (setting.size() <= kLongestSetting &&
        std::find(std::begin(kReportedSettings), std::end(kReportedSettings), setting) !=
            std::end(kReportedSettings)) {
      out += held_;
      out += terminator;
    }
  }
  held_.clear();
  string_escape_ = false;
  state_ = State::kText;
}

// A byte after a held-back ESC and its intermediate bytes. The library starts a control sequence,
// a command or a device control string at ESC [, ESC ] and ESC P whatever intermediates came
// between, so those are left out there.
void TerminalSequenceGuard::Escape(unsigned char c, std::string& out) {
  if (IsIntermediate(c)) {
    if (escape_.size() < kMaxHeldIntermediates + 1) escape_ += static_cast<char>(c);
    return;
  }
  state_ = State::kText;
  if (c >= 0x80) {
    out += static_cast<char>(c);  // no escape: the ESC goes, the byte stays as text
  } else if (c == 'P') {
    held_ = "\x1bP";
    state_ = State::kDcsCommand;
  } else if (c == '[') {
    held_ = "\x1b[";
    state_ = State::kCsiLeader;
    separators_ = 0;
    marks_ = 0;
    dropping_ = false;
  } else if (c == ']') {
    out += "\x1b]";
    state_ = State::kOscCommand;
  } else {
    out += escape_;
    out += static_cast<char>(c);
  }
  escape_.clear();
}

void TerminalSequenceGuard::AddDigit(unsigned char digit) {
  in_number_ = true;
  number_ = std::min<uint32_t>(number_ * 10 + (digit - '0'), kMaxSequenceNumber);
}

void TerminalSequenceGuard::DropNumber() {
  in_number_ = false;
  number_ = 0;
}

void TerminalSequenceGuard::HoldMark(unsigned char c) {
  if (marks_ < kMaxMarks) held_ += static_cast<char>(c);
  ++marks_;
}

// The byte after an ESC inside a device control string: a backslash completes the string's
// terminator; any other byte ends the string unanswered, and the ESC starts an escape that the
// byte goes on with (false: the byte is still to be stepped).
bool TerminalSequenceGuard::EndStringAtEscape(unsigned char c, std::string& out) {
  if (c == '\\') {
    EndDeviceString("\x1b\\", out);
    return true;
  }
  held_.clear();
  string_escape_ = false;
  escape_ = "\x1b";
  state_ = State::kEscape;
  return false;
}

void TerminalSequenceGuard::Control(unsigned char c, std::string& out) {
  if (c == kEsc) {
    if (state_ == State::kDcsString) {
      string_escape_ = true;
      return;
    }
    if (state_ == State::kOscCommand) out += kCan;
    DropNumber();
    held_.clear();  // a control sequence broken off, never seen by the library
    escape_ = "\x1b";
    state_ = State::kEscape;
    return;
  }
  if (c == kCan || c == kSub) {
    if (state_ == State::kOscCommand) EndNumber(out);
    DropNumber();
    held_.clear();
    escape_.clear();
    out += static_cast<char>(c);
    state_ = State::kText;
    return;
  }
  // BEL ends a command or a device control string as their terminator does; other controls are
  // obeyed inside a sequence without ending it.
  if (c == kBel && state_ == State::kDcsString) {
    EndDeviceString("\a", out);
    return;
  }
  if (c == kBel && state_ == State::kOscCommand) {
    EndNumber(out);
    state_ = State::kText;
  }
  out += static_cast<char>(c);
}

void TerminalSequenceGuard::OscCommand(unsigned char c, std::string& out) {
  if (c >= '0' && c <= '9') {
    AddDigit(c);
    return;
  }
  EndNumber(out);
  out += static_cast<char>(c);
  state_ = State::kText;  // the command's text, up to its terminator
}

void TerminalSequenceGuard::DcsCommand(unsigned char c) {
  held_ += static_cast<char>(c);
  if (held_ == kStatusRequest) {
    state_ = State::kDcsString;
  } else if (IsFinal(c) || held_.size() >= kStatusRequest.size()) {
    // Any other command, which the library ignores (but may misread when its string comes in
    // more than one write): it is dropped with its string.
    held_ = kNoRequest;
    state_ = State::kDcsString;
  }
}

void TerminalSequenceGuard::DcsString(unsigned char c) {
  if (held_.size() <= kStatusRequest.size() + kLongestSetting) held_ += static_cast<char>(c);
}

void TerminalSequenceGuard::CsiLeader(unsigned char c, std::string& out) {
  if (c >= 0x3C && c <= 0x3F) {
    HoldMark(c);
    return;
  }
  state_ = State::kCsiParameters;
  CsiParameters(c, out);
}

void TerminalSequenceGuard::CsiParameters(unsigned char c, std::string& out) {
  if (c >= '0' && c <= '9') {
    if (!dropping_) AddDigit(c);
    return;
  }
  if (c == ';' || c == ':') {
    EndNumber(held_);
    if (separators_ + 1 >= kMaxSequenceParameters) {
      dropping_ = true;
      return;
    }
    ++separators_;
    held_ += static_cast<char>(c);
    return;
  }
  EndNumber(held_);
  state_ = State::kCsiIntermediate;
  CsiIntermediate(c, out);
}

void TerminalSequenceGuard::CsiIntermediate(unsigned char c, std::string& out) {
  if (IsIntermediate(c)) {
    HoldMark(c);
  } else if (IsFinal(c)) {
    EndControlSequence(c, out);
  } else {
    held_.clear();  // a byte that breaks the sequence off: it goes with it
    state_ = State::kText;
  }
}

void TerminalSequenceGuard::Step(unsigned char c, std::string& out) {
  if (state_ == State::kDcsString && string_escape_ && EndStringAtEscape(c, out)) return;
  // The library ignores NUL and DEL everywhere.
  if (c == 0x00 || c == 0x7F) {
    out += static_cast<char>(c);
    return;
  }
  if (c < 0x20) {
    Control(c, out);
    return;
  }
  switch (state_) {
    case State::kText:
      out += static_cast<char>(c);
      return;
    case State::kEscape:
      Escape(c, out);
      return;
    case State::kOscCommand:
      OscCommand(c, out);
      return;
    case State::kDcsCommand:
      DcsCommand(c);
      return;
    case State::kDcsString:
      DcsString(c);
      return;
    case State::kCsiLeader:
      CsiLeader(c, out);
      return;
    case State::kCsiParameters:
      CsiParameters(c, out);
      return;
    case State::kCsiIntermediate:
      CsiIntermediate(c, out);
      return;
  }
}

void TerminalSequenceGuard::Filter(const char* bytes, size_t count, std::string& out) {
  size_t i = 0;
  while (i < count) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c1_lead_held_) {
      // U+0080 to U+009F, the C1 controls written as characters, are left out: the library
      // gives them a width of -1, which breaks its insert mode. A lead byte without its second
      // byte goes too, since the library would join it to the next one even past an escape.
      c1_lead_held_ = false;
      if (c >= 0x80 && c <= 0x9F) {
        ++i;
        continue;
      }
      if (c >= 0xA0 && c <= 0xBF) {
        out += static_cast<char>(kC1Lead);
        out += static_cast<char>(c);
        last_character_.assign(out.end() - 2, out.end());
        partial_.clear();
        ++i;
        continue;
      }
    }
    if (state_ == State::kText) {
      // Plain text goes across in one piece up to the next byte that may start a sequence or a
      // C1 control.
      size_t end = i;
      while (end < count && bytes[end] != kEsc &&
             static_cast<unsigned char>(bytes[end]) != kC1Lead) {
        ++end;
      }
      out.append(bytes + i, end - i);
      NoteLastCharacter(bytes + i, end - i);
      i = end;
      if (i == count) return;
      if (static_cast<unsigned char>(bytes[i]) == kC1Lead) {
        c1_lead_held_ = true;
        ++i;
        continue;
      }
    }
    Step(static_cast<unsigned char>(bytes[i]), out);
    ++i;
  }
}

}  // namespace platform
