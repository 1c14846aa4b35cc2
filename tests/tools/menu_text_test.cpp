// The menu tree as a TOML file: export, apply, the checks before applying, and what other
// workstations see meanwhile.
#include "tools/menu_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "launchr/base/fixed_text.h"
#include "launchr/data/help_file.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/settings_file.h"
#include "platform/dos/file.h"
#include "platform/testing/test_pc.h"
#include "tools/menu_import.h"
#include "tools/menu_text_command.h"

namespace lnrmenu {
namespace {

namespace fs = std::filesystem;
using launchr::MenuEntry;
using launchr::MenuRecord;

// Exercises the export of a menu tree to TOML and its way back, on real LAUNCHR.CF0 (settings),
// .CF1 (menus) and .CF2 (help) files in a temporary folder mapped as drive C. Each test starts
// from the same small tree, then exports, edits and applies its text and compares bytes or decoded
// records; one test instead compares HelpImage with the help file's writer. The open menu file is
// state of the whole process, so the fixture closes it before a test begins and Record opens it
// for one read. Where another workstation is needed, a forked process plays it, and pipes or
// waitpid set the order.
MenuEntry Entry(const std::string& description, char kind, const std::string& command = "",
                int sub_menu = 0) {
  MenuEntry entry = launchr::BlankMenuEntry();
  launchr::PutFixedText(entry.Description, 40, description);
  entry.Kind = kind;
  // A sub-menu entry runs nothing, so its drive, directory and command stay blank.
  if (kind != launchr::kEntrySubMenu) {
    entry.Drive = 'C';
    launchr::PutFixedText(entry.Directory, 50, "APPS");
    launchr::PutFixedText(entry.Command, 50, command);
  }
  entry.SubMenu = static_cast<int16_t>(sub_menu);
  return entry;
}

// The two parent numbers name the record and the entry that open this menu, 0 and 0 for the main
// menu. They must agree with SubMenu in that entry, since the tree is linked both ways and nothing
// here checks it.
MenuRecord Menu(const std::string& title, int parent_menu, int parent_entry,
                const std::vector<MenuEntry>& entries) {
  MenuRecord record = launchr::BlankMenuRecord();
  launchr::PutFixedText(record.Title, 40, title);
  record.ParentMenu = static_cast<int16_t>(parent_menu);
  record.ParentEntry = static_cast<int16_t>(parent_entry);
  for (size_t i = 0; i < entries.size(); ++i)
    launchr::EntryOf(record, static_cast<int>(i) + 1) = entries[i];
  return record;
}

// The title without its padding; a freed record gives an empty string.
std::string Title(const MenuRecord& record) {
  return launchr::FixedText(record.Title, 40);
}

class MenuTextFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lnrmenu_text_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    platform::TestResetPc();
    platform::TestMapDrive('C', dir_.string());
    // A menu file still open from an earlier test would belong to that test's folder.
    launchr::CloseMenuFile();
    // The folder is empty at this point, so opening also has to create the file.
    ASSERT_TRUE(launchr::OpenMenuFile());
    WriteFixtureTree();
    launchr::CloseMenuFile();
  }
  void TearDown() override {
    // Closed before the folder is deleted, so the next test does not inherit an open file.
    launchr::CloseMenuFile();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // A main menu with a program (help lines, a password, code page 437 letters), a command list,
  // an imported program, and two sub-menus, one with a sub-menu of its own; record 2 was freed
  // and still holds old entries; the help file has a freed record among the lines.
  void WriteFixtureTree() {
    // In code page 437 these two bytes are é and ─, which the export has to turn into UTF-8.
    MenuEntry word = Entry("WORD PROCESSOR \x82\xC4", launchr::kEntryProgram, "WP.EXE");
    launchr::PutFixedText(word.Password, 8, "PW1");
    // The flag is in the menu file and the lines are in the help file, so both have to be written
    // to agree.
    word.HasHelp = launchr::kFlagSet;
    MenuEntry imported = Entry("GIMP", launchr::kEntryProgram, "GIMP.EXE");
    launchr::PutFixedText(imported.Reserved, 30, ReservedWithMark(ImportMark::kGraphical));
    // The order of the entries matters: ACCOUNTS is entry 2 and opens record 3, whose parent is
    // given as 1, 2. GAMES is entry 4 and opens record 5 in the same way.
    ASSERT_TRUE(launchr::WriteMenuRecord(
        1, Menu("MAIN MENU", 0, 0,
                {word, Entry("ACCOUNTS", launchr::kEntrySubMenu, "", 3),
                 Entry("BACKUP LIST", launchr::kEntryCommandList, "BACKUP.BAT"),
                 Entry("GAMES", launchr::kEntrySubMenu, "", 5), imported})));
    MenuRecord freed = Menu("OLD STUFF", 1, 9, {Entry("STALE", launchr::kEntryProgram, "OLD.EXE")});
    // The blank title is what makes the record free; its entry stays behind as stale data.
    launchr::PutFixedText(freed.Title, 40, "");
    ASSERT_TRUE(launchr::WriteMenuRecord(2, freed));
    ASSERT_TRUE(
        launchr::WriteMenuRecord(3, Menu("ACCOUNTS", 1, 2,
                                         {Entry("LEDGER", launchr::kEntryProgram, "LEDGER.EXE"),
                                          Entry("INVOICES", launchr::kEntrySubMenu, "", 4)})));
    MenuEntry print = Entry("PRINT RUN", launchr::kEntryProgram, "PRINT.EXE");
    print.HasHelp = launchr::kFlagSet;
    ASSERT_TRUE(launchr::WriteMenuRecord(4, Menu("INVOICES", 3, 2, {print})));
    ASSERT_TRUE(launchr::WriteMenuRecord(
        5, Menu("GAMES", 1, 4, {Entry("CHESS", launchr::kEntryProgram, "CHESS.EXE")})));
    ASSERT_TRUE(launchr::WriteHelpLines(1, 1, {"Writes letters.", "", "  Ask the office."}));
    // Written between the two lasting sets of help and emptied after them, which leaves the freed
    // record in the middle of the file.
    ASSERT_TRUE(launchr::WriteHelpLines(9, 9, {"gone"}));
    ASSERT_TRUE(launchr::WriteHelpLines(4, 1, {"Prints the run \"quoted\" \\ done."}));
    ASSERT_TRUE(launchr::WriteHelpLines(9, 9, {}));
    launchr::SettingsRecord settings = launchr::DefaultSettingsRecord();
    launchr::PutFixedText(settings.MaintenancePassword, 8, "SECRET");
    const launchr::SettingsBytes bytes = launchr::EncodeSettingsRecord(settings);
    // The settings go in as raw bytes, in the encoded form that the tests later read back from
    // disk.
    ASSERT_TRUE(platform::DosWriteWholeFile(launchr::kSettingsFileName,
                                            std::string(bytes.begin(), bytes.end())));
  }

  // Reads the host file directly, past the DOS layer, so tests compare what is really on disk. A
  // missing file gives an empty string.
  std::string Host(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Put(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string Export(bool with_passwords = false) {
    // Not a fatal check, because those can only be used in functions that return nothing.
    EXPECT_EQ(ExportMenus((dir_ / "tree.toml").string(), with_passwords), 0);
    return Host("tree.toml");
  }
  // Returns the command's own exit code: 0 when the tree was applied or the dry run passed, 1 when
  // it was refused.
  int Apply(const std::string& text, bool dry_run = false) {
    Put("wanted.toml", text);
    return ApplyMenus((dir_ / "wanted.toml").string(), dry_run);
  }
  MenuRecord Record(int n) {
    // Opening anew finds the file that has the name now, even after an apply has replaced it. The
    // call also closes any menu file the test had open.
    EXPECT_TRUE(launchr::OpenMenuFile());
    MenuRecord record;
    EXPECT_TRUE(launchr::ReadMenuRecord(n, record));
    launchr::CloseMenuFile();
    return record;
  }
  std::vector<std::string> Help(int m, int e) {
    std::vector<std::string> lines;
    // 21 is the most lines an entry can have. Lines can come back padded with blanks, so these are
    // trimmed before comparing.
    for (const std::string& line : launchr::ReadHelpLines(m, e, 21))
      lines.push_back(launchr::TrimTrailingBlanks(line));
    return lines;
  }

  fs::path dir_;
};

TEST_F(MenuTextFile, ExportThenApplyLeavesTheFilesByteForByteAndExportsTheSameText) {
  // Taken before the first export, so a change made by exporting would show up too.
  const std::string menu = Host("LAUNCHR.CF1");
  const std::string help = Host("LAUNCHR.CF2");
  const std::string settings = Host("LAUNCHR.CF0");
  const std::string text = Export();
  // A person can read it: the tree in order, the kinds by name, the letters as they show.
  EXPECT_NE(text.find("title = \"ACCOUNTS\""), std::string::npos);
  EXPECT_NE(text.find("kind = \"commands\""), std::string::npos);
  EXPECT_NE(text.find("mark = \"graphical\""), std::string::npos);
  // The source is UTF-8, so this checks the conversion of the bytes 82 and C4 from the fixture.
  EXPECT_NE(text.find("description = \"WORD PROCESSOR é─\""), std::string::npos);
  EXPECT_NE(text.find("\"Prints the run \\\"quoted\\\" \\\\ done.\""), std::string::npos);
  EXPECT_LT(text.find("\"INVOICES\""), text.find("\"GAMES\"", text.find("\"INVOICES\"")));
  EXPECT_EQ(text.find("OLD STUFF"), std::string::npos);  // the freed record is no menu
  EXPECT_EQ(text.find("PW1"), std::string::npos);
  EXPECT_EQ(text.find("SECRET"), std::string::npos);

  // The text holds no passwords, yet the files must come out identical: a password missing from
  // the text means keep it, not clear it.
  ASSERT_EQ(Apply(text), 0);
  EXPECT_EQ(Host("LAUNCHR.CF1"), menu);
  EXPECT_EQ(Host("LAUNCHR.CF2"), help);
  EXPECT_EQ(Host("LAUNCHR.CF0"), settings);
  EXPECT_EQ(Export(), text);

  // With the passwords: in the text, and the file only its owner may read; applying it back
  // changes nothing either.
  const std::string secret = Export(true);
  EXPECT_NE(secret.find("password = \"PW1\""), std::string::npos);
  EXPECT_NE(secret.find("maintenance = \"SECRET\""), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat((dir_ / "tree.toml").c_str(), &st), 0);
  // Only the nine permission bits are compared. The same file name was used by the export without
  // passwords, so the narrow mode must hold for an existing file as well.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(Apply(secret), 0);
  EXPECT_EQ(Host("LAUNCHR.CF1"), menu);
  EXPECT_EQ(Host("LAUNCHR.CF0"), settings);
}

TEST_F(MenuTextFile, ApplyingAChangedTreeRewritesWhatChangedAndKeepsTheRest) {
  std::string text = Export();
  // Changes the first match only. A fatal failure leaves just this lambda, but it stops replace
  // from being called with a position that does not exist and throwing.
  auto replace = [&](const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  // A new description with new help, GAMES gone (its entry and its menu), a new menu linked by
  // its id, and a new maintenance password.
  replace("description = \"LEDGER\"", "description = \"GENERAL LEDGER\"\n  help = [\"New.\"]");
  // TOOLS takes the place of GAMES as the fourth entry. It names its menu by id because the new
  // menu has no record number yet.
  replace(
      "  [[menu.entry]]\n  kind = \"submenu\"\n  description = \"GAMES\"\n  submenu = 5\n",
      "  [[menu.entry]]\n  kind = \"submenu\"\n  description = \"TOOLS\"\n  submenu = \"tools\"\n");
  const size_t games = text.find("[[menu]]\nrecord = 5");
  ASSERT_NE(games, std::string::npos);
  // The search starts one character later, or it would find the same header again. The block to
  // remove ends at the next menu, or at the end of the text when GAMES is the last one.
  const size_t next = text.find("[[menu]]", games + 1);
  text.replace(
      games, next == std::string::npos ? std::string::npos : next - games,
      "[[menu]]\nid = \"tools\"\ntitle = \"TOOLS\"\n\n  [[menu.entry]]\n  kind = "
      "\"program\"\n  description = \"EDITOR\"\n  drive = \"d\"\n  command = \"ED.EXE\"\n\n");
  // A TOML table runs until the next header, so the key needs its own table and would otherwise
  // fall into the last entry.
  text += "\n[passwords]\nmaintenance = \"NEWPASS\"\n";

  ASSERT_EQ(Apply(text, true), 0);  // a dry run writes nothing
  EXPECT_EQ(Title(Record(5)), "GAMES");

  ASSERT_EQ(Apply(text), 0);
  // The new menu takes the free record 2 (no live menu is there), linked both ways.
  const MenuRecord tools = Record(2);
  EXPECT_EQ(Title(tools), "TOOLS");
  EXPECT_EQ(tools.ParentMenu, 1);
  // The entry's position in the main menu, not the number of the menu's record.
  EXPECT_EQ(tools.ParentEntry, 4);
  // The drive letter is kept in the case in which it was written.
  EXPECT_EQ(launchr::EntryOf(tools, 1).Drive, 'd');
  // The other half of the link: the id "tools" has become record number 2.
  EXPECT_EQ(launchr::EntryOf(Record(1), 4).SubMenu, 2);
  EXPECT_EQ(Title(Record(5)), "");  // GAMES is freed
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(Record(3), 1).Description, 40), "GENERAL LEDGER");
  // The text only gave help lines; applying them has to set the flag as well.
  EXPECT_EQ(launchr::EntryOf(Record(3), 1).HasHelp, launchr::kFlagSet);
  EXPECT_EQ(Help(3, 1), std::vector<std::string>{"New."});
  // Untouched: other help lines, the entry's password (the text held none), the other passwords.
  EXPECT_EQ(Help(1, 1), (std::vector<std::string>{"Writes letters.", "", "  Ask the office."}));
  EXPECT_EQ(launchr::FixedText(launchr::EntryOf(Record(1), 1).Password, 8), "PW1");
  const std::string settings = Host("LAUNCHR.CF0");
  // The decoder takes unsigned bytes, while the file was read into a string of char.
  const launchr::SettingsRecord stored = launchr::DecodeSettingsRecord(
      reinterpret_cast<const uint8_t*>(settings.data()), settings.size());
  EXPECT_EQ(launchr::FixedText(stored.MaintenancePassword, 8), "NEWPASS");
  // The fixture changed only the maintenance password, so the default is what should still be
  // there.
  EXPECT_EQ(launchr::FixedText(stored.RunPassword, 8),
            launchr::FixedText(launchr::DefaultSettingsRecord().RunPassword, 8));
  // And the new tree exports as it was written, now with its record number.
  const std::string again = Export();
  // The id served only to link the menu within the applied text; an export names the record
  // instead.
  EXPECT_NE(again.find("[[menu]]\nrecord = 2\ntitle = \"TOOLS\""), std::string::npos);
  EXPECT_EQ(again.find("GAMES"), std::string::npos);
}

TEST_F(MenuTextFile, BrokenFilesAreRefusedWithTheLineAndReasonOfTheFirstFault) {
  const std::string main_menu = "[[menu]]\nrecord = 1\ntitle = \"MAIN MENU\"\n";
  struct Case {
    std::string text;
    std::string error;  // "LINE: reason" begins so
  };
  const std::vector<Case> cases = {
      {.text = "[[menu]\n", .error = "1: "},
      {.text = "title = \"X\"\n", .error = "1: unknown key \"title\" in the file"},
      {.text = "[[menu]]\ntitle = \"MAIN MENU\"\n", .error = "1: no menu has record = 1"},
      {.text = main_menu + "\n[[menu]]\nrecord = 901\ntitle = \"X\"\n",
       .error = "6: record 901 is outside 1 to 900"},
      {.text = main_menu + "\n[[menu]]\nrecord = 1\ntitle = \"X\"\n",
       .error = "5: record 1 is given to two menus"},
      {.text = main_menu + "[[menu.entry]]\nkind = \"game\"\n",
       .error = "5: kind \"game\" is none of"},
      {.text = main_menu + "[[menu.entry]]\nkind = \"program\"\ndescription = \"" +
               std::string(41, 'A') + "\"\n",
       .error = "6: description is 41 characters long, at most 40 fit"},
      {.text = main_menu + "[[menu.entry]]\nkind = \"program\"\ndrive = \"1\"\n",
       .error = "6: drive \"1\" is no drive letter"},
      {.text = main_menu + "[[menu.entry]]\nkind = \"program\"\ncommand = \"€.EXE\"\n",
       .error = "6: command holds U+20AC, which code page 437 lacks"},
      {.text = main_menu + "[[menu.entry]]\nkind = \"submenu\"\ndescription = \"S\"\nsubmenu = 7\n",
       .error = "4: submenu 7 is no menu's record"},
      {.text = main_menu + "[[menu.entry]]\nkind = \"submenu\"\ndescription = \"A\"\nsubmenu = 2\n"
                           "[[menu.entry]]\nkind = \"submenu\"\ndescription = \"B\"\nsubmenu = 2\n"
                           "[[menu]]\nrecord = 2\ntitle = \"TWO\"\n",
       .error = "8: the menu of line 12 is opened by two entries"},
      {.text = main_menu + "[[menu]]\nrecord = 2\ntitle = \"LOOSE\"\n",
       .error = "4: the menu \"LOOSE\" is not reached from the main menu"},
      {.text = main_menu +
               "[[menu]]\nrecord = 2\ntitle = \"A\"\n[[menu.entry]]\nkind = "
               "\"submenu\"\ndescription = \"B\"\nsubmenu = 3\n[[menu]]\nrecord = 3\ntitle = "
               "\"B\"\n[[menu.entry]]\nkind = \"submenu\"\ndescription = \"A\"\nsubmenu = 2\n",
       .error = "4: the menu \"A\" is not reached from the main menu"},
      {.text = main_menu + "[[menu.entry]]\nkind = \"program\"\nhelp = [" +
               [] {
                 // One line more than fits; TOML allows the comma after the last one.
                 std::string lines;
                 for (int i = 0; i < 22; ++i) lines += "\"x\",";
                 return lines;
               }() +
               "]\n",
       .error = "6: help has 22 lines, at most 21 fit"},
      {.text = main_menu + "[[menu.entry]]\nkind = \"program\"\nhelp = [\"" + std::string(79, 'h') +
               "\"]\n",
       .error = "6: a help line is 79 characters long, at most 78 fit"},
      {.text = main_menu + "[[menu.entry]]\nkind = \"program\"\npasword = \"X\"\n",
       .error = "6: unknown key \"pasword\" in an entry"},
  };
  const std::string menu = Host("LAUNCHR.CF1");
  for (const Case& c : cases) {
    lnrmenu::MenuText parsed;
    std::string error;
    // Parsing directly gives the message to compare, and applying the same text below shows that
    // the command refuses it too.
    const bool ok = ParseMenuToml(c.text, parsed, error);
    EXPECT_FALSE(ok) << c.text;
    // Only the beginning is compared, so a message may go on after it.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text;
    EXPECT_EQ(Apply(c.text), 1) << c.text;
  }
  // Compared once after all the cases, so no refused text may have written anything.
  EXPECT_EQ(Host("LAUNCHR.CF1"), menu);
}

// The in-memory help file edits exactly as the help file's own writer does.
TEST_F(MenuTextFile, HelpImageReplacesLinesAsTheHelpFileWriterDoes) {
  struct Step {
    int m;
    int e;
    std::vector<std::string> lines;
  };
  // Every step works on what the earlier ones left. Entry 7,1 shrinks from three lines to one and
  // later grows to four, 7,2 is emptied in between, and 8,1 ends in blank lines. Freed places,
  // growth and trailing blanks are thus all compared.
  const std::vector<Step> steps = {
      {.m = 7, .e = 1, .lines = {"a", "b", "c"}},
      {.m = 7, .e = 2, .lines = {"d"}},
      {.m = 7, .e = 1, .lines = {"e"}},
      {.m = 8, .e = 1, .lines = {"f", "g", "", ""}},
      {.m = 7, .e = 2, .lines = {}},
      {.m = 7, .e = 1, .lines = {"h", "i", "j", "k"}},
  };
  // Both sides start from the same bytes; from here the image changes in memory and the writer
  // changes the file.
  HelpImage image(Host("LAUNCHR.CF2"));
  for (const Step& step : steps) {
    image.Replace(step.m, step.e, step.lines);
    ASSERT_TRUE(launchr::WriteHelpLines(step.m, step.e, step.lines));
    // Compared after every step, so a failure names the first step at which the two part.
    EXPECT_EQ(image.Bytes(), Host("LAUNCHR.CF2")) << step.m << "," << step.e;
  }
  // A file cut inside its last record: both complete it the same way.
  const std::string cut = Host("LAUNCHR.CF2").substr(0, 82 * 3 + 10);
  // The cut goes onto the disk as well, since the writer works on the file and not on the string.
  Put("LAUNCHR.CF2", cut);
  HelpImage partial(cut);
  partial.Replace(5, 5, {"x", "y"});
  ASSERT_TRUE(launchr::WriteHelpLines(5, 5, {"x", "y"}));
  EXPECT_EQ(partial.Bytes(), Host("LAUNCHR.CF2"));
}

TEST_F(MenuTextFile, ApplyIsRefusedWhileMaintenanceIsOpenOnAnotherWorkstation) {
  const std::string text = Export();
  const std::string changed = text + "\n";  // any file: the refusal comes before the changes
  // The child reports on `ready` that it holds the mark, and the parent tells it on `done` to
  // leave.
  int ready[2];
  int done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The other workstation opens maintenance and stays there until told.
    char byte = launchr::OpenMenuFile() && launchr::HoldMaintenanceMark() ? 'y' : 'n';
    (void)!write(ready[1], &byte, 1);
    (void)!read(done[0], &byte, 1);
    // Leaves at once, so the child neither runs the rest of the test nor flushes output buffers
    // copied from the parent.
    _exit(0);
  }
  char byte = 0;
  // Waits until the child has tried to take the mark; without this the apply below could run first
  // and succeed. An 'n' means that it could not be taken.
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  const std::string menu = Host("LAUNCHR.CF1");
  std::string renamed = text;
  // 11 is the length of "MAIN MENU" with its two quotes.
  renamed.replace(renamed.find("\"MAIN MENU\""), 11, "\"HOME\"");
  EXPECT_EQ(Apply(renamed), 1);
  EXPECT_EQ(Host("LAUNCHR.CF1"), menu);
  EXPECT_EQ(Apply(renamed, true), 0);  // a dry run still shows what would change
  (void)!write(done[1], "x", 1);
  int status = 0;
  // The child's end is what gives up the mark, so the next apply must wait for it or it could
  // still be refused.
  waitpid(other, &status, 0);
  EXPECT_EQ(Apply(renamed), 0);
  EXPECT_EQ(Title(Record(1)), "HOME");
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

TEST_F(MenuTextFile, AWorkstationReadingDuringAppliesSeesTheOldTreeOrTheNewNeverAMix) {
  const std::string a = Export();
  std::string b = a;
  // LEDGER is in record 3 and CHESS in record 5. With changes in two separate records, a file that
  // is only half rewritten matches neither tree.
  b.replace(b.find("\"LEDGER\""), 8, "\"BOOKS\"");
  b.replace(b.find("\"CHESS\""), 7, "\"GO\"");
  // Each tree is applied once to learn the exact bytes it gives. The order leaves the first tree
  // in place when the writer starts.
  ASSERT_EQ(Apply(b), 0);
  const std::string menu_b = Host("LAUNCHR.CF1");
  ASSERT_EQ(Apply(a), 0);
  const std::string menu_a = Host("LAUNCHR.CF1");
  // If both trees gave the same bytes, a mix could not be told from either.
  ASSERT_NE(menu_a, menu_b);
  Put("a.toml", a);
  Put("b.toml", b);

  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    int failures = 0;
    // Even rounds apply b and odd rounds a. The file starts as a, so every round changes it, and
    // round 149 ends on a again.
    for (int i = 0; i < 150; ++i)
      failures += ApplyMenus((dir_ / (i % 2 == 0 ? "b.toml" : "a.toml")).string(), false) != 0;
    // A failed check in the child would not reach the parent's test result, so the outcome travels
    // in the exit code.
    _exit(failures == 0 ? 0 : 1);
  }
  int seen_a = 0, seen_b = 0, torn = 0, status = 0;
  // With WNOHANG the call returns 0 while the writer is still running, so the file is read as
  // often as possible until it ends. The call that ends the loop also fills in `status`.
  while (waitpid(writer, &status, WNOHANG) == 0) {
    const std::string now = Host("LAUNCHR.CF1");
    if (now == menu_a) {
      ++seen_a;
    } else if (now == menu_b) {
      ++seen_b;
    } else {
      // Anything else counts, including a file that is missing or empty for a moment.
      ++torn;
    }
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(torn, 0);
  // Which tree is seen depends on timing, so only the fact that at least one read took place is
  // required.
  EXPECT_GT(seen_a + seen_b, 0);
}

}  // namespace
}  // namespace lnrmenu

namespace lnrmenu {
namespace {

// A workstation whose LAUNCHR opened the menu file before an apply saves into the new file, not
// into the one the apply replaced (which no longer has a name, so the save would be lost).
TEST_F(MenuTextFile, AWorkstationOpenBeforeAnApplySavesIntoTheNewFile) {
  std::string text = Export();
  text.replace(text.find("\"MAIN MENU\""), 11, "\"HOME\"");
  // Opened before the fork and kept open, so this process holds the old file while the child puts
  // a new one in its place.
  ASSERT_TRUE(launchr::OpenMenuFile());
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The stream is a temporary and closes at the end of the statement, so the text is complete
    // before ApplyMenus reads it.
    std::ofstream(dir_ / "wanted.toml", std::ios::binary) << text;
    _exit(ApplyMenus((dir_ / "wanted.toml").string(), false));
  }
  int status = 0;
  waitpid(other, &status, 0);
  // From here on the new file is known to be in place.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  MenuRecord record;
  ASSERT_TRUE(launchr::ReadMenuRecord(1, record));
  EXPECT_EQ(Title(record), "MAIN MENU");  // what this workstation still has open
  // The lock comes before the read, so record 3 is read, changed and written back as one step,
  // with no other workstation's save in between.
  ASSERT_TRUE(launchr::LockMenuRecords());
  ASSERT_TRUE(launchr::ReadMenuRecord(3, record));
  launchr::PutFixedText(record.Title, 40, "BOOKS");
  ASSERT_TRUE(launchr::WriteMenuRecord(3, record));
  launchr::UnlockMenuRecords();
  // Closed first, so the checks below open the file by its name and do not read through the handle
  // used for the save.
  launchr::CloseMenuFile();
  // HOME comes from the apply and BOOKS from this save; finding both in one file shows that
  // neither change was lost.
  EXPECT_EQ(Title(Record(1)), "HOME");
  EXPECT_EQ(Title(Record(3)), "BOOKS");
}

}  // namespace
}  // namespace lnrmenu
