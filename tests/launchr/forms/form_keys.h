// Keys for the form engine's tests: the key strings of the keys typed most, typed into the private
// PC from a helper thread (the BIOS ring holds only 15 keys), and a form run on its own thread so
// that a test can look at the screen while the form waits.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "launchr/base/key_names.h"
#include "launchr/pc_waits.h"
#include "platform/bios/keyboard.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"
#include "platform/testing/test_waits.h"

namespace launchr {

inline std::string Ext(int scan) {
  return ExtendedKey(static_cast<uint8_t>(scan));
}
inline const std::string kTabKey = CharacterKey(kTab);
inline const std::string kEnterKey = CharacterKey(kEnter);
inline const std::string kEscKey = CharacterKey(kEsc);
inline const std::string kBackspaceKey = CharacterKey(kBackspace);
inline const std::string kCtrlCKey = CharacterKey(kCtrlC);
inline const std::string kCtrlPKey = CharacterKey(kCtrlP);
inline const std::string kShiftTabKey = ExtendedKey(kScanShiftTab);
inline const std::string kF1Key = ExtendedKey(kScanF1);
inline const std::string kF10Key = ExtendedKey(kScanF10);
inline const std::string kHomeKey = ExtendedKey(kScanHome);
inline const std::string kUpKey = ExtendedKey(kScanUp);
inline const std::string kLeftKey = ExtendedKey(kScanLeft);
inline const std::string kRightKey = ExtendedKey(kScanRight);
inline const std::string kEndKey = ExtendedKey(kScanEnd);
inline const std::string kDownKey = ExtendedKey(kScanDown);
inline const std::string kDelKey = ExtendedKey(kScanDel);
inline const std::string kCtrlEndKey = ExtendedKey(kScanCtrlEnd);

// Each character of the text as one ordinary key.
inline std::vector<std::string> Chars(const std::string& text) {
  std::vector<std::string> keys;
  for (char c : text) keys.emplace_back(1, c);
  return keys;
}

inline std::vector<std::string> Keys(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

// Types keys into the PC's ring from a thread of its own, each as soon as the ring has room.
class KeyFeeder {
 public:
  explicit KeyFeeder(std::vector<std::string> keys)
      : thread_([this, keys = std::move(keys)] {
          for (const std::string& key : keys) {
            const uint8_t character = key.size() == 1 ? static_cast<uint8_t>(key[0]) : 0;
            const uint8_t scan = key.size() == 2 ? static_cast<uint8_t>(key[1]) : 0;
            // Until the key is in (as soon as the ring has room) or the feeder stops.
            while (!platform::TestWaitFor(
                [&] { return stop_ || platform::TestPushKey(character, scan); })) {
            }
            if (stop_) return;
          }
          finished_ = true;
        }) {}
  ~KeyFeeder() {
    stop_ = true;
    thread_.join();
  }
  // Every key is in the ring and the ring has been read empty.
  bool AllTaken() {
    return platform::TestWaitFor(
        [this] { return finished_.load() && platform::KeyboardWaiting() == 0; });
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

// Runs a procedure that waits for keys (a form, the calculator) on its own thread.
class FormThread {
 public:
  explicit FormThread(std::function<void()> run)
      : thread_([this, run = std::move(run)] {
          run();
          done_ = true;
        }) {}
  ~FormThread() {
    // A test that failed half-way still ends the form: Esc ends every form. One Esc waits in the
    // ring at a time, and what is left once the form has ended is thrown away, so that no Esc
    // meant for this form ends the next one.
    launchr_test::TypeUntil([this] { return done_.load(); }, kEsc, 1);
    thread_.join();
    platform::KeyboardDiscard();
  }
  bool Finished() {
    return platform::TestWaitFor([this] { return done_.load(); });
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace launchr
