// Handing a DOS program to DOSBox: a stand-in "dosbox" along the PATH records how it was started.
#include "platform/dos/dosbox_run.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/bios/keyboard.h"
#include "platform/dos/dos_fixture.h"
#include "platform/dos/process.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A variable of this process, set back when the test ends.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class DosboxRunTest : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    bin_ = top_ + "/bin";
    run_ = top_ + "/run";
    std::filesystem::create_directories(bin_);
    std::filesystem::create_directories(run_);
    PcMemory& pc = Pc();
    std::strncpy(pc.machine.runtime_dir, run_.c_str(), sizeof pc.machine.runtime_dir - 1);
    Put("HELLO.COM", "\xB4\x4C\xCD\x21");
  }

  // The stand-in (the PATH leads to it alone): records its arguments, configuration, folder and
  // environment, then runs `rest`.
  void FakeDosbox(const std::string& rest = "") {
    Put(bin_ + "/dosbox",
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + top_ + "/args'\n/bin/cp \"$2\" '" + top_ +
            "/conf'\npwd > '" + top_ + "/cwd'\n/usr/bin/env > '" + top_ + "/env'\n" + rest +
            "\nexit 3\n",
        0755);
  }

  static std::string Row(int row) {
    std::string text;
    for (int col = 0; col < kTextColumns; ++col) {
      text += static_cast<char>(Pc().video.text_cells[row * kTextColumns + col] & 0xFF);
    }
    return text;
  }

  std::string bin_;
  std::string run_;
  ScopedVariable path_{"PATH", nullptr};
  ScopedVariable host_path_{"LNRPC_HOST_PATH", nullptr};
  ScopedVariable video_{"SDL_VIDEODRIVER", "dummy"};
  ScopedVariable audio_{"SDL_AUDIODRIVER", nullptr};
  ScopedVariable position_{"SDL_VIDEO_WINDOW_POS", nullptr};
};

TEST_F(DosboxRunTest, RunsWithAConfigurationOfItsOwnAndShowsWhatRuns) {
  FakeDosbox();
  setenv("PATH", bin_.c_str(), 1);
  ASSERT_TRUE(KeyboardStore(KeyStroke{'x', 0x2D}));
  Pc().dos.last_exit_code = 3;  // a program before it failed
  EXPECT_EQ(RunInDosbox("C:\\HELLO.COM", " abc"), DosboxRun::kRan);
  EXPECT_EQ(LastExitCode(), 0);  // DOSBox passes none on: the program ended well
  EXPECT_EQ(Slurp(top_ + "/args"), "-conf\n" + run_ + "/dosbox.conf\n");
  const std::string config = Slurp(top_ + "/conf");
  EXPECT_THAT(config, HasSubstr("mount C \"" + root_ + "\"\nC:\ncd \\\nC:\\HELLO.COM abc\nexit\n"));
  EXPECT_THAT(config, HasSubstr("nosound=true"));  // a PC without a window stays quiet
  EXPECT_EQ(Slurp(top_ + "/cwd"), run_ + "\n");
  const std::string env = Slurp(top_ + "/env");
  EXPECT_THAT(env, HasSubstr("SDL_AUDIODRIVER=dummy\n"));
  EXPECT_THAT(env, Not(HasSubstr("SDL_VIDEO_WINDOW_POS")));
  // The configuration goes when DOSBox has ended; DOSBox's own log stays in the runtime folder.
  EXPECT_FALSE(std::filesystem::exists(run_ + "/dosbox.conf"));
  EXPECT_THAT(Row(10), HasSubstr("HELLO.COM is a DOS program: it runs in DOSBox."));
  EXPECT_THAT(Row(12), HasSubstr("The PC carries on when DOSBox ends."));
  EXPECT_EQ(KeyboardWaiting(), 0);          // what was typed meanwhile was for nobody
  EXPECT_EQ(Pc().video.cursor_visible, 1);  // hidden while DOSBox ran, back afterwards
}

TEST_F(DosboxRunTest, DosboxsWindowGoesWhereThePcsIs) {
  FakeDosbox();
  setenv("PATH", bin_.c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");  // a PC with a window needs none
  DisplayState& display = Pc().display;
  display.x = 40;
  display.y = 30;
  display.width = 1280;
  display.height = 960;
  display.has_window = 1;
  EXPECT_EQ(RunInDosbox("C:\\HELLO.COM", ""), DosboxRun::kRan);
  EXPECT_THAT(Slurp(top_ + "/env"), HasSubstr("SDL_VIDEO_WINDOW_POS=40,30\n"));
  const std::string config = Slurp(top_ + "/conf");
  EXPECT_THAT(config, HasSubstr("fullscreen=false\n"));
  EXPECT_THAT(config, HasSubstr("windowresolution=1280x960\n"));
  EXPECT_THAT(Row(12), HasSubstr("The PC carries on when DOSBox's window closes."));
  display.full_screen = 1;
  EXPECT_EQ(RunInDosbox("C:\\HELLO.COM", ""), DosboxRun::kRan);
  EXPECT_THAT(Slurp(top_ + "/conf"), HasSubstr("fullscreen=true\n"));
  EXPECT_THAT(Slurp(top_ + "/env"), Not(HasSubstr("SDL_VIDEO_WINDOW_POS")));
}

TEST_F(DosboxRunTest, WhatKeepsDosboxFromRunning) {
  // Nothing along the PATH.
  setenv("PATH", bin_.c_str(), 1);
  EXPECT_EQ(RunInDosbox("C:\\HELLO.COM", ""), DosboxRun::kNoDosbox);
  // No window and no video driver named for it.
  FakeDosbox();
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(RunInDosbox("C:\\HELLO.COM", ""), DosboxRun::kNoDisplay);
  setenv("SDL_VIDEODRIVER", "", 1);
  EXPECT_EQ(RunInDosbox("C:\\HELLO.COM", ""), DosboxRun::kNoDisplay);
  EXPECT_FALSE(std::filesystem::exists(top_ + "/args"));  // never started
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // A host file name DOSBox has no name for.
  Put("My Program.com", "\xC3");
  EXPECT_EQ(RunInDosbox("C:\\MYPROG~1.COM", ""), DosboxRun::kNotStarted);  // no such DOS name
  std::string alias;
  for (const std::string& found : Search("C:\\*.COM", 0)) {
    if (found.rfind("MY", 0) == 0) alias = found.substr(0, found.find(':'));
  }
  ASSERT_FALSE(alias.empty());
  EXPECT_EQ(RunInDosbox("C:\\" + alias, ""), DosboxRun::kNoDosName);
  // A "dosbox" that cannot be started.
  Put(bin_ + "/dosbox", std::string("\x01\x02garbage", 9), 0755);
  EXPECT_EQ(RunInDosbox("C:\\HELLO.COM", ""), DosboxRun::kNotStarted);
  EXPECT_FALSE(std::filesystem::exists(run_ + "/dosbox.conf"));
}

TEST_F(DosboxRunTest, OneDosProgramAtATime) {
  const std::string started = top_ + "/started";
  const std::string go = top_ + "/go";
  ASSERT_EQ(mkfifo(started.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(go.c_str(), 0600), 0);
  // The stand-in says it runs, then waits (10 s at most) to be let go.
  FakeDosbox("echo up > '" + started + "'\n/usr/bin/timeout 10 /bin/sh -c \"read x < '" + go +
             "'\"");
  setenv("PATH", bin_.c_str(), 1);
  const int up = open(started.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(up, 0);
  DosboxRun first = DosboxRun::kNotStarted;
  std::thread running([&] { first = RunInDosbox("C:\\HELLO.COM", ""); });
  pollfd ready{up, POLLIN, 0};
  const bool came_up = poll(&ready, 1, 10000) == 1;
  EXPECT_TRUE(came_up);
  if (came_up) {
    EXPECT_EQ(Pc().video.cursor_visible, 0);  // no cursor under the text while DOSBox runs
    EXPECT_EQ(RunInDosbox("C:\\HELLO.COM", ""), DosboxRun::kBusy);
    const int release = open(go.c_str(), O_WRONLY);  // the stand-in opens it next
    if (release >= 0) {
      EXPECT_EQ(write(release, "go\n", 3), 3);
      close(release);
    }
  }
  running.join();
  close(up);
  EXPECT_EQ(first, DosboxRun::kRan);
  // Free again once it has ended.
  FakeDosbox();
  EXPECT_EQ(RunInDosbox("C:\\HELLO.COM", ""), DosboxRun::kRan);
}

}  // namespace
}  // namespace platform
