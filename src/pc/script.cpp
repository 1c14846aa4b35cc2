/*
 * Turns the text of a script into a list of commands without running them. ParseScript cuts off
 * one line at a time, takes its first word, looks it up in kVerbs and hands what follows to that
 * verb's parser, which fills the command or says what is wrong. The parsers take words from the
 * front of one `rest` view, so the order of their reads is the order of words on the line. The
 * first bad line ends the parse, and its number and source go into the error.
 */
#include "pc/script.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "pc/cp437.h"
#include "pc/script_words.h"
#include "platform/core/pc_memory.h"

namespace pc {
namespace {

// A string in double quotes (\" \\ and \n inside); or, unquoted, the next word.
bool ParseString(std::string_view& rest, std::string& out) {
  rest = TrimLeft(rest);
  out.clear();
  if (rest.empty()) return false;
  if (rest.front() != '"') {
    // Without quotes a backslash has no special meaning and the text ends at the first blank, so
    // text of several words needs quotes.
    out = std::string(NextWord(rest));
    return true;
  }
  for (size_t i = 1; i < rest.size(); ++i) {
    const char c = rest[i];
    // A backslash before any other character stands for itself, so "C:\DOS" comes out unchanged.
    // Taking the pair in one step makes "\\n" a backslash and an n, not a line break.
    if (c == '\\' && i + 1 < rest.size() && (rest[i + 1] == '"' || rest[i + 1] == '\\')) {
      out += rest[++i];
    } else if (c == '\\' && i + 1 < rest.size() && rest[i + 1] == 'n') {
      out += '\n';  // a line break: the text goes on at the start of the next line
      ++i;
    } else if (c == '"') {
      rest.remove_prefix(i + 1);
      return true;
    } else {
      out += c;
    }
  }
  return false;  // no closing quote
}

// Reads to the end of the line on its own copy of `rest`. One bad name, or no name at all, gives
// false; naming a key twice does no harm, as the bits are ORed.
bool ParseShiftKeys(std::string_view rest, uint8_t& bits) {
  bits = 0;
  bool any = false;
  for (;;) {
    std::string_view word = NextWord(rest);
    if (word.empty()) break;
    // "LShift+Ctrl" is as good as "LShift Ctrl".
    while (!word.empty()) {
      // In "Ctrl+Alt" the plus is at 4: "Ctrl" is looked up now and "Alt" stays in `word` for the
      // next round. A trailing plus leaves nothing and is accepted.
      const size_t plus = word.find('+');
      const std::string_view name = word.substr(0, plus);
      word = plus == std::string_view::npos ? std::string_view() : word.substr(plus + 1);
      const uint8_t bit = ModifierBit(KeyByName(name));
      // Names under three characters are refused whatever KeyByName makes of them, which also
      // catches the empty name in "Ctrl++Alt".
      if (bit == 0 || name.size() < 3) return false;
      bits |= bit;
      any = true;
    }
  }
  return any;
}

}  // namespace

// Keystrokes are appended to `keys`, which is not cleared first; on an error those read before it
// stay there.
bool ParseTypedText(std::string_view text, std::vector<ScriptKey>& keys, std::string& error) {
  // Converting first makes one character one byte, which the single-character test on `name` below
  // relies on.
  const std::string bytes = Utf8ToCp437(text);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    ScriptKey key;
    if (c == '{') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '{') {
        key.character = '{';
        keys.push_back(key);
        ++i;
        continue;
      }
      const size_t close = bytes.find('}', i + 1);
      if (close == std::string::npos) {
        error = "a key name is not closed with }";
        return false;
      }
      // "{}}" names the closing brace.
      size_t end = close;
      // In "{}}" the first brace found is at 1, right after the opening one, and another follows,
      // so the end moves to 2 and the name is "}".
      if (close == i + 1 && close + 1 < bytes.size() && bytes[close + 1] == '}') end = close + 1;
      // For "{Enter}" at i = 0, `end` is 6 and the name is the 5 bytes from 1. Setting i to `end`
      // resumes after the brace.
      const std::string name = bytes.substr(i + 1, end - i - 1);
      if (name.size() == 1) {
        key.character = static_cast<uint8_t>(name[0]);  // "{x}" types x, "{}}" a brace
        keys.push_back(key);
        i = end;
        continue;
      }
      key.named = true;
      if (!ParseKeyName(name, key.key, key.modifiers)) {
        error = "unknown key {" + name + "}";
        return false;
      }
      keys.push_back(key);
      i = end;
      continue;
    }
    key.character = static_cast<uint8_t>(c);
    keys.push_back(key);
  }
  return true;
}

namespace {

// One parser per verb: the words after the verb, from `rest`, into `cmd` (whose op is set
// already); false with what is wrong in `what`.
using VerbParser = bool (*)(std::string_view& rest, ScriptCommand& cmd, std::string& what);

// Returns false so that a parser can set its message and fail in one return statement.
bool Wrong(std::string& what, std::string text) {
  what = std::move(text);
  return false;
}

bool NoMore(std::string_view rest) {
  return Trim(rest).empty();
}

// "type  hi" with two blanks types " hi". Blanks at the end of the line are typed too, while
// "type" with nothing or a single blank after it is an error.
bool ParseType(std::string_view& rest, ScriptCommand& cmd, std::string& what) {
  // The text starts after the one blank that ends the verb; further blanks are typed.
  if (!rest.empty()) rest.remove_prefix(1);
  if (!ParseTypedText(rest, cmd.keys, what)) return false;
  if (cmd.keys.empty()) return Wrong(what, "type needs some text");
  return true;
}

// Needs no NoMore check, because ParseShiftKeys has already read every word left on the line.
bool ParseHoldOrRelease(std::string_view& rest, ScriptCommand& cmd, std::string& what) {
  if (!ParseShiftKeys(rest, cmd.shift_bits)) {
    return Wrong(what, "wants shift keys: LShift, RShift, Ctrl, Alt");
  }
  return true;
}

bool ParseMouse(std::string_view& rest, ScriptCommand& cmd, std::string& what) {
  // The || makes X the first word read and Y the second; swapping the operands would swap the
  // coordinates.
  if (!ParseInt(NextWord(rest), 0, platform::kScreenWidth - 1, cmd.x) ||
      !ParseInt(NextWord(rest), 0, platform::kScreenHeight - 1, cmd.y)) {
    return Wrong(what, "mouse wants X (0-639) and Y (0-479)");
  }
  const std::string_view buttons = NextWord(rest);
  // Leaving the buttons out means none are down, the same as "none".
  if (buttons.empty() || buttons == "none") {
    cmd.buttons = 0;
  } else if (buttons == "left") {
    cmd.buttons = 1;
  } else if (buttons == "right") {
    cmd.buttons = 2;
  } else if (buttons == "both") {
    cmd.buttons = 3;
  } else {
    return Wrong(what, "buttons are left, right, both or none");
  }
  if (!NoMore(rest)) return Wrong(what, "too many words");
  return true;
}

bool ParseWait(std::string_view& rest, ScriptCommand& cmd, std::string& what) {
  if (!ParseInt(NextWord(rest), 0, 3600000, cmd.ms) || !NoMore(rest)) {
    return Wrong(what, "wait wants milliseconds");
  }
  return true;
}

// wait-text, wait-gone, expect-text and expect-no-text; only the waits take a time.
bool ParseText(std::string_view& rest, ScriptCommand& cmd, std::string& what) {
  // Unquoted text is a single word: in `wait-text Hello World`, "World" is taken for the time and
  // reported as unexpected.
  std::string word;
  if (!ParseString(rest, word) || word.empty()) return Wrong(what, "wants a \"TEXT\"");
  cmd.text = Utf8ToCp437(word);
  cmd.ms = kDefaultWaitMs;
  const std::string_view ms = NextWord(rest);
  if (!ms.empty()) {
    // Depends on cmd.op being set before the parser runs. The expect verbs share this parser but
    // refuse a time.
    const bool waits = cmd.op == ScriptOp::kWaitText || cmd.op == ScriptOp::kWaitGone;
    if (!waits || !ParseInt(ms, 0, 3600000, cmd.ms)) {
      return Wrong(what, "unexpected " + std::string(ms));
    }
  }
  if (!NoMore(rest)) return Wrong(what, "too many words");
  return true;
}

// screenshot, dump-text and dump-times.
bool ParseFileName(std::string_view& rest, ScriptCommand& cmd, std::string& what) {
  // The name keeps the script's own bytes; unlike screen text it is not converted to code page
  // 437.
  if (!ParseString(rest, cmd.text) || cmd.text.empty() || !NoMore(rest)) {
    return Wrong(what, "wants a file name");
  }
  return true;
}

bool ParseExpectScreen(std::string_view& rest, ScriptCommand& cmd, std::string& what) {
  if (!ParseString(rest, cmd.text) || cmd.text.empty()) return Wrong(what, "wants a file name");
  // No default time is set here, so cmd.ms goes in as 0, and the message for bad options is left
  // to ParseScreenOptions.
  return ParseScreenOptions(rest, cmd.ms, cmd.ignored, what);
}

// wait-exit and wait-idle: a limit, 10000 ms unless given.
bool ParseWaitLimit(std::string_view& rest, ScriptCommand& cmd, std::string& what) {
  cmd.ms = kDefaultWaitMs;
  const std::string_view ms = NextWord(rest);
  if (!ms.empty() && !ParseInt(ms, 0, 3600000, cmd.ms)) return Wrong(what, "wants milliseconds");
  if (!NoMore(rest)) return Wrong(what, "too many words");
  return true;
}

bool ParseWaitDrawn(std::string_view& rest, ScriptCommand& cmd, std::string& what) {
  cmd.limit_ms = kDefaultWaitMs;
  // Here ms is how long the picture must stand still, is required and starts at 1; the optional
  // second number is the limit. "wait-drawn 200" gives ms 200 and limit_ms 10000.
  if (!ParseInt(NextWord(rest), 1, 3600000, cmd.ms)) return Wrong(what, "wants milliseconds");
  const std::string_view limit = NextWord(rest);
  if (!limit.empty() && !ParseInt(limit, 0, 3600000, cmd.limit_ms)) {
    return Wrong(what, "wants milliseconds");
  }
  if (!NoMore(rest)) return Wrong(what, "too many words");
  return true;
}

bool ParseExpectTone(std::string_view& rest, ScriptCommand& cmd, std::string& what) {
  // ParseInt fills an int; the lower bound of 1 makes the later cast to unsigned lossless. Without
  // a time cmd.ms stays 0.
  int hz = 0;
  if (!ParseInt(NextWord(rest), 1, 1000000, hz)) {
    return Wrong(what, "expect-tone wants a frequency in hertz");
  }
  cmd.hz = static_cast<uint32_t>(hz);
  const std::string_view ms = NextWord(rest);
  if (!ms.empty() && !ParseInt(ms, 0, 3600000, cmd.ms)) return Wrong(what, "wants milliseconds");
  if (!NoMore(rest)) return Wrong(what, "too many words");
  return true;
}

bool ParseSetClock(std::string_view& rest, ScriptCommand& cmd, std::string& what) {
  std::string word;
  // The quotes keep date and time together. Unquoted, only the date would be read and NoMore would
  // refuse the time left over.
  if (!ParseString(rest, word) || !ParseClock(word, cmd.clock) || !NoMore(rest)) {
    return Wrong(what, "clock wants \"YYYY-MM-DD HH:MM:SS\", a real date");
  }
  return true;
}

struct Verb {
  std::string_view name;
  ScriptOp op;
  VerbParser parse;
};

// Verbs that share a parser differ only in their op. Names are compared whole, so "wait" and
// "wait-text" don't clash and the order of rows doesn't matter.
constexpr Verb kVerbs[] = {
    {"type", ScriptOp::kType, ParseType},
    {"hold", ScriptOp::kHold, ParseHoldOrRelease},
    {"release", ScriptOp::kRelease, ParseHoldOrRelease},
    {"mouse", ScriptOp::kMouse, ParseMouse},
    {"wait", ScriptOp::kWait, ParseWait},
    {"wait-text", ScriptOp::kWaitText, ParseText},
    {"wait-gone", ScriptOp::kWaitGone, ParseText},
    {"expect-text", ScriptOp::kExpectText, ParseText},
    {"expect-no-text", ScriptOp::kExpectNoText, ParseText},
    {"screenshot", ScriptOp::kScreenshot, ParseFileName},
    {"dump-text", ScriptOp::kDumpText, ParseFileName},
    {"dump-times", ScriptOp::kDumpTimes, ParseFileName},
    {"expect-screen", ScriptOp::kExpectScreen, ParseExpectScreen},
    {"wait-exit", ScriptOp::kWaitExit, ParseWaitLimit},
    {"wait-idle", ScriptOp::kWaitIdle, ParseWaitLimit},
    {"wait-drawn", ScriptOp::kWaitDrawn, ParseWaitDrawn},
    {"expect-tone", ScriptOp::kExpectTone, ParseExpectTone},
    {"clock", ScriptOp::kSetClock, ParseSetClock},
};

const Verb* FindVerb(std::string_view name) {
  for (const Verb& verb : kVerbs) {
    if (verb.name == name) return &verb;
  }
  return nullptr;
}

}  // namespace

// Starts with an empty list, but on an error leaves the commands of the earlier lines in it, so
// callers must go by the result. Blank and comment lines count towards the line number.
bool ParseScript(std::string_view script, std::vector<ScriptCommand>& commands,
                 std::string& error) {
  commands.clear();
  int line_number = 0;
  size_t start = 0;
  while (start < script.size()) {
    size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(start, end - start);
    start = end + 1;
    ++line_number;
    // Without this, a `type` line from a file with CR LF line ends would type the CR as well.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = Trim(line);
    // '#' starts a comment only as the first character after leading blanks; further on it belongs
    // to the command.
    if (trimmed.empty() || trimmed.front() == '#') continue;

    // Taken from `line`, not `trimmed`, so that `type` still sees its trailing blanks.
    std::string_view rest = TrimLeft(line);
    const std::string_view name = NextWord(rest);
    ScriptCommand cmd;
    cmd.line = line_number;
    cmd.source = std::string(trimmed);
    const Verb* verb = FindVerb(name);
    std::string what;
    if (verb == nullptr) {
      what = "unknown command \"" + std::string(name) + "\"";
    } else {
      // Must come before the parser is called, since ParseText looks at the op.
      cmd.op = verb->op;
      if (verb->parse(rest, cmd, what)) {
        commands.push_back(std::move(cmd));
        continue;
      }
    }
    error = "line " + std::to_string(line_number) + ": " + what + ": " + cmd.source;
    return false;
  }
  return true;
}

}  // namespace pc
