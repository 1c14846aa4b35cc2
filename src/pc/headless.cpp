#include "pc/headless.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "pc/cp437.h"
#include "pc/frame.h"
#include "pc/host_input.h"
#include "pc/pc_keyboard.h"
#include "pc/pc_wake.h"
#include "pc/png_file.h"
#include "pc/screen_text.h"
#include "pc/script_keys.h"
#include "platform/bios/clock.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/mouse.h"
#include "platform/core/pc.h"
#include "platform/core/spin_lock.h"

namespace pc {
namespace {

// A full key ring is looked at again this often for room.
constexpr int kKeyRoomMs = 1;
// A program is idle once it has looked at the empty key ring this often after everything typed or
// pressed was taken: the second look comes after a whole round of its loop (keyboard, mouse, clock)
// that began after the last of them. A program asleep on the ring after a look has no loop to
// finish: one look is enough.
constexpr uint32_t kIdleLooks = 2;
// The screen's text is read again when it has changed, but after a pause of a few times what the
// last reading cost (a program animating the screen must not keep the PC busy reading). A reading
// searches only the rows that changed since the last.
constexpr int kReadCostFactor = 2;

int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// A moment on the monotonic clock as host time since 1970, 0 staying 0.
int64_t WallClockNs(int64_t monotonic_ns) {
  if (monotonic_ns == 0) return 0;
  timespec wall{};
  clock_gettime(CLOCK_REALTIME, &wall);
  return int64_t{wall.tv_sec} * 1'000'000'000 + wall.tv_nsec - (MonotonicNs() - monotonic_ns);
}

std::string Quoted(const std::string& cp437) {
  return "\"" + Cp437ToUtf8(cp437) + "\"";
}

}  // namespace

HeadlessPresenter::HeadlessPresenter(std::vector<ScriptCommand> script, std::string script_name,
                                     bool follow_script, std::FILE* report)
    : script_(std::move(script)),
      script_name_(std::move(script_name)),
      follow_script_(follow_script),
      report_(report) {}

void HeadlessPresenter::RecordTones(platform::PcMemory& pc) {
  platform::SpeakerState& speaker = pc.speaker;
  const platform::SpinLockGuard guard(speaker.lock);
  const uint32_t count = speaker.tone_count.load();
  // Entries older than the log's 64 slots have been overwritten.
  if (count - tones_seen_ > static_cast<uint32_t>(platform::kToneLogSlots)) {
    tones_seen_ = count - platform::kToneLogSlots;
  }
  for (; tones_seen_ != count; ++tones_seen_) {
    tones_.push_back(speaker.log[tones_seen_ % platform::kToneLogSlots]);
  }
}

const std::vector<std::string>& HeadlessPresenter::ScreenLines(platform::PcMemory& pc,
                                                               int64_t now_ms, bool fresh) {
  const uint32_t generation = pc.video.generation.load();
  const uint8_t mode = pc.video.mode.load();
  const int64_t since = now_ms - lines_ms_;
  const bool changed = generation != lines_generation_ || mode != lines_mode_;
  if (lines_ms_ < 0 || (changed && (fresh || since >= read_cost_ms_ * kReadCostFactor))) {
    const auto start = std::chrono::steady_clock::now();
    lines_ = screen_.Read(pc);
    read_cost_ms_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    lines_generation_ = generation;
    lines_mode_ = mode;
    lines_ms_ = now_ms;
  }
  return lines_;
}

int HeadlessPresenter::RereadDueMs(const platform::PcMemory& pc, int64_t now_ms) const {
  const bool changed =
      pc.video.generation.load() != lines_generation_ || pc.video.mode.load() != lines_mode_;
  if (lines_ms_ >= 0 && !changed) return -1;
  const int64_t due = lines_ms_ + read_cost_ms_ * kReadCostFactor - now_ms;
  return static_cast<int>(std::clamp<int64_t>(due, 0, INT32_MAX));
}

void HeadlessPresenter::SleepAtMost(int64_t ms) {
  ms = std::clamp<int64_t>(ms, 0, INT32_MAX);
  if (sleep_ms_ < 0 || ms < sleep_ms_) sleep_ms_ = static_cast<int>(ms);
}

void HeadlessPresenter::Fail(platform::PcMemory& pc, int exit_code, const std::string& what) {
  exit_code_ = exit_code;
  finished_ = true;
  const ScriptCommand& cmd = script_[next_];
  std::fprintf(report_, "%s:%d: %s\n  %s\n", script_name_.c_str(), cmd.line, what.c_str(),
               cmd.source.c_str());
  if (exit_code == kExitExpectationFailed) {
    std::fprintf(report_, "Screen text:\n");
    std::vector<std::string> lines = ReadScreenLines(pc);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (const std::string& line : lines) {
      std::fprintf(report_, "  |%s\n", Cp437ToUtf8(line).c_str());
    }
  }
  std::fflush(report_);
}

// A file a step wrote, closed: false (the script fails) when it could not be written whole.
bool HeadlessPresenter::Written(std::ofstream& out, const StepArgs& step) {
  out.close();
  if (out) return true;
  Fail(step.pc, kExitScriptError, "cannot write " + step.cmd.text);
  return false;
}

// The script's operations, each its own step.
const HeadlessPresenter::StepRow HeadlessPresenter::kSteps[] = {
    {ScriptOp::kType, &HeadlessPresenter::StepType},
    {ScriptOp::kHold, &HeadlessPresenter::StepHoldOrRelease},
    {ScriptOp::kRelease, &HeadlessPresenter::StepHoldOrRelease},
    {ScriptOp::kMouse, &HeadlessPresenter::StepMouse},
    {ScriptOp::kWait, &HeadlessPresenter::StepWait},
    {ScriptOp::kWaitText, &HeadlessPresenter::StepWaitText},
    {ScriptOp::kWaitGone, &HeadlessPresenter::StepWaitText},
    {ScriptOp::kExpectText, &HeadlessPresenter::StepExpectText},
    {ScriptOp::kExpectNoText, &HeadlessPresenter::StepExpectNoText},
    {ScriptOp::kScreenshot, &HeadlessPresenter::StepScreenshot},
    {ScriptOp::kDumpText, &HeadlessPresenter::StepDumpText},
    {ScriptOp::kExpectScreen, &HeadlessPresenter::StepExpectScreen},
    {ScriptOp::kWaitExit, &HeadlessPresenter::StepWaitExit},
    {ScriptOp::kWaitDrawn, &HeadlessPresenter::StepWaitDrawn},
    {ScriptOp::kDumpTimes, &HeadlessPresenter::StepDumpTimes},
    {ScriptOp::kExpectTone, &HeadlessPresenter::StepExpectTone},
    {ScriptOp::kSetClock, &HeadlessPresenter::StepSetClock},
    {ScriptOp::kWaitIdle, &HeadlessPresenter::StepWaitIdle},
};

bool HeadlessPresenter::Step(platform::PcMemory& pc, const PcStatus& status) {
  const ScriptCommand& cmd = script_[next_];
  const int64_t now = status.uptime_ms;
  if (!started_) {
    started_ = true;
    screen_check_.Forget();
    started_ms_ = now;
    next_key_ = 0;
    idle_marked_ = typed_last_;
    idle_mark_ = typed_looks_;
  }
  const StepArgs step{pc, status, cmd, now, now - started_ms_};
  for (const StepRow& row : kSteps) {
    if (row.op == cmd.op) return (this->*row.step)(step);
  }
  return true;
}

bool HeadlessPresenter::StepType(const StepArgs& step) {
  const auto& [pc, status, cmd, now, waited] = step;
  if (!status.program_running) {
    Fail(pc, kExitExpectationFailed, "the PC is switched off; nothing reads the keys");
    return false;
  }
  while (next_key_ < cmd.keys.size()) {
    const ScriptKey& key = cmd.keys[next_key_];
    const std::vector<PcKeyEvent> events = ScriptKeyEvents(key, held_);
    const bool room = events.empty()
                          ? TypeCharacter(pc, key.character)
                          : !EventsMakeAWord(events, held_, pc.keyboard.shift_state.load()) ||
                                !platform::KeyboardFullIn(pc.keyboard);
    if (!room) {
      if (waited > kKeyRingWaitMs) {
        Fail(pc, kExitExpectationFailed, "the keyboard buffer stayed full; nothing reads it");
      }
      SleepAtMost(kKeyRoomMs);
      return false;  // wait for room
    }
    bool typed = events.empty();
    for (const PcKeyEvent& event : events) typed = TypePcKey(pc, event, held_).word || typed;
    if (typed) key_ns_ = MonotonicNs();
    ++next_key_;
  }
  typed_last_ = true;
  typed_looks_ = pc.keyboard.empty_looks.load();
  return true;
}

bool HeadlessPresenter::StepHoldOrRelease(const StepArgs& step) {
  const auto& [pc, status, cmd, now, waited] = step;
  for (const PcKeyEvent& event : ModifierEvents(cmd.shift_bits, cmd.op == ScriptOp::kHold)) {
    TypePcKey(pc, event, held_);
  }
  typed_last_ = false;
  return true;
}

bool HeadlessPresenter::StepMouse(const StepArgs& step) {
  const auto& [pc, status, cmd, now, waited] = step;
  MovePointerTo(pc, cmd.x, cmd.y);
  SetMouseButtons(pc, cmd.buttons);
  typed_last_ = false;
  return true;
}

bool HeadlessPresenter::StepWait(const StepArgs& step) {
  const auto& [pc, status, cmd, now, waited] = step;
  if (waited >= cmd.ms) return true;
  SleepAtMost(cmd.ms - waited);
  ignore_picture_ = true;  // the picture does not end a wait (tones are still recorded)
  return false;
}

// wait-text, and wait-gone for the text to leave the screen.
bool HeadlessPresenter::StepWaitText(const StepArgs& step) {
  const auto& [pc, status, cmd, now, waited] = step;
  const bool wanted = cmd.op == ScriptOp::kWaitText;
  // A failure is judged on the screen as it is now, not on a reading held back for its cost.
  const bool verdict = !status.program_running || waited >= cmd.ms;
  if (ScreenShows(ScreenLines(pc, now, verdict), cmd.text) == wanted) return true;
  SleepAtMost(cmd.ms - waited);
  const int reread = RereadDueMs(pc, now);
  if (reread > 0) {
    // Changed, but read too lately: read again after the pause, whatever the picture does.
    SleepAtMost(reread);
    ignore_picture_ = true;
  }
  // Once the PC is off nothing changes the screen any more.
  if (!status.program_running) {
    Fail(pc, kExitExpectationFailed,
         Quoted(cmd.text) + (wanted ? " is not on the screen" : " is still on the screen") +
             ", and the PC has switched off");
  } else if (waited >= cmd.ms) {
    Fail(pc, kExitExpectationFailed,
         Quoted(cmd.text) + (wanted ? " did not appear within " : " did not go within ") +
             std::to_string(cmd.ms) + " ms");
  }
  return false;
}

bool HeadlessPresenter::StepExpectText(const StepArgs& step) {
  const auto& [pc, status, cmd, now, waited] = step;
  if (ScreenShows(screen_.Read(pc), cmd.text)) return true;
  Fail(pc, kExitExpectationFailed, Quoted(cmd.text) + " is not on the screen");
  return false;
}

bool HeadlessPresenter::StepExpectNoText(const StepArgs& step) {
  const auto& [pc, status, cmd, now, waited] = step;
  if (!ScreenShows(screen_.Read(pc), cmd.text)) return true;
  Fail(pc, kExitExpectationFailed, Quoted(cmd.text) + " is on the screen");
  return false;
}

bool HeadlessPresenter::StepScreenshot(const StepArgs& step) {
  const auto& [pc, status, cmd, now, waited] = step;
  Frame frame;
  RenderFrame(pc, ScreenshotFrameOptions(), frame);
  std::string error;
  if (!WritePng(cmd.text, frame, error)) {
    Fail(pc, kExitScriptError, error);
    return false;
  }
  return true;
}

bool HeadlessPresenter::StepDumpText(const StepArgs& step) {
  const auto& [pc, status, cmd, now, waited] = step;
  std::ofstream out(cmd.text, std::ios::binary | std::ios::trunc);
  std::vector<std::string> lines = screen_.Read(pc);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (const std::string& line : lines) out << Cp437ToUtf8(line) << '\n';
  return Written(out, step);
}

bool HeadlessPresenter::StepExpectScreen(const StepArgs& step) {
  const auto& [pc, status, cmd, now, waited] = step;
  std::string error;
  if (!screen_check_.loaded() && !screen_check_.Load(cmd.text, error)) {
    Fail(pc, kExitScriptError, error);
    return false;
  }
  const FrameDifference difference = screen_check_.Compare(pc, cmd.ignored);
  if (difference.pixels == 0) return true;
  // Once the PC is off nothing changes the screen any more.
  if (status.program_running && waited < cmd.ms) {
    SleepAtMost(cmd.ms - waited);
    return false;
  }
  Fail(pc, kExitExpectationFailed, screen_check_.Report(cmd.text, difference));
  return false;
}

bool HeadlessPresenter::StepWaitExit(const StepArgs& step) {
  const auto& [pc, status, cmd, now, waited] = step;
  if (!status.program_running) return true;
  if (waited >= cmd.ms) {
    Fail(pc, kExitExpectationFailed,
         "the PC did not switch itself off within " + std::to_string(cmd.ms) + " ms");
  }
  SleepAtMost(cmd.ms - waited);
  return false;
}

bool HeadlessPresenter::StepWaitDrawn(const StepArgs& step) {
  const auto& [pc, status, cmd, now, waited] = step;
  const int64_t changed = pc.video.changed_ns.load();
  const int64_t still_ms = (MonotonicNs() - changed) / 1'000'000;
  if (changed > key_ns_ && still_ms >= cmd.ms) return true;
  if (waited >= cmd.limit_ms) {
    Fail(pc, kExitExpectationFailed,
         "the picture did not stand still for " + std::to_string(cmd.ms) + " ms within " +
             std::to_string(cmd.limit_ms) + " ms");
  }
  SleepAtMost(cmd.limit_ms - waited);
  // Still once it has stood still for cmd.ms since its last change (a change wakes the wait).
  if (changed > key_ns_) SleepAtMost(cmd.ms - still_ms);
  return false;
}

bool HeadlessPresenter::StepDumpTimes(const StepArgs& step) {
  const auto& [pc, status, cmd, now, waited] = step;
  std::ofstream out(cmd.text, std::ios::binary | std::ios::trunc);
  out << "key " << WallClockNs(key_ns_) << "\ndrawn " << WallClockNs(pc.video.changed_ns.load())
      << '\n';
  return Written(out, step);
}

bool HeadlessPresenter::StepExpectTone(const StepArgs& step) {
  const auto& [pc, status, cmd, now, waited] = step;
  // The log as it is now: a program may have sounded the tone since this turn began (a bell
  // does not wait for its tone to end).
  RecordTones(pc);
  for (const platform::ToneRecord& tone : tones_) {
    if (tone.frequency_hz == cmd.hz) return true;
  }
  // A tone sounded ends the sleep; the picture does not.
  if (status.program_running && waited < cmd.ms) {
    SleepAtMost(cmd.ms - waited);
    ignore_picture_ = true;
    return false;
  }
  std::string heard;
  for (const platform::ToneRecord& tone : tones_) {
    heard += (heard.empty() ? "" : ", ") + std::to_string(tone.frequency_hz) + " Hz";
  }
  const std::string within = cmd.ms > 0 ? " within " + std::to_string(cmd.ms) + " ms" : "";
  Fail(pc, kExitExpectationFailed,
       "no tone of " + std::to_string(cmd.hz) + " Hz has sounded" + within +
           " (heard: " + (heard.empty() ? std::string("none") : heard) + ")");
  return false;
}

bool HeadlessPresenter::Turn(platform::PcMemory& pc, const PcStatus& status) {
  // Taken before anything is looked at: a change after this ends the sleep below.
  const PcChanges seen = PcChangesNow(pc, status.wakes);
  RecordTones(pc);
  auto sleep = [&](int ms) {
    if (!status.wakes_on_end && status.program_running) {
      ms = ms < 0 ? kNoEndWakeMs : std::min(ms, kNoEndWakeMs);
    }
    WaitForPcChange(pc, seen, ms, {.picture = !ignore_picture_, .empty_looks = watch_looks_});
  };
  if (!follow_script_) {
    if (!status.program_running) return false;
    ignore_picture_ = true;
    sleep(-1);  // until the PC switches itself off (or a host signal)
    return true;
  }
  while (!finished_ && next_ < script_.size()) {
    sleep_ms_ = -1;
    ignore_picture_ = false;
    watch_looks_ = false;
    if (!Step(pc, status)) {
      if (finished_) return false;
      sleep(sleep_ms_);
      return true;
    }
    ++next_;
    started_ = false;
  }
  return false;  // the script is at its end: the PC switches off
}

bool HeadlessPresenter::StepSetClock(const StepArgs& step) {
  const ClockStart& clock = step.cmd.clock;
  platform::ClockStartAt(clock.year, clock.month, clock.day, clock.hour, clock.minute,
                         clock.second);
  return true;
}

// Nothing typed or pressed is left for the program (a press counts only with a mouse driver,
// which a program asks), and since then it has come back to the empty key ring kIdleLooks times,
// or once to sleep on it. After keys the count starts when they were stored; after the mouse or a
// shift key, once the wait finds nothing left, since a look before the program read them counts
// for nothing.
bool HeadlessPresenter::StepWaitIdle(const StepArgs& step) {
  const auto& [pc, status, cmd, now, waited] = step;
  if (!status.program_running) {
    Fail(pc, kExitExpectationFailed, "the PC is switched off; no program waits for keys");
    return false;
  }
  const bool keys_waiting = platform::KeyboardWaitingIn(pc.keyboard) > 0;
  const bool press_unseen =
      pc.mouse.driver_present.load() != 0 && pc.mouse.unseen_presses.load() != 0;
  const uint32_t looks = pc.keyboard.empty_looks.load();
  // A look finds the ring empty, so every look after keys were seen waiting came after the program
  // took them; the looks that count for a press are those after it was asked for.
  if (press_unseen) {
    idle_marked_ = false;
  } else if (keys_waiting || !idle_marked_) {
    idle_marked_ = true;
    idle_mark_ = looks;
  } else if (looks - idle_mark_ >= kIdleLooks ||
             (looks != idle_mark_ && pc.keyboard.key_sleepers.load() != 0)) {
    return true;
  }
  if (waited >= cmd.ms) {
    Fail(pc, kExitExpectationFailed,
         "the program did not come back for keys within " + std::to_string(cmd.ms) + " ms");
    return false;
  }
  // Only a look at the empty ring, or the deadline, moves the wait on.
  SleepAtMost(cmd.ms - waited);
  watch_looks_ = true;
  ignore_picture_ = true;
  return false;
}

}  // namespace pc
