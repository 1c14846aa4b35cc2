/*
 * Checks what is done with a program entry before it is stored: backslashes are cleaned up, the
 * fields are judged, and the program is looked for on the drive. CheckProgramEntry returns one
 * record that holds the verdict, a message for refused entries, whether the drive field should get
 * the focus, and the cleaned directory and command. The fixture puts a few small files on drive C,
 * so the verdicts rest on real searches of a folder.
 */
#include "launchr/screens/maint_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "launchr/forms/forms_fixture.h"

namespace launchr {
namespace {

TEST(MaintStoreTest, BackslashesAreCleanedUp) {
  // A run of backslashes shrinks to one, and those at either end go. "\APPS\\WORD\" thus becomes
  // "APPS\WORD", and a text of nothing but backslashes becomes empty.
  const std::vector<std::pair<const char*, const char*>> cases{
      {"\\APPS\\\\WORD\\", "APPS\\WORD"},
      {"APPS\\\\\\WORD", "APPS\\WORD"},
      {"\\\\", ""},
      {"", ""},
      {"DOS", "DOS"},
      {"\\PROG", "PROG"},
  };
  for (const auto& [typed, clean] : cases) EXPECT_EQ(CleanBackslashes(typed), clean) << typed;
}

class ProgramStoreTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    std::filesystem::create_directories(dir_ / "APPS" / "WORD");
    WriteFile("PROG.EXE", "x");
    // TOOL exists as both .BAT and .EXE, so a command without an extension shows which one is
    // tried first. There is no TOOL.COM, which would come before both.
    WriteFile("TOOL.BAT", "x");
    WriteFile("TOOL.EXE", "x");
    WriteFile("APPS/WORD/WP.COM", "x");
    // This file does exist, so when NOTES.TXT is not found the reason is its extension and not a
    // missing file.
    WriteFile("NOTES.TXT", "x");
    // A host program without a DOS extension is listed as .EXE.
    WriteFile("hostprog", "#!/bin/sh\n");
    chmod((dir_ / "hostprog").c_str(), 0755);
  }
};

TEST_F(ProgramStoreTest, VerdictsMessagesAndCleanedCommands) {
  // The first five fields describe what was typed, and the rest what must come back. A null
  // message stands for no message.
  struct Case {
    const char* name;
    const char* description;
    const char* drive;
    const char* directory;
    const char* command;
    StoreVerdict verdict;
    const char* message;
    bool focus_drive;
    const char* stored_directory;
    const char* stored_command;
  };
  using enum StoreVerdict;
  // "\PROG /X" loses its backslash, and PROG is then tried as .COM, which is missing, and as .EXE,
  // which exists. The extension goes in after the name and the rest stays as typed, giving
  // "PROG.EXE /X", or two blanks where two were typed. An entry blank in all but its drive is
  // unused rather than refused, even if it only becomes blank through cleaning. Refused entries
  // and those not found get no extension, so PROG stays PROG. The blank file name is reported
  // although the DOS directory does not exist either.
  const std::vector<Case> cases{
      {.name = "extension found",
       .description = "P",
       .drive = "C",
       .directory = "",
       .command = "\\PROG /X",
       .verdict = kFound,
       .message = nullptr,
       .focus_drive = false,
       .stored_directory = "",
       .stored_command = "PROG.EXE /X"},
      {.name = "two blanks stay",
       .description = "P",
       .drive = "C",
       .directory = "",
       .command = "\\PROG  /X",
       .verdict = kFound,
       .message = nullptr,
       .focus_drive = false,
       .stored_directory = "",
       .stored_command = "PROG.EXE  /X"},
      {.name = ".COM before .EXE before .BAT",
       .description = "T",
       .drive = "C",
       .directory = "",
       .command = "TOOL",
       .verdict = kFound,
       .message = nullptr,
       .focus_drive = false,
       .stored_directory = "",
       .stored_command = "TOOL.EXE"},
      {.name = "directory cleaned",
       .description = "W",
       .drive = "C",
       .directory = "\\APPS\\\\WORD\\",
       .command = "WP",
       .verdict = kFound,
       .message = nullptr,
       .focus_drive = false,
       .stored_directory = "APPS\\WORD",
       .stored_command = "WP.COM"},
      {.name = "named with its extension",
       .description = "W",
       .drive = "C",
       .directory = "APPS\\WORD",
       .command = "WP.COM",
       .verdict = kFound,
       .message = nullptr,
       .focus_drive = false,
       .stored_directory = "APPS\\WORD",
       .stored_command = "WP.COM"},
      {.name = "host program as .EXE",
       .description = "H",
       .drive = "C",
       .directory = "",
       .command = "HOSTPROG",
       .verdict = kFound,
       .message = nullptr,
       .focus_drive = false,
       .stored_directory = "",
       .stored_command = "HOSTPROG.EXE"},
      {.name = "other extension is never searched",
       .description = "N",
       .drive = "C",
       .directory = "",
       .command = "NOTES.TXT",
       .verdict = kNotFound,
       .message = nullptr,
       .focus_drive = false,
       .stored_directory = "",
       .stored_command = "NOTES.TXT"},
      {.name = "missing program",
       .description = "M",
       .drive = "C",
       .directory = "",
       .command = "MISSING /Q",
       .verdict = kNotFound,
       .message = nullptr,
       .focus_drive = false,
       .stored_directory = "",
       .stored_command = "MISSING /Q"},
      {.name = "missing directory",
       .description = "M",
       .drive = "C",
       .directory = "NOWHERE",
       .command = "PROG.EXE",
       .verdict = kNotFound,
       .message = nullptr,
       .focus_drive = false,
       .stored_directory = "NOWHERE",
       .stored_command = "PROG.EXE"},
      {.name = "unmapped drive",
       .description = "M",
       .drive = "Q",
       .directory = "",
       .command = "PROG.EXE",
       .verdict = kNotFound,
       .message = nullptr,
       .focus_drive = false,
       .stored_directory = "",
       .stored_command = "PROG.EXE"},
      {.name = "wildcards name no one file",
       .description = "M",
       .drive = "C",
       .directory = "",
       .command = "*.EXE",
       .verdict = kNotFound,
       .message = nullptr,
       .focus_drive = false,
       .stored_directory = "",
       .stored_command = "*.EXE"},
      {.name = "everything blank but the drive",
       .description = "",
       .drive = "C",
       .directory = "",
       .command = "",
       .verdict = kUnused,
       .message = nullptr,
       .focus_drive = false,
       .stored_directory = "",
       .stored_command = ""},
      {.name = "blank once cleaned",
       .description = "",
       .drive = "C",
       .directory = "\\",
       .command = "\\ ",
       .verdict = kUnused,
       .message = nullptr,
       .focus_drive = false,
       .stored_directory = "",
       .stored_command = ""},
      {.name = "description blank",
       .description = "",
       .drive = "C",
       .directory = "",
       .command = "PROG",
       .verdict = kRefused,
       .message = kDescriptionBlank,
       .focus_drive = false,
       .stored_directory = "",
       .stored_command = "PROG"},
      {.name = "lower-case drive",
       .description = "P",
       .drive = "c",
       .directory = "",
       .command = "PROG",
       .verdict = kRefused,
       .message = kInvalidDriveLetter,
       .focus_drive = true,
       .stored_directory = "",
       .stored_command = "PROG"},
      {.name = "empty drive",
       .description = "P",
       .drive = "",
       .directory = "",
       .command = "PROG",
       .verdict = kRefused,
       .message = kInvalidDriveLetter,
       .focus_drive = true,
       .stored_directory = "",
       .stored_command = "PROG"},
      {.name = "floppy A",
       .description = "P",
       .drive = "A",
       .directory = "",
       .command = "PROG",
       .verdict = kRefused,
       .message = kFloppyDrive,
       .focus_drive = true,
       .stored_directory = "",
       .stored_command = "PROG"},
      {.name = "floppy B",
       .description = "P",
       .drive = "B",
       .directory = "",
       .command = "PROG",
       .verdict = kRefused,
       .message = kFloppyDrive,
       .focus_drive = true,
       .stored_directory = "",
       .stored_command = "PROG"},
      {.name = "file name blank",
       .description = "P",
       .drive = "C",
       .directory = "DOS",
       .command = "",
       .verdict = kRefused,
       .message = kFileNameBlank,
       .focus_drive = false,
       .stored_directory = "DOS",
       .stored_command = ""},
  };
  for (const Case& c : cases) {
    const ProgramStoreRecord r = CheckProgramEntry(c.description, c.drive, c.directory, c.command);
    EXPECT_EQ(r.verdict, c.verdict) << c.name;
    // Null becomes an empty string on both sides, and making one side a std::string compares the
    // text rather than the pointers.
    EXPECT_EQ(r.message == nullptr ? "" : r.message, std::string(c.message ? c.message : ""))
        << c.name;
    // Set for the messages about the drive letter, so that the cursor can go to the field that
    // needs correcting.
    EXPECT_EQ(r.focus_drive, c.focus_drive) << c.name;
    // Compared for refused entries too, since the cleaned fields are returned whatever the
    // verdict.
    EXPECT_EQ(r.directory, c.stored_directory) << c.name;
    EXPECT_EQ(r.command, c.stored_command) << c.name;
  }
}

}  // namespace
}  // namespace launchr
