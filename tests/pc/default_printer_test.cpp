// Where LPT1 leads without --lpt1, and where the PC's log goes: what the host's answers mean.
#include "pc/default_printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/pc_log_sink.h"
#include "platform/core/pc.h"
#include "platform/dos/pc_log.h"
#include "platform/testing/test_pc.h"

namespace {

// Only text after the colon of the expected sentence counts as a name, with blanks and the line
// end trimmed. Error messages and an empty name give an empty destination, the same as no default
// at all.
TEST(DefaultPrinter, TheDefaultDestinationLpstatNames) {
  struct Case {
    const char* output;
    const char* destination;
  };
  const Case cases[] = {
      {.output = "system default destination: office\n", .destination = "office"},
      {.output = "system default destination: Laser_2nd_Floor  \n",
       .destination = "Laser_2nd_Floor"},
      {.output = "no system default destination\n", .destination = ""},
      {.output = "", .destination = ""},
      {.output = "lpstat: Bad file descriptor\n", .destination = ""},
      {.output = "system default destination:\n", .destination = ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pc::DefaultDestination(c.output), c.destination) << c.output;
}

// The tool's answer is used only if it is an absolute path other than the home folder; otherwise
// the result is Documents below home. A trailing slash is dropped so that PortFile can append its
// own.
TEST(DefaultPrinter, TheDocumentsFolderXdgUserDirNames) {
  struct Case {
    const char* output;
    const char* folder;
  };
  const Case cases[] = {
      {.output = "/home/ada/Dokumente\n", .folder = "/home/ada/Dokumente"},
      {.output = "/home/ada/Documents/\n", .folder = "/home/ada/Documents"},
      {.output = "/home/ada\n", .folder = "/home/ada/Documents"},  // not set up: HOME itself
      {.output = "", .folder = "/home/ada/Documents"},             // no xdg-user-dir
      {.output = "Documents\n", .folder = "/home/ada/Documents"},  // not absolute
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::DocumentsFolder(c.output, "/home/ada"), c.folder) << c.output;
  }
  // Ports are counted from 0, so index 0 gives LPT1.
  EXPECT_EQ(pc::PortFile("/home/ada/Documents", 0), "/home/ada/Documents/printer-LPT1.txt");
}

TEST(PcLogSink, LinesGoToStandardErrorAndTheLogFile) {
  // The second argument replaces .local/state only when it is an absolute path; empty and relative
  // values fall back to the home folder.
  EXPECT_EQ(pc::PcLogPath("/home/ada", "", "01"), "/home/ada/.local/state/launchr/lnrpc-01.log");
  EXPECT_EQ(pc::PcLogPath("/home/ada", "relative", "02"),
            "/home/ada/.local/state/launchr/lnrpc-02.log");
  EXPECT_EQ(pc::PcLogPath("/home/ada", "/var/state", "03"), "/var/state/launchr/lnrpc-03.log");

  platform::TestResetPc();
  std::string dir = (std::filesystem::temp_directory_path() / "lnr-log-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so it needs the string's own buffer.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  // The launchr folder does not exist yet, so the sink has to create it along with the file.
  const std::string file = dir + "/launchr/lnrpc-01.log";
  char* printed = nullptr;
  size_t printed_size = 0;
  std::FILE* err = open_memstream(&printed, &printed_size);
  pc::PcLogSink sink(file, err);
  sink.Drain(platform::Pc());  // nothing yet: no file
  EXPECT_FALSE(std::filesystem::exists(file));
  platform::PcLog("LPT2: false ended with exit code 1");
  platform::PcLog("LPT3: leads nowhere");
  sink.Drain(platform::Pc());
  sink.Drain(platform::Pc());  // each line once
  // The memory stream's pointer and size are only up to date after a flush or close, so it is
  // closed before they are read. The buffer then belongs to the test, which frees it.
  std::fclose(err);
  EXPECT_EQ(std::string(printed, printed_size),
            "lnrpc: LPT2: false ended with exit code 1\nlnrpc: LPT3: leads nowhere\n");
  free(printed);
  std::stringstream logged;
  logged << std::ifstream(file).rdbuf();
  const std::string text = logged.str();
  // Each line after its time stamp, "YYYY-MM-DD HH:MM:SS ".
  std::vector<std::string> lines;
  for (std::string line; std::getline(logged, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u) << logged.str();
  for (const std::string& line : lines) {
    // The stamp and its space take 20 characters. This stops the test before a shorter line is
    // indexed or makes substr throw.
    ASSERT_GT(line.size(), 20u);
    EXPECT_EQ(line[4], '-');
    EXPECT_EQ(line[13], ':');
  }
  EXPECT_EQ(lines[0].substr(20), "LPT2: false ended with exit code 1");
  EXPECT_EQ(lines[1].substr(20), "LPT3: leads nowhere");
  std::filesystem::remove_all(dir);
}

}  // namespace
