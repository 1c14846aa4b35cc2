// DOS programs are told from host ones by what their files hold.
#include "platform/dos/program_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos/dos_fixture.h"

namespace platform {
namespace {

// Checks how a program's leading bytes and its name sort it into DOS, host or empty. One table
// feeds bytes and a name to ProgramKindOf, another feeds bytes alone to MarksHostProgram, and the
// fixture test puts paths through ProgramKindOfFile with the name as a separate argument. The
// expected results form a ranking: no bytes gives kEmpty, an ELF or #! mark beats a .COM name, MZ
// or ZM gives kDos, and other bytes are DOS only under .COM in either case.
struct KindCase {
  const char* what;
  std::string bytes;
  const char* name;
  ProgramKind kind;
};

TEST(ProgramKind, TheFilesFirstBytesDecideAndTheNameOnlyForAHeaderlessCom) {
  // "\x7F" stands apart from "ELF" because E is a hex digit and would be read into the escape.
  // Rows built from a plain literal end at the first NUL, so "MZ\x90\x00" holds three bytes.
  const KindCase cases[] = {
      {.what = "ELF",
       .bytes = std::string("\x7F"
                            "ELF\x02\x01",
                            6),
       .name = "TOOL.EXE",
       .kind = ProgramKind::kHost},
      {.what = "ELF named .COM",
       .bytes = "\x7F"
                "ELF",
       .name = "TOOL.COM",
       .kind = ProgramKind::kHost},
      {.what = "#! script", .bytes = "#!/bin/sh\n", .name = "RUN.COM", .kind = ProgramKind::kHost},
      {.what = "MZ", .bytes = "MZ\x90\x00", .name = "GAME.EXE", .kind = ProgramKind::kDos},
      {.what = "ZM", .bytes = "ZM\x90\x00", .name = "OLD.EXE", .kind = ProgramKind::kDos},
      {.what = "MZ whatever its name",
       .bytes = "MZ",
       .name = "GAME.COM",
       .kind = ProgramKind::kDos},
      {.what = "plain .COM bytes",
       .bytes = "\xB4\x4C\xCD\x21",
       .name = "QUIT.COM",
       .kind = ProgramKind::kDos},
      {.what = "lower-case .com", .bytes = "\xC3", .name = "ret.com", .kind = ProgramKind::kDos},
      {.what = "one byte short of ELF",
       .bytes = "\x7F"
                "EL",
       .name = "X.COM",
       .kind = ProgramKind::kDos},
      {.what = "other bytes in an .EXE",
       .bytes = "\xB4\x4C\xCD\x21",
       .name = "X.EXE",
       .kind = ProgramKind::kHost},
      {.what = "no extension", .bytes = "\xC3", .name = "X", .kind = ProgramKind::kHost},
      {.what = "COMX is no .COM", .bytes = "\xC3", .name = "X.COMX", .kind = ProgramKind::kHost},
      {.what = "empty", .bytes = "", .name = "EMPTY.COM", .kind = ProgramKind::kEmpty},
      {.what = "empty .EXE", .bytes = "", .name = "EMPTY.EXE", .kind = ProgramKind::kEmpty},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProgramKindOf(c.bytes, c.name), c.kind);
  }
}

// A mark must be complete: "#!" alone counts, while "#" and the three bytes 7F 'E' 'L' do not, so
// input shorter than a mark has to give false.
TEST(ProgramKind, TheHostsMarksAreAnElfImageOrAScriptsLine) {
  const struct {
    std::string bytes;
    bool host;
  } cases[] = {
      {.bytes = "\x7F"
                "ELF\x02",
       .host = true},
      {.bytes = "#!", .host = true},
      {.bytes = "#!/bin/sh", .host = true},
      {.bytes = "\x7F"
                "EL",
       .host = false},
      {.bytes = "#", .host = false},
      {.bytes = "MZ", .host = false},
      {.bytes = "", .host = false},
  };
  for (const auto& c : cases) EXPECT_EQ(MarksHostProgram(c.bytes), c.host) << c.bytes;
}

// A suite name of its own is needed, as GoogleTest does not let TEST and TEST_F share one.
class ProgramKindFile : public DosFixture {};

TEST_F(ProgramKindFile, FilesAreReadForTheirFirstBytes) {
  // The std::string operand keeps the NULs, so the file is 202 bytes long.
  EXPECT_EQ(ProgramKindOfFile(Put("GAME.EXE", "MZ" + std::string(200, '\0')), "GAME.EXE"),
            ProgramKind::kDos);
  EXPECT_EQ(ProgramKindOfFile(Put("HI.COM", "\xB4\x09"), "HI.COM"), ProgramKind::kDos);
  EXPECT_EQ(ProgramKindOfFile(Put("RUN.COM", "#!/bin/sh\nexit 0\n", 0755), "RUN.COM"),
            ProgramKind::kHost);
  EXPECT_EQ(ProgramKindOfFile(Put("E.COM", ""), "E.COM"), ProgramKind::kEmpty);
  // What cannot be read is left to the host, which says what is wrong with it.
  EXPECT_EQ(ProgramKindOfFile(root_ + "/MISSING.COM", "MISSING.COM"), ProgramKind::kHost);
  // The .COM name does not make a directory a DOS program.
  EXPECT_EQ(ProgramKindOfFile(Dir("DIR.COM"), "DIR.COM"), ProgramKind::kHost);
}

}  // namespace
}  // namespace platform
