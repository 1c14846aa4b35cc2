// The headless backend: no display; follows a script (or, without one, runs until the PC switches
// itself off), records the tones sounded, and gives the script's verdict as lnrpc's exit code.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "pc/backend.h"
#include "pc/pc_keyboard.h"
#include "pc/screen_text.h"
#include "pc/script.h"
#include "platform/core/pc_memory.h"

namespace pc {

inline constexpr int kExitPassed = 0;
inline constexpr int kExitExpectationFailed = 1;
inline constexpr int kExitScriptError = 2;

// How long a `type` waits for the program to make room in a full key ring.
inline constexpr int kKeyRingWaitMs = 10000;

class HeadlessPresenter : public Presenter {
 public:
  // `script_name` prefixes messages; `report` receives them (stderr in lnrpc).
  HeadlessPresenter(std::vector<ScriptCommand> script, std::string script_name, bool follow_script,
                    std::FILE* report);

  bool Turn(platform::PcMemory& pc, const PcStatus& status) override;
  int ExitCode() const override { return exit_code_; }

  const std::vector<platform::ToneRecord>& tones() const { return tones_; }

 private:
  // Runs the current command as far as it goes now; true when it is done. Each operation of the
  // script is one Step function of the table kSteps.
  bool Step(platform::PcMemory& pc, const PcStatus& status);
  struct StepArgs {
    platform::PcMemory& pc;
    const PcStatus& status;
    const ScriptCommand& cmd;
    int64_t now;     // ms of uptime
    int64_t waited;  // ms since the command began
  };
  using StepFunction = bool (HeadlessPresenter::*)(const StepArgs& step);
  struct StepRow {
    ScriptOp op;
    StepFunction step;
  };
  static const StepRow kSteps[];
  bool Written(std::ofstream& out, const StepArgs& step);
  bool StepType(const StepArgs& step);
  bool StepHoldOrRelease(const StepArgs& step);
  bool StepMouse(const StepArgs& step);
  bool StepWait(const StepArgs& step);
  bool StepWaitText(const StepArgs& step);
  bool StepExpectText(const StepArgs& step);
  bool StepExpectNoText(const StepArgs& step);
  bool StepScreenshot(const StepArgs& step);
  bool StepDumpText(const StepArgs& step);
  bool StepExpectScreen(const StepArgs& step);
  bool StepWaitExit(const StepArgs& step);
  bool StepWaitDrawn(const StepArgs& step);
  bool StepDumpTimes(const StepArgs& step);
  bool StepExpectTone(const StepArgs& step);
  bool StepSetClock(const StepArgs& step);
  bool StepWaitIdle(const StepArgs& step);
  void RecordTones(platform::PcMemory& pc);
  // The screen's text, read again only when it changed and the last reading's cost has been
  // waited out; `fresh` reads a changed screen at once (a verdict is about to be given).
  const std::vector<std::string>& ScreenLines(platform::PcMemory& pc, int64_t now_ms,
                                              bool fresh = false);
  // Milliseconds until ScreenLines reads a changed screen again (0: at once), -1 when the screen
  // has not changed since it was read.
  int RereadDueMs(const platform::PcMemory& pc, int64_t now_ms) const;
  // Sets sleep_ms_ to `ms` when that is sooner (-1: no limit).
  void SleepAtMost(int64_t ms);
  void Fail(platform::PcMemory& pc, int exit_code, const std::string& what);

  std::vector<ScriptCommand> script_;
  std::string script_name_;
  bool follow_script_{true};
  std::FILE* report_{nullptr};
  size_t next_{0};
  bool started_{false};  // the current command has begun (waits keep their start time)
  int64_t started_ms_{0};
  size_t next_key_{0};  // type: the next keystroke to store
  HeldModifiers held_;  // modifier keys held by `hold`
  int64_t key_ns_{0};   // when the last key was typed, host monotonic clock (0: none yet)
  // How long this turn may sleep before looking again, -1 until something changes: the picture,
  // the tone log, the interpreter's end or a host signal end any sleep.
  int sleep_ms_{-1};
  bool ignore_picture_{false};  // a change of the picture does not end this turn's sleep
  bool watch_looks_{false};     // a program looking at the empty key ring ends this turn's sleep
  // wait-idle: the program's looks at the empty ring when nothing typed or pressed was left for it.
  bool idle_marked_{false};
  uint32_t idle_mark_{0};
  // The looks when the last keys were stored, while the last thing given to the PC was keys: every
  // look since came after the program took them.
  bool typed_last_{false};
  uint32_t typed_looks_{0};
  int exit_code_{kExitPassed};
  bool finished_{false};
  std::vector<platform::ToneRecord> tones_;
  uint32_t tones_seen_{0};
  ScreenReader screen_;
  std::vector<std::string> lines_;
  uint32_t lines_generation_{0};
  uint8_t lines_mode_{0};
  int64_t lines_ms_{-1};
  int64_t read_cost_ms_{0};   // what the last reading of the screen took
  ScreenCheck screen_check_;  // expect-screen: its picture, read when the command begins
};

}  // namespace pc
