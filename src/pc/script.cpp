#include "pc/script.h"

#include <cctype>
#include <charconv>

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
    out = std::string(NextWord(rest));
    return true;
  }
  for (size_t i = 1; i < rest.size(); ++i) {
    const char c = rest[i];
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

bool ParseShiftKeys(std::string_view rest, uint8_t& bits) {
  bits = 0;
  bool any = false;
  for (;;) {
    std::string_view word = NextWord(rest);
    if (word.empty()) break;
    // "LShift+Ctrl" is as good as "LShift Ctrl".
    while (!word.empty()) {
      const size_t plus = word.find('+');
      const std::string_view name = word.substr(0, plus);
      word = plus == std::string_view::npos ? std::string_view() : word.substr(plus + 1);
      const uint8_t bit = ModifierBit(KeyByName(name));
      if (bit == 0 || name.size() < 3) return false;
      bits |= bit;
      any = true;
    }
  }
  return any;
}

}  // namespace

bool ParseTypedText(std::string_view text, std::vector<ScriptKey>& keys, std::string& error) {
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
      if (close == i + 1 && close + 1 < bytes.size() && bytes[close + 1] == '}') end = close + 1;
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
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;

    std::string_view rest = TrimLeft(line);
    const std::string_view verb = NextWord(rest);
    ScriptCommand cmd;
    cmd.line = line_number;
    cmd.source = std::string(trimmed);
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(line_number) + ": " + what + ": " + cmd.source;
      return false;
    };
    auto no_more = [&]() { return Trim(rest).empty(); };
    std::string word;

    if (verb == "type") {
      cmd.op = ScriptOp::kType;
      // The text starts after the one blank that ends the verb; further blanks are typed.
      if (!rest.empty()) rest.remove_prefix(1);
      std::string key_error;
      if (!ParseTypedText(rest, cmd.keys, key_error)) return fail(key_error);
      if (cmd.keys.empty()) return fail("type needs some text");
    } else if (verb == "hold" || verb == "release") {
      cmd.op = verb == "hold" ? ScriptOp::kHold : ScriptOp::kRelease;
      if (!ParseShiftKeys(rest, cmd.shift_bits)) {
        return fail("wants shift keys: LShift, RShift, Ctrl, Alt");
      }
    } else if (verb == "mouse") {
      cmd.op = ScriptOp::kMouse;
      if (!ParseInt(NextWord(rest), 0, platform::kScreenWidth - 1, cmd.x) ||
          !ParseInt(NextWord(rest), 0, platform::kScreenHeight - 1, cmd.y)) {
        return fail("mouse wants X (0-639) and Y (0-479)");
      }
      const std::string_view buttons = NextWord(rest);
      if (buttons.empty() || buttons == "none")
        cmd.buttons = 0;
      else if (buttons == "left")
        cmd.buttons = 1;
      else if (buttons == "right")
        cmd.buttons = 2;
      else if (buttons == "both")
        cmd.buttons = 3;
      else
        return fail("buttons are left, right, both or none");
      if (!no_more()) return fail("too many words");
    } else if (verb == "wait") {
      cmd.op = ScriptOp::kWait;
      if (!ParseInt(NextWord(rest), 0, 3600000, cmd.ms) || !no_more()) {
        return fail("wait wants milliseconds");
      }
    } else if (verb == "wait-text" || verb == "expect-text" || verb == "expect-no-text") {
      cmd.op = verb == "wait-text"     ? ScriptOp::kWaitText
               : verb == "expect-text" ? ScriptOp::kExpectText
                                       : ScriptOp::kExpectNoText;
      if (!ParseString(rest, word) || word.empty()) return fail("wants a \"TEXT\"");
      cmd.text = Utf8ToCp437(word);
      cmd.ms = kDefaultWaitMs;
      const std::string_view ms = NextWord(rest);
      if (!ms.empty()) {
        if (cmd.op != ScriptOp::kWaitText || !ParseInt(ms, 0, 3600000, cmd.ms)) {
          return fail("unexpected " + std::string(ms));
        }
      }
      if (!no_more()) return fail("too many words");
    } else if (verb == "screenshot" || verb == "dump-text" || verb == "dump-times") {
      cmd.op = verb == "screenshot"  ? ScriptOp::kScreenshot
               : verb == "dump-text" ? ScriptOp::kDumpText
                                     : ScriptOp::kDumpTimes;
      if (!ParseString(rest, cmd.text) || cmd.text.empty() || !no_more()) {
        return fail("wants a file name");
      }
    } else if (verb == "expect-screen") {
      cmd.op = ScriptOp::kExpectScreen;
      if (!ParseString(rest, cmd.text) || cmd.text.empty()) return fail("wants a file name");
      std::string options_error;
      if (!ParseScreenOptions(rest, cmd.ms, cmd.ignored, options_error)) {
        return fail(options_error);
      }
    } else if (verb == "wait-exit") {
      cmd.op = ScriptOp::kWaitExit;
      cmd.ms = kDefaultWaitMs;
      const std::string_view ms = NextWord(rest);
      if (!ms.empty() && !ParseInt(ms, 0, 3600000, cmd.ms)) return fail("wants milliseconds");
      if (!no_more()) return fail("too many words");
    } else if (verb == "wait-drawn") {
      cmd.op = ScriptOp::kWaitDrawn;
      cmd.limit_ms = kDefaultWaitMs;
      if (!ParseInt(NextWord(rest), 1, 3600000, cmd.ms)) return fail("wants milliseconds");
      const std::string_view limit = NextWord(rest);
      if (!limit.empty() && !ParseInt(limit, 0, 3600000, cmd.limit_ms)) {
        return fail("wants milliseconds");
      }
      if (!no_more()) return fail("too many words");
    } else if (verb == "expect-tone") {
      cmd.op = ScriptOp::kExpectTone;
      int hz = 0;
      if (!ParseInt(NextWord(rest), 1, 1000000, hz) || !no_more()) {
        return fail("expect-tone wants a frequency in hertz");
      }
      cmd.hz = static_cast<uint32_t>(hz);
    } else if (verb == "clock") {
      cmd.op = ScriptOp::kSetClock;
      if (!ParseString(rest, word) || !ParseClock(word, cmd.clock) || !no_more()) {
        return fail("clock wants \"YYYY-MM-DD HH:MM:SS\", a real date");
      }
    } else {
      return fail("unknown command \"" + std::string(verb) + "\"");
    }
    commands.push_back(std::move(cmd));
  }
  return true;
}

}  // namespace pc
