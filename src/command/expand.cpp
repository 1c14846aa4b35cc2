// % substitution in batch lines.
#include "command/expand.h"

#include "platform/dos/process.h"

namespace command {

std::string ExpandBatchLine(std::string_view line, const std::vector<std::string>& arguments,
                            size_t shift) {
  std::string out;
  out.reserve(line.size());
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c != '%') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 >= line.size()) break;  // a lone % at the end is dropped
    const char next = line[i + 1];
    if (next == '%') {
      out.push_back('%');
      i += 2;
    } else if (next >= '0' && next <= '9') {
      const size_t index = static_cast<size_t>(next - '0') + shift;
      if (index < arguments.size()) out += arguments[index];
      i += 2;
    } else {
      const size_t close = line.find('%', i + 1);
      if (close == std::string_view::npos) {
        ++i;  // no closing %: the % is dropped, the text after it stays
      } else {
        out += platform::GetEnvironment(line.substr(i + 1, close - i - 1));
        i = close + 1;
      }
    }
  }
  return out;
}

}  // namespace command
