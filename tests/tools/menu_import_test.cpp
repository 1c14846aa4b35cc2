// The importer's rules: categories, names, field codes, command tails, entries and batch files.
#include "tools/menu_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lnrmenu {
namespace {

// Checks, mostly by tables of input and expected result, the rules that turn one application into
// a menu entry. The tests cover the parts first: category title, description, expanded arguments,
// DOS command tail and batch file name. MakeImportedEntry then joins such parts and chooses
// between naming the program directly and running a batch file, whose text it returns. The last
// test covers the mark kept in an entry's reserved bytes. The functions get their input as
// arguments and the tests share no state, so they can run in any order.
TEST(MenuImport, MapsTheFirstMainCategoryToItsSubMenu) {
  const std::pair<const char*, const char*> cases[] = {
      {"Utility;", "ACCESSORIES"},
      {"GTK;Utility;Calculator;", "ACCESSORIES"},  // additional categories are passed over
      {"Network;WebBrowser;", "INTERNET"},
      {"Game;ArcadeGame;", "GAMES"},
      {"Development;IDE;", "PROGRAMMING"},
      {"AudioVideo;Audio;Player;", "SOUND & VIDEO"},
      {"Video;", "SOUND & VIDEO"},
      {"Graphics;", "GRAPHICS"},
      {"Office;", "OFFICE"},
      {"Education;Science;", "EDUCATION"},  // the first main category wins
      {"Science;", "SCIENCE"},
      {"Settings;System;", "SETTINGS"},
      {"System;TerminalEmulator;", "SYSTEM"},
      {"Qt;KDE;", "OTHER"},  // no main category at all
      {"", "OTHER"},
      {"utility;", "OTHER"},       // category names are case-sensitive
      {"Utility", "ACCESSORIES"},  // no closing semicolon
  };
  for (const auto& [categories, title] : cases)
    EXPECT_EQ(CategoryTitle(categories), title) << categories;
}

// Names come in as UTF-8 and leave in code page 437, one byte per character, so the size in bytes
// is the width on screen. Outer blanks go, and runs of blanks, tabs and new lines become one
// blank. The GNU name is cut after FOR, at 34 characters, because EVERYBODY would bring it to 44.
TEST(MenuImport, ShortensNamesToTheDescriptionField) {
  const std::pair<const char*, const char*> cases[] = {
      {"Calculator", "CALCULATOR"},
      {"  Text   Editor  ", "TEXT EDITOR"},
      {"Tab\tand\nnewline", "TAB AND NEWLINE"},
      {"Caf\xC3\xA9 au lait", "CAF\x82 AU LAIT"},  // é is in code page 437; only ASCII is raised
      {"Snow \xE2\x98\x83 man", "SNOW ? MAN"},     // a snowman is not
      // Longer than 40: cut at the last blank within 40 when that keeps at least 20.
      {"GNU Image Manipulation Program for Everybody", "GNU IMAGE MANIPULATION PROGRAM FOR"},
      {"Supercalifragilisticexpialidocious Extraordinaire", "SUPERCALIFRAGILISTICEXPIALIDOCIOUS"},
      {"Supercalifragilisticexpialidociousness-Extraordinaire",
       "SUPERCALIFRAGILISTICEXPIALIDOCIOUSNESS-E"},  // no blank: cut at 40
      {"1234567890123456789012345678901234567890", "1234567890123456789012345678901234567890"},
      {"   ", ""},
  };
  for (const auto& [name, description] : cases) {
    const std::string got = MenuDescription(name);
    EXPECT_EQ(got, description) << name;
    EXPECT_LE(got.size(), kDescriptionWidth) << name;
  }
}

TEST(MenuImport, RemovesAndExpandsExecFieldCodes) {
  // These three fields supply %c, %i and %k.
  DesktopApp app;
  app.name = "Viewer";
  app.icon = "viewer-icon";
  app.file = "/usr/share/applications/viewer.desktop";
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> args;
  };
  // A word that is nothing but a dropped code disappears, while a code inside a longer word leaves
  // the rest, as in "--file=". %i is the one code here that grows into two arguments.
  const Case cases[] = {
      {{"viewer", "%U"}, {"viewer"}},
      {{"viewer", "%f", "%F", "%u", "%d", "%D", "%n", "%N", "%v", "%m"}, {"viewer"}},
      {{"viewer", "--file=%f"}, {"viewer", "--file="}},
      {{"viewer", "%i"}, {"viewer", "--icon", "viewer-icon"}},
      {{"viewer", "--title=%c"}, {"viewer", "--title=Viewer"}},
      {{"viewer", "%k"}, {"viewer", "/usr/share/applications/viewer.desktop"}},
      {{"viewer", "100%%"}, {"viewer", "100%"}},
      {{"viewer", "%%u"}, {"viewer", "%u"}},  // an escaped percent sign, then a plain u
      {{"viewer", "%x"}, {"viewer"}},         // an unknown code is dropped
      {{"viewer", ""}, {"viewer", ""}},       // an empty argument is kept
  };
  for (const Case& c : cases) {
    std::string shown;
    // The brackets make empty words visible in a failure message.
    for (const std::string& w : c.words) shown += "[" + w + "]";
    EXPECT_EQ(ExpandFieldCodes(c.words, app), c.args) << shown;
  }
  // Only now, since the %i row of the table needs the icon.
  app.icon.clear();
  EXPECT_EQ(ExpandFieldCodes({"viewer", "%i", "x"}, app), (std::vector<std::string>{"viewer", "x"}))
      << "%i without an icon expands to nothing";
}

// Arguments that a DOS command line cannot carry are refused instead of altered: < > and | would
// redirect, and a quote inside an argument has no escape. A refusal must come with a reason.
TEST(MenuImport, BuildsTheDosCommandTail) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    const char* tail;
  };
  const Case cases[] = {
      {.args = {}, .ok = true, .tail = ""},
      {.args = {"--new-window"}, .ok = true, .tail = "--new-window"},
      {.args = {"-a", "b"}, .ok = true, .tail = "-a b"},
      {.args = {"two words"}, .ok = true, .tail = "\"two words\""},
      {.args = {""}, .ok = true, .tail = "\"\""},
      {.args = {"50%"}, .ok = true, .tail = "50%%"},  // a batch file would expand a lone %
      {.args = {"caf\xC3\xA9"}, .ok = true, .tail = "caf\x82"},
      {.args = {"a>b"}, .ok = false, .tail = ""},
      {.args = {"a|b"}, .ok = false, .tail = ""},
      {.args = {"<in"}, .ok = false, .tail = ""},
      {.args = {"say \"hi\""}, .ok = false, .tail = ""},
      {.args = {"line\nbreak"}, .ok = false, .tail = ""},  // a new line would be a new batch line
      {.args = {"snow\xE2\x98\x83"}, .ok = false, .tail = ""},
  };
  for (const Case& c : cases) {
    // Starts with old text, so a function that appended to it, or left it alone when there are no
    // arguments, would fail.
    std::string tail = "stale";
    std::string why;
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    EXPECT_EQ(DosCommandTail(c.args, tail, why), c.ok) << shown;
    if (c.ok) {
      EXPECT_EQ(tail, c.tail) << shown;
    } else {
      EXPECT_FALSE(why.empty()) << shown;
    }
  }
}

TEST(MenuImport, BatchFileNamesAreStableEightThreeNames) {
  const std::string name = BatchFileName("org.example.Viewer.desktop", 0);
  EXPECT_EQ(name, BatchFileName("org.example.Viewer.desktop", 0));
  // The number gives the same id another name, a way out when a name is already taken.
  EXPECT_NE(name, BatchFileName("org.example.Viewer.desktop", 1));
  EXPECT_NE(name, BatchFileName("org.example.Editor.desktop", 0));
  // LM, six hexadecimal digits and .BAT make 12. The check is fatal because substr throws when it
  // starts past the end of a shorter name.
  ASSERT_EQ(name.size(), 12u);
  EXPECT_EQ(name.substr(0, 2), "LM");
  EXPECT_EQ(name.substr(8), ".BAT");
  for (char c : name.substr(2, 6))
    EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << name;
}

TEST(MenuImport, PutsLongCommandsAndWorkingDirectoriesIntoABatchFile) {
  DesktopApp app;
  app.id = "viewer.desktop";
  app.name = "Viewer";
  // A drive, a directory without its leading backslash, and a file name.
  const DosLocation program{'Z', "USR\\BIN", "VIEWER.EXE"};
  const DosLocation installation{'C', "LAUNCHR", ""};
  // No drive and no directory, which means the application asks for no working directory.
  const DosLocation none{};
  const std::string batch = "LM123456.BAT";

  // Fits: the entry names the program itself.
  ImportedEntry direct = MakeImportedEntry(app, program, "--new", none, installation, batch);
  EXPECT_EQ(direct.drive, 'Z');
  EXPECT_EQ(direct.directory, "USR\\BIN");
  EXPECT_EQ(direct.command, "VIEWER.EXE --new");
  // An empty batch_name means that no batch file is needed.
  EXPECT_TRUE(direct.batch_name.empty());
  EXPECT_EQ(direct.description, "VIEWER");

  // Exactly 50 characters still fit; 51 do not.
  const std::string tail39(39, 'x');  // "VIEWER.EXE " is 11
  EXPECT_TRUE(
      MakeImportedEntry(app, program, tail39, none, installation, batch).batch_name.empty());
  const ImportedEntry long_command =
      MakeImportedEntry(app, program, tail39 + "y", none, installation, batch);
  // The entry now points to the installation's folder, where the batch file belongs, and no longer
  // to the program's.
  EXPECT_EQ(long_command.drive, 'C');
  EXPECT_EQ(long_command.directory, "LAUNCHR");
  EXPECT_EQ(long_command.command, batch);
  // CD does not change the current drive, so the line "Z:" is needed as well. Without a working
  // directory of its own, the program starts in its own folder.
  EXPECT_EQ(long_command.batch_text,
            "@ECHO OFF\r\nREM lnrmenu viewer.desktop\r\nZ:\r\nCD Z:\\USR\\BIN\r\n"
            "Z:\\USR\\BIN\\VIEWER.EXE " +
                tail39 + "y\r\n");

  // The command alone would fit, but 51 characters of directory do not fit a field of 50.
  const DosLocation deep{'Z', std::string(51, 'D'), "VIEWER.EXE"};
  EXPECT_EQ(MakeImportedEntry(app, deep, "", none, installation, batch).command, batch)
      << "a directory longer than its field";

  const DosLocation work{'D', "PROJECTS", ""};
  // Here the current directory is on D: while the program is on Z:, so the batch file has to call
  // it by its full path.
  const ImportedEntry with_path = MakeImportedEntry(app, program, "", work, installation, batch);
  EXPECT_EQ(with_path.command, batch);
  EXPECT_EQ(with_path.batch_text,
            "@ECHO OFF\r\nREM lnrmenu viewer.desktop\r\nD:\r\nCD D:\\PROJECTS\r\n"
            "Z:\\USR\\BIN\\VIEWER.EXE\r\n");
}

TEST(MenuImport, MarksRoundTripThroughTheReservedBytes) {
  for (ImportMark mark : {ImportMark::kGraphical, ImportMark::kTerminal, ImportMark::kCategory,
                          ImportMark::kMore, ImportMark::kNone}) {
    const std::string reserved = ReservedWithMark(mark);
    EXPECT_EQ(reserved.size(), kReservedWidth);
    EXPECT_EQ(MarkOfReserved(reserved), mark) << reserved;
  }
  EXPECT_EQ(ReservedWithMark(ImportMark::kNone), std::string(30, ' '));
  // Padded to the full 30 bytes, so the unknown letter is the only thing wrong with it.
  EXPECT_EQ(MarkOfReserved("LNRMENU X" + std::string(21, ' ')), ImportMark::kNone);
  EXPECT_EQ(MarkOfReserved("lnrmenu G" + std::string(21, ' ')), ImportMark::kNone);
  // A field shorter than the mark reads as no mark.
  EXPECT_EQ(MarkOfReserved(""), ImportMark::kNone);
}

}  // namespace
}  // namespace lnrmenu
