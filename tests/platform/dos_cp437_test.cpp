// Text between host programs (UTF-8) and the PC (code page 437).
#include "platform/dos_cp437.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform
