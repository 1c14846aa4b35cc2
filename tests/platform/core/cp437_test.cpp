// Text between host programs (UTF-8) and the PC (code page 437).
#include "platform/core/cp437.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace platform {
namespace {

TEST(DosCp437, Utf8BecomesCodePage437) {
  // UTF-8 bytes -> code page 437 bytes
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain ASCII\r\n", "plain ASCII\r\n"},
      {"\xE2\x94\x80\xE2\x95\x90", "\xC4\xCD"},  // box drawing
      {"caf\xC3\xA9", "caf\x82"},
      {"\xC2\xA0", "\xFF"},         // no-break space, the code page's last byte
      {"\xE2\x82\xAC", "?"},        // the euro sign is not in the code page
      {"\xF0\x9F\x98\x80!", "?!"},  // nor is anything beyond 16 bits
      {"\xFF\xFE", "\xFF\xFE"},     // no UTF-8 at all: the bytes stand
      {"\xC3X", "\xC3X"},           // a sequence broken off
  };
  for (const auto& [utf8, cp437] : cases) {
    std::string pending;
    EXPECT_EQ(Utf8ToCp437(utf8, pending), cp437) << ::testing::PrintToString(utf8);
    EXPECT_TRUE(pending.empty());
  }
}

TEST(DosCp437, ASequenceSplitBetweenReadsWaitsForItsEnd) {
  std::string pending;
  EXPECT_EQ(Utf8ToCp437("A\xE2\x94", pending), "A");
  EXPECT_EQ(pending, "\xE2\x94");
  EXPECT_EQ(Utf8ToCp437("\x80Z", pending), "\xC4Z");
  EXPECT_TRUE(pending.empty());
}

TEST(DosCp437, EveryByteGoesToUtf8AndBack) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string pending;
    const std::string utf8 = Cp437ToUtf8(static_cast<uint8_t>(byte));
    EXPECT_EQ(utf8.size() == 1, byte < 0x80) << byte;
    EXPECT_EQ(Utf8ToCp437(utf8, pending), std::string(1, static_cast<char>(byte))) << byte;
  }
}

TEST(DosCp437, CodePointsBecomeUtf8AtEachLengthsEdges) {
  const struct {
    uint32_t code_point;
    const char* utf8;
  } cases[] = {
      {0x00, "\x00"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x2591, "\xE2\x96\x91"},  // light shade, code page 437's 0xB0
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0x110000, "\xEF\xBF\xBD"},  // beyond Unicode: the replacement character
      {0xFFFFFFFF, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    std::string out = "<";
    AppendUtf8(out, c.code_point);
    const std::string expected =
        std::string("<") + std::string(c.utf8, c.code_point == 0 ? 1 : std::strlen(c.utf8));
    EXPECT_EQ(out, expected) << std::hex << c.code_point;
  }
}

}  // namespace
}  // namespace platform
