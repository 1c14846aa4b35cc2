/*
 * Checks how a program entry typed in menu maintenance is cleaned and judged before it is stored.
 * CleanBackslashes is tested by itself on plain strings. CheckProgramEntry then runs against real
 * files in the test directory, which stands for drive C, and must return a verdict, a message,
 * whether the focus goes to the drive, and the directory and command to store.
 */
#include "launchr/screens/maint_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "forms/forms_fixture.h"

namespace launchr {
namespace {

// Leading and trailing backslashes go and a run inside becomes one, so a string of nothing but
// backslashes ends up empty.
TEST(MaintStoreTest, BackslashesAreCleanedUp) {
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
    WriteFile("TOOL.BAT", "x");
    // TOOL now exists with two extensions, so a command without one has to choose: .EXE wins over
    // .BAT.
    WriteFile("TOOL.EXE", "x");
    WriteFile("APPS/WORD/WP.COM", "x");
    // This file exists, so the "not found" expected for it comes from its extension and not from
    // its absence.
    WriteFile("NOTES.TXT", "x");
    // A host program without a DOS extension is listed as .EXE.
    WriteFile("hostprog", "#!/bin/sh\n");
    chmod((dir_ / "hostprog").c_str(), 0755);
  }
};

TEST_F(ProgramStoreTest, VerdictsMessagesAndCleanedCommands) {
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
  // Only a found program gets its extension added; the rest of the command, blanks included, stays
  // as typed. A refused PROG stays bare although PROG.EXE is there. An entry blank after cleaning
  // counts as unused before the blank description can be refused, so a backslash alone in
  // directory and command is no error.
  const std::vector<Case> cases{
      {"extension found", "P", "C", "", "\\PROG /X", kFound, nullptr, false, "", "PROG.EXE /X"},
      {"two blanks stay", "P", "C", "", "\\PROG  /X", kFound, nullptr, false, "", "PROG.EXE  /X"},
      {".COM before .EXE before .BAT", "T", "C", "", "TOOL", kFound, nullptr, false, "",
       "TOOL.EXE"},
      {"directory cleaned", "W", "C", "\\APPS\\\\WORD\\", "WP", kFound, nullptr, false,
       "APPS\\WORD", "WP.COM"},
      {"named with its extension", "W", "C", "APPS\\WORD", "WP.COM", kFound, nullptr, false,
       "APPS\\WORD", "WP.COM"},
      {"host program as .EXE", "H", "C", "", "HOSTPROG", kFound, nullptr, false, "",
       "HOSTPROG.EXE"},
      {"other extension is never searched", "N", "C", "", "NOTES.TXT", kNotFound, nullptr, false,
       "", "NOTES.TXT"},
      {"missing program", "M", "C", "", "MISSING /Q", kNotFound, nullptr, false, "", "MISSING /Q"},
      {"missing directory", "M", "C", "NOWHERE", "PROG.EXE", kNotFound, nullptr, false, "NOWHERE",
       "PROG.EXE"},
      {"unmapped drive", "M", "Q", "", "PROG.EXE", kNotFound, nullptr, false, "", "PROG.EXE"},
      {"wildcards name no one file", "M", "C", "", "*.EXE", kNotFound, nullptr, false, "", "*.EXE"},
      {"everything blank but the drive", "", "C", "", "", kUnused, nullptr, false, "", ""},
      {"blank once cleaned", "", "C", "\\", "\\ ", kUnused, nullptr, false, "", ""},
      {"description blank", "", "C", "", "PROG", kRefused, kDescriptionBlank, false, "", "PROG"},
      {"lower-case drive", "P", "c", "", "PROG", kRefused, kInvalidDriveLetter, true, "", "PROG"},
      {"empty drive", "P", "", "", "PROG", kRefused, kInvalidDriveLetter, true, "", "PROG"},
      {"floppy A", "P", "A", "", "PROG", kRefused, kFloppyDrive, true, "", "PROG"},
      {"floppy B", "P", "B", "", "PROG", kRefused, kFloppyDrive, true, "", "PROG"},
      {"file name blank", "P", "C", "DOS", "", kRefused, kFileNameBlank, false, "DOS", ""},
  };
  for (const Case& c : cases) {
    const ProgramStoreRecord r = CheckProgramEntry(c.description, c.drive, c.directory, c.command);
    EXPECT_EQ(r.verdict, c.verdict) << c.name;
    // Compares the text and not the pointers. Null becomes an empty string on both sides, since a
    // std::string must not be built from null.
    EXPECT_EQ(r.message == nullptr ? "" : r.message, std::string(c.message ? c.message : ""))
        << c.name;
    EXPECT_EQ(r.focus_drive, c.focus_drive) << c.name;
    // Directory and command are compared for refused entries as well, so cleaning must have
    // happened whatever the verdict.
    EXPECT_EQ(r.directory, c.stored_directory) << c.name;
    EXPECT_EQ(r.command, c.stored_command) << c.name;
  }
}

}  // namespace
}  // namespace launchr
