// Which applications become menu entries, and why the others are skipped; and the desktop entries
// as GLib reads them from the XDG data directories.
#include "tools/app_entries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/desktop_apps.h"

namespace lnrmenu {
namespace {
namespace fs = std::filesystem;

// Checks how desktop applications become menu entries, using a temporary folder as the PC's disk.
// Each test gets a new folder with two small executable scripts, and PATH is narrowed to that
// folder's bin so that a bare program name resolves there alone. Two tests build DesktopApp values
// by hand and pass them, with a DosView, to ImportableEntries. The other two write .desktop files,
// point the XDG variables at them and read them back through ReadDesktopApps. PATH is put back
// after each test, while the XDG variables and LANGUAGE stay set in the process.
class AppEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lnrmenu_apps_XXXXXX").string();
    // mkdtemp writes the folder's final name over the six X's, so it needs a writable buffer and
    // not a constant.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "work");
    for (const char* name : {"viewer", "shell-tool"}) {
      const fs::path program = dir_ / "bin" / name;
      std::ofstream(program) << "#!/bin/sh\n";
      // The execute bit makes the script count as a program. The temporary stream above is closed
      // at the end of its statement, so the text is already on disk.
      fs::permissions(program, fs::perms::owner_all);
    }
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    if (const char* path = std::getenv("PATH")) old_path_ = path;
    // With only this folder on PATH, "viewer" is found in bin and "no-such-viewer" is missing,
    // whatever the host has installed.
    setenv("PATH", (dir_ / "bin").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", old_path_.c_str(), 1);
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed cleanup cannot end the test with
    // an exception.
    fs::remove_all(dir_, ignored);
  }
  // An application that would be imported as it stands; the tests then spoil one field at a time.
  // Nothing is written at the path in `file`.
  DesktopApp App(const std::string& id, const std::string& exec) {
    DesktopApp app;
    app.id = id;
    app.name = "Viewer";
    app.exec = exec;
    app.categories = "Graphics;";
    app.file = (dir_ / id).string();
    return app;
  }

  fs::path dir_;
  std::string old_path_;
};

TEST_F(AppEntries, SkipsWhatIsNotToBeShownOrCannotRunOnThePc) {
  DriveRoots roots{};
  // The index counts from A, so 3 is D. A host path outside dir_ has no DOS name in this view.
  roots[3] = dir_.string();  // D: holds the programs; nothing else is mapped
  DosView view(roots);
  struct Case {
    DesktopApp app;
    const char* why;  // "" = imported
  };
  std::vector<Case> cases;
  cases.push_back({App("ok.desktop", "viewer %U"), ""});
  DesktopApp hidden = App("hidden.desktop", "viewer");
  hidden.shown = false;
  cases.push_back({hidden, "not to be shown"});
  cases.push_back({App("lnrpc.desktop", "viewer"), "the PC itself"});
  DesktopApp nameless = App("nameless.desktop", "viewer");
  // Blanks alone count as no name.
  nameless.name = "  ";
  cases.push_back({nameless, "it has no name"});
  cases.push_back({App("quote.desktop", "viewer \"unclosed"), "its Exec line cannot be read"});
  // Both words are field codes, which expand to nothing, so no word is left to name a program.
  cases.push_back({App("codes.desktop", "%f %U"), "its Exec line names no program"});
  cases.push_back({App("missing.desktop", "no-such-viewer"), "is not installed"});
  cases.push_back({App("pipe.desktop", "viewer a|b"), "redirection"});
  cases.push_back({App("unreached.desktop", "/bin/sh"), "no drive of the PC reaches"});
  DesktopApp elsewhere = App("workdir.desktop", "viewer");
  // The program itself can be reached on D:, so only the working directory stands in the way.
  elsewhere.path = "/etc";
  cases.push_back({elsewhere, "working directory"});
  DesktopApp at_work = App("at-work.desktop", "viewer");
  at_work.path = (dir_ / "work").string();
  cases.push_back({at_work, ""});
  // A long command normally moves into a batch file; 1000 characters of argument are too many even
  // for that.
  cases.push_back({App("huge.desktop", "viewer " + std::string(1000, 'x')), "longer than a batch"});

  for (const Case& c : cases) {
    std::vector<SkippedApp> skipped;
    // One application per call, so each result and each reason belongs to this case alone.
    const std::vector<ImportedEntry> entries = ImportableEntries({c.app}, view, skipped);
    if (*c.why == '\0') {
      ASSERT_EQ(entries.size(), 1u) << c.app.id << ": " << (skipped.empty() ? "" : skipped[0].why);
      EXPECT_TRUE(skipped.empty()) << c.app.id;
    } else {
      EXPECT_TRUE(entries.empty()) << c.app.id;
      ASSERT_EQ(skipped.size(), 1u) << c.app.id;
      EXPECT_EQ(skipped[0].id, c.app.id);
      // The reason is searched for a fragment, which leaves the wording around it free.
      EXPECT_NE(skipped[0].why.find(c.why), std::string::npos)
          << c.app.id << ": " << skipped[0].why;
    }
  }

  std::vector<SkippedApp> skipped;
  // Both applications go through one call, and the entries come back in the order they were given.
  const std::vector<ImportedEntry> entries =
      ImportableEntries({App("ok.desktop", "viewer %U --new"), at_work}, view, skipped);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].drive, 'D');
  EXPECT_EQ(entries[0].directory, "BIN");
  EXPECT_EQ(entries[0].command, "VIEWER.EXE --new") << "a host executable is listed as NAME.EXE";
  EXPECT_EQ(entries[0].category, "GRAPHICS");
  // An entry has no field for a working directory, so the batch file does the CD and the entry
  // runs the batch file.
  EXPECT_EQ(entries[1].command, entries[1].batch_name) << "a working directory of its own";
  EXPECT_NE(entries[1].batch_text.find("CD D:\\WORK\r\nD:\\BIN\\VIEWER.EXE\r\n"), std::string::npos)
      << entries[1].batch_text;
}

TEST_F(AppEntries, TwoApplicationsNeverShareABatchFile) {
  DriveRoots roots{};
  roots[3] = dir_.string();
  DosView view(roots);
  std::vector<DesktopApp> apps;
  for (int i = 0; i < 3; ++i) {
    // "VIEWER.EXE " and 60 letters make 71 characters, more than the 50 of the command field, so
    // each application needs a batch file. A command that fitted would leave batch_name empty, and
    // the names would compare equal.
    DesktopApp app = App("same.desktop", "viewer " + std::string(60, 'x'));
    apps.push_back(app);  // one id three times: the names must still differ
  }
  std::vector<SkippedApp> skipped;
  const std::vector<ImportedEntry> entries = ImportableEntries(apps, view, skipped);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_NE(entries[0].batch_name, entries[1].batch_name);
  EXPECT_NE(entries[1].batch_name, entries[2].batch_name);
  EXPECT_NE(entries[0].batch_name, entries[2].batch_name);
}

// GLib reads the entries once per process, from the data directories set here first.
TEST_F(AppEntries, GlibReadsTheEntriesInTheUsersLanguage) {
  const fs::path apps = dir_ / "share" / "applications";
  fs::create_directories(apps);
  // Adds the group header that each desktop entry must begin with.
  auto write = [&](const std::string& file, const std::string& body) {
    std::ofstream(apps / file) << "[Desktop Entry]\n" << body;
  };
  write("viewer.desktop",
        "Type=Application\nName=Viewer\nName[de]=Betrachter\nExec=viewer %f\nIcon=viewer-icon\n"
        "Categories=Graphics;Viewer;\nTerminal=false\nPath=/tmp\n");
  write("tool.desktop", "Type=Application\nName=Tool\nExec=shell-tool\nTerminal=true\n");
  write("nodisplay.desktop", "Type=Application\nName=Quiet\nExec=viewer\nNoDisplay=true\n");
  write("hidden.desktop", "Type=Application\nName=Gone\nExec=viewer\nHidden=true\n");
  write("tryexec.desktop", "Type=Application\nName=Absent\nExec=viewer\nTryExec=no-such-tool\n");
  write("link.desktop", "Type=Link\nName=A Link\nURL=https://example.org/\n");
  setenv("XDG_DATA_DIRS", (dir_ / "share").c_str(), 1);
  // This folder is never created, so the user's own entries cannot mix with those written here.
  setenv("XDG_DATA_HOME", (dir_ / "home-data").c_str(), 1);
  setenv("LANGUAGE", "de", 1);

  // Keyed by id, so the order in which the entries are read does not matter. A lookup with [] adds
  // a blank entry for a missing id, hence the count checks before each lookup.
  std::map<std::string, DesktopApp> by_id;
  for (const DesktopApp& app : ReadDesktopApps()) by_id[app.id] = app;
  EXPECT_EQ(by_id.count("hidden.desktop"), 0u);
  EXPECT_EQ(by_id.count("tryexec.desktop"), 0u);
  EXPECT_EQ(by_id.count("link.desktop"), 0u);
  ASSERT_EQ(by_id.count("viewer.desktop"), 1u);
  const DesktopApp& viewer = by_id["viewer.desktop"];
  EXPECT_EQ(viewer.name, "Betrachter");
  // The Exec line comes through unchanged; field codes such as %f are left for the importer.
  EXPECT_EQ(viewer.exec, "viewer %f");
  EXPECT_EQ(viewer.icon, "viewer-icon");
  EXPECT_EQ(viewer.categories, "Graphics;Viewer;");
  EXPECT_EQ(viewer.path, "/tmp");
  EXPECT_EQ(viewer.file, (apps / "viewer.desktop").string());
  EXPECT_FALSE(viewer.terminal);
  EXPECT_TRUE(viewer.shown);
  ASSERT_EQ(by_id.count("tool.desktop"), 1u);
  EXPECT_TRUE(by_id["tool.desktop"].terminal);
  ASSERT_EQ(by_id.count("nodisplay.desktop"), 1u);
  // NoDisplay keeps the application in the list but marks it as not shown, whereas Hidden drops it
  // altogether.
  EXPECT_FALSE(by_id["nodisplay.desktop"].shown);

  std::vector<std::string> words;
  EXPECT_TRUE(SplitExec("viewer --title \"two words\" 'single q' back\\ slash", words));
  EXPECT_EQ(words,
            (std::vector<std::string>{"viewer", "--title", "two words", "single q", "back slash"}));
  // An empty line fails just as an unclosed quote does.
  EXPECT_FALSE(SplitExec("", words));
  EXPECT_FALSE(SplitExec("viewer \"open", words));
}

TEST_F(AppEntries, FoldersReachedAgainThroughLinksAreReadOnce) {
  const fs::path apps = dir_ / "loops" / "applications";
  const fs::path elsewhere = dir_ / "loops" / "elsewhere";
  fs::create_directories(apps / "sub");
  fs::create_directories(elsewhere);
  auto write = [](const fs::path& file, const std::string& name) {
    std::ofstream(file) << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=viewer\n";
  };
  write(apps / "top.desktop", "Top");
  write(apps / "sub" / "inner.desktop", "Inner");
  write(elsewhere / "linked.desktop", "Linked");
  // A relative target is resolved from the folder holding the link, so ".." in sub means
  // applications itself.
  fs::create_directory_symlink("..", apps / "sub" / "up");          // a loop back to the top
  fs::create_directory_symlink(".", apps / "self");                 // a loop onto itself
  fs::create_directory_symlink(elsewhere, apps / "other");          // a folder elsewhere...
  fs::create_directory_symlink(elsewhere, apps / "sub" / "again");  // ...reached twice
  setenv("XDG_DATA_DIRS", (dir_ / "loops").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir_ / "no-home-data").c_str(), 1);
  std::vector<std::string> ids;
  for (const DesktopApp& app : ReadDesktopApps()) ids.push_back(app.id);
  // Sorted because the order of reading is not under test.
  std::sort(ids.begin(), ids.end());
  // The id is the path below applications with dashes for slashes. The folder elsewhere appears
  // once, under the shorter way "other", and not again as "sub-again".
  EXPECT_EQ(ids,
            (std::vector<std::string>{"other-linked.desktop", "sub-inner.desktop", "top.desktop"}));
}

}  // namespace
}  // namespace lnrmenu
