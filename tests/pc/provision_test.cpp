// Setting up C: on first use, and the machine's drive map, PATH and boot environment.
#include "pc/provision.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pc/machine.h"

namespace {
namespace fs = std::filesystem;

// Lays out a small installation in a temporary folder, runs pc::ProvisionDriveC on drives in
// different states and compares the files that result. SourcesBeside finds the programs and data
// from the folder of the binaries, and its result feeds both the copying and the record of the
// PC's own programs. The other tests cover the steps around a boot: resolving the drives,
// translating the host's PATH, building the environment and making printer targets absolute. File
// contents are short marker texts, so a comparison shows at once which copy a drive holds.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Missing parent folders are made first, so a test can name a nested file directly. A file already
// there is replaced.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class Provision : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lnr-provision-XXXXXX";
    dir_ = mkdtemp(pattern);
    // The installed names are in small or mixed letters, so the tests can tell that the copies on
    // the drive get capitals.
    Write(dir_ / "bin/command", "command program");
    Write(dir_ / "bin/launchr", "launchr program");
    Write(dir_ / "install-data/LAUNCHR/maint.scr", "screen");
    Write(dir_ / "install-data/LAUNCHR/Title1.vga", "picture");
    Write(dir_ / "install-data/LAUNCHR/help/name.hlp", "help");
    // This comes after the files are written, because the data folder is chosen by which folders
    // exist beside the binaries.
    sources_ = pc::SourcesBeside((dir_ / "bin").string());
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  pc::ProvisionSources sources_;
};

TEST_F(Provision, AnEmptyOrMissingDriveReceivesTheSystem) {
  // The first drive lacks even its parent folder, the second exists with nothing in it. Both must
  // end up the same.
  for (const char* name : {"missing/c", "empty"}) {
    const fs::path c = dir_ / name;
    if (std::string(name) == "empty") fs::create_directories(c);
    std::string error;
    ASSERT_TRUE(pc::ProvisionDriveC(c.string(), sources_, error)) << error;
    EXPECT_EQ(Read(c / "COMMAND"), "command program");
    EXPECT_EQ(Read(c / "AUTOEXEC.BAT"), "@ECHO OFF\r\nCD \\LAUNCHR\r\nLAUNCHR\r\n");
    EXPECT_EQ(Read(c / "LAUNCHR/LAUNCHR"), "launchr program");
    EXPECT_EQ(Read(c / "LAUNCHR/MAINT.SCR"), "screen");
    EXPECT_EQ(Read(c / "LAUNCHR/TITLE1.VGA"), "picture");
    EXPECT_EQ(Read(c / "LAUNCHR/HELP/NAME.HLP"), "help");
    // The installed programs were written without execute permission, so the copies can have it
    // only if provisioning sets it.
    EXPECT_TRUE(access((c / "COMMAND").c_str(), X_OK) == 0);
    EXPECT_TRUE(access((c / "LAUNCHR/LAUNCHR").c_str(), X_OK) == 0);
    size_t entries = 0;
    for (const auto& e : fs::recursive_directory_iterator(c)) {
      const std::string n = e.path().filename().string();
      // Copies are first written under names starting with a dot, so a leftover would show up here
      // and in the count.
      EXPECT_NE(n[0], '.') << "no temporary file left: " << n;
      ++entries;
    }
    EXPECT_TRUE(fs::is_directory(c / "TEMP")) << name;  // the folder TEMP names
    // The files are COMMAND, AUTOEXEC.BAT, LAUNCHR, MAINT.SCR, TITLE1.VGA and NAME.HLP; the
    // folders are LAUNCHR, HELP and TEMP.
    EXPECT_EQ(entries, 9u) << name;                     // 6 files, 3 folders
  }
}

TEST_F(Provision, ADriveInUseKeepsItsFilesAndItsProgramsCopies) {
  const fs::path c = dir_ / "c";
  // These files make it a drive in use. COMMAND and TITLE1.VGA are left out: the first is needed
  // to boot and is put back, the second is not and stays away.
  Write(c / "AUTOEXEC.BAT", "@echo off\r\nmine\r\n");
  Write(c / "LAUNCHR/LAUNCHR", "old launchr");
  Write(c / "LAUNCHR/MAINT.SCR", "edited screen");
  std::string error;
  ASSERT_TRUE(pc::ProvisionDriveC(c.string(), sources_, error)) << error;
  EXPECT_EQ(Read(c / "AUTOEXEC.BAT"), "@echo off\r\nmine\r\n");
  EXPECT_EQ(Read(c / "LAUNCHR/MAINT.SCR"), "edited screen");
  EXPECT_EQ(Read(c / "COMMAND"), "command program") << "a missing interpreter is put back";
  // Another build's program is left alone: this PC runs its own build in its place.
  EXPECT_EQ(Read(c / "LAUNCHR/LAUNCHR"), "old launchr");
  // The second run finds a COMMAND with other contents. Being present is enough for it to be kept,
  // even though it differs from the installed one.
  Write(c / "COMMAND", "other build's command");
  ASSERT_TRUE(pc::ProvisionDriveC(c.string(), sources_, error)) << error;
  EXPECT_EQ(Read(c / "COMMAND"), "other build's command");
  EXPECT_FALSE(fs::exists(c / "LAUNCHR/TITLE1.VGA"));
  EXPECT_TRUE(fs::is_directory(c / "TEMP"));  // a drive set up before gets the folder TEMP names

  // A removed LAUNCHR stays removed: the drive is the user's.
  fs::remove(c / "LAUNCHR/LAUNCHR");
  ASSERT_TRUE(pc::ProvisionDriveC(c.string(), sources_, error)) << error;
  EXPECT_FALSE(fs::exists(c / "LAUNCHR/LAUNCHR"));
}

TEST_F(Provision, ADriveThatCannotBeWrittenBootsWithTheProgramsItHas) {
  const fs::path c = dir_ / "c";
  Write(c / "COMMAND", "old command");
  Write(c / "LAUNCHR/LAUNCHR", "old launchr");
  // Folders in the way of the temporary copies make every write fail, for any user.
  const std::string pid = std::to_string(getpid());
  // The inner x keeps the folder from being empty. It can then neither be opened as a file nor
  // removed by a plain unlink or rmdir, which holds for root too, whom permission bits would not
  // stop.
  fs::create_directories(c / (".lnrpc-" + pid + "-COMMAND/x"));
  fs::create_directories(c / "LAUNCHR" / (".lnrpc-" + pid + "-LAUNCHR/x"));
  std::string error;
  EXPECT_TRUE(pc::ProvisionDriveC(c.string(), sources_, error)) << error;
  EXPECT_EQ(Read(c / "COMMAND"), "old command");
  EXPECT_EQ(Read(c / "LAUNCHR/LAUNCHR"), "old launchr");
  // Without an interpreter to fall back on, the failed copy stops the boot.
  fs::remove(c / "COMMAND");
  EXPECT_FALSE(pc::ProvisionDriveC(c.string(), sources_, error));
  EXPECT_NE(error.find("COMMAND"), std::string::npos) << error;
}

TEST_F(Provision, ThePcRunsItsOwnBuildForTheDrivesCopies) {
  platform::PcMemory pc;
  // Each record pairs a program's path on the drive with the installed file to run in its place.
  pc::RecordOwnPrograms("/drive/c", sources_, pc);
  EXPECT_STREQ(pc.machine.own_programs[0].drive_file, "/drive/c/COMMAND");
  EXPECT_EQ(pc.machine.own_programs[0].installed, (dir_ / "bin/command").string());
  EXPECT_STREQ(pc.machine.own_programs[1].drive_file, "/drive/c/LAUNCHR/LAUNCHR");
  EXPECT_EQ(pc.machine.own_programs[1].installed, (dir_ / "bin/launchr").string());
  // A drive path too long for the block records nothing: the drive's copy runs.
  pc::RecordOwnPrograms("/" + std::string(600, 'd'), sources_, pc);
  EXPECT_STREQ(pc.machine.own_programs[0].drive_file, "");
  EXPECT_STREQ(pc.machine.own_programs[1].installed, "");
}

TEST_F(Provision, WithoutTheInterpreterThePcCannotBoot) {
  fs::remove(dir_ / "bin/command");
  std::string error;
  EXPECT_FALSE(pc::ProvisionDriveC((dir_ / "c").string(), sources_, error));
  EXPECT_NE(error.find("command"), std::string::npos) << error;
  // A drive path that names an ordinary file cannot become a folder and is refused as well.
  Write(dir_ / "file", "x");
  EXPECT_FALSE(pc::ProvisionDriveC((dir_ / "file").string(), sources_, error));
}

TEST_F(Provision, DrivesDefaultToDataDirHomeAndRoot) {
  pc::PcOptions options;
  std::array<std::string, 26> roots;
  std::string error;
  const std::string home = (dir_ / "home").string();
  fs::create_directories(home);
  // With no data folder given, C: falls back to .local/share under the home folder. D: is the home
  // folder itself, Z: the root, and A: stays empty.
  ASSERT_TRUE(pc::ResolveDrives(options, home, "", roots, error)) << error;
  EXPECT_EQ(roots[2], home + "/.local/share/launchr/drive_c");
  EXPECT_EQ(roots[3], home);
  EXPECT_EQ(roots[25], "/");
  EXPECT_EQ(roots[0], "");
  ASSERT_TRUE(pc::ResolveDrives(options, home, (dir_ / "xdg").string(), roots, error));
  EXPECT_EQ(roots[2], (dir_ / "xdg/launchr/drive_c").string());
  ASSERT_TRUE(pc::ResolveDrives(options, home, "relative/xdg", roots, error));
  EXPECT_EQ(roots[2], home + "/.local/share/launchr/drive_c") << "XDG wants absolute paths";

  // The trailing slash and the step through .. are removed, so the roots compare as plain paths.
  // The folder for C: does not exist yet and is still accepted, unlike the missing folder for F:
  // below.
  options.drives[2] = (dir_ / "c/").string();
  options.drives[4] = (dir_ / "home/../home").string();
  ASSERT_TRUE(pc::ResolveDrives(options, home, "", roots, error)) << error;
  EXPECT_EQ(roots[2], (dir_ / "c").string());
  EXPECT_EQ(roots[4], home);

  options.drives[5] = (dir_ / "nowhere").string();
  EXPECT_FALSE(pc::ResolveDrives(options, home, "", roots, error));
  EXPECT_NE(error.find("drive F:"), std::string::npos) << error;
}

TEST(Machine, PcPathReachesHostProgramsThroughTheirDrive) {
  std::array<std::string, 26> roots{};
  roots[2] = "/data/c";
  roots[3] = "/home/ann";
  roots[25] = "/";
  struct Case {
    const char* host;
    const char* pc;
  };
  const Case cases[] = {
      {"/usr/local/bin:/usr/bin:/bin", "C:\\;Z:\\USR\\LOCAL\\BIN;Z:\\USR\\BIN;Z:\\BIN"},
      {"/home/ann/bin:relative:/usr//sbin/", "C:\\;D:\\BIN;Z:\\USR\\SBIN"},
      {"", "C:\\"},
      {"/data/c::/", "C:\\;Z:\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::PcPathFromHost(c.host, roots), c.pc) << c.host;
  // Without Z: no drive reaches /usr/bin, so that entry is left out, while the one under D:
  // remains.
  roots[25].clear();
  EXPECT_EQ(pc::PcPathFromHost("/usr/bin:/home/ann/x", roots), "C:\\;D:\\X");
}

TEST(Machine, BootEnvironmentReplacesThePcsOwnVariables) {
  // The strings own writable text, because an environment block is an array of char pointers ended
  // by a null pointer.
  std::string a = "HOME=/home/ann", b = "PATH=/usr/bin", c = "LNRPC_TAIL=old", d = "lnrnode=09",
              e = "LNRPC_SHM=/stale", f = "TERM=xterm", g = "LnrTemp=D:\\TMP";
  char* host[] = {a.data(), b.data(), c.data(), d.data(), e.data(), f.data(), g.data(), nullptr};
  // The host's LNRPC_ variables are dropped, so a stale block name cannot get through. lnrnode=09
  // is carried along under the prefix only, since the node passed in, 02, wins. LnrTemp is carried
  // too and also appears as LNRTEMP in capitals.
  const auto env = pc::BootEnvironment(host, "/lnrpc-1", "02", "C:\\;Z:\\BIN");
  // The DOS environment holds the PC's own variables; the host's ride along for host programs.
  const std::vector<std::string> expected = {"LNRPC_HOST_HOME=/home/ann",
                                             "LNRPC_HOST_PATH=/usr/bin",
                                             "LNRPC_HOST_lnrnode=09",
                                             "LNRPC_HOST_TERM=xterm",
                                             "LNRPC_HOST_LnrTemp=D:\\TMP",
                                             "LNRPC_SHM=/lnrpc-1",
                                             "COMSPEC=C:\\COMMAND.EXE",
                                             "PATH=C:\\;Z:\\BIN",
                                             "TEMP=C:\\TEMP",
                                             "LNRNODE=02",
                                             "LNRTEMP=D:\\TMP"};
  EXPECT_EQ(env, expected);
  char* bare[] = {a.data(), nullptr};  // a host without a PATH still marks the PC's programs
  // Entry 0 is the host's HOME, so the empty PATH entry comes right after it.
  EXPECT_EQ(pc::BootEnvironment(bare, "/x", "01", "C:\\")[1], "LNRPC_HOST_PATH=");
}

TEST(Machine, PrinterFilesBecomeAbsolutePipesStay) {
  EXPECT_EQ(pc::PrinterTarget("|lpr -P x"), "|lpr -P x");
  EXPECT_EQ(pc::PrinterTarget(""), "");
  // A relative name is tied to the folder that is current at the time of the call, so a later
  // change of directory does not move the output.
  const std::string file = pc::PrinterTarget("out.prn");
  EXPECT_EQ(file, (fs::current_path() / "out.prn").string());
}

TEST(ProvisionSources, FindTheDataStagedInABuildOrInstalledUnderShare) {
  const fs::path dir = fs::path(testing::TempDir()) / "provision-sources";
  // The folder's name is fixed, so remains of an earlier run may be there and are cleared first.
  fs::remove_all(dir);
  struct Case {
    bool staged;
    bool installed;
    const char* expected;
  };
  const Case cases[] = {
      {.staged = true, .installed = false, .expected = "install-data/LAUNCHR"},
      {.staged = false, .installed = true, .expected = "share/launchr"},
      // a build folder keeps its own staging
      {.staged = true, .installed = true, .expected = "install-data/LAUNCHR"},
      // neither: where a build stages it
      {.staged = false, .installed = false, .expected = "install-data/LAUNCHR"},
  };
  for (const Case& c : cases) {
    // Each row starts from nothing, or the folders of the row before would still be found.
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    if (c.staged) fs::create_directories(dir / "install-data/LAUNCHR");
    if (c.installed) fs::create_directories(dir / "share/launchr");
    const pc::ProvisionSources sources = pc::SourcesBeside((dir / "bin").string());
    EXPECT_EQ(sources.install_dir, (dir / c.expected).string())
        << "staged " << c.staged << " installed " << c.installed;
    EXPECT_EQ(sources.command_program, (dir / "bin/command").string());
    EXPECT_EQ(sources.launchr_program, (dir / "bin/launchr").string());
  }
  fs::remove_all(dir);
}

}  // namespace
