// The BIOS key ring, the shift-state byte and Num Lock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/bios/keyboard.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"
#include "platform/testing/test_waits.h"

namespace platform {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { TestResetPc(); }
};

KeyStroke Key(uint8_t character, uint8_t scan) {
  KeyStroke key;
  key.character = character;
  key.scan = scan;
  return key;
}

TEST_F(KeyboardTest, RingHoldsFifteenKeysAndRefusesTheSixteenth) {
  for (int i = 0; i < kKeyRingCapacity; ++i) {
    EXPECT_TRUE(KeyboardStore(Key(static_cast<uint8_t>('a' + i), static_cast<uint8_t>(i + 1))))
        << "key " << i;
  }
  EXPECT_EQ(KeyboardWaiting(), 15);
  EXPECT_FALSE(KeyboardStore(Key('z', 44)));
  EXPECT_FALSE(TestPushKey('z', 44));
  EXPECT_EQ(KeyboardWaiting(), 15);

  // Keys come out in the order they went in, with their scan codes; the refused one never does.
  for (int i = 0; i < kKeyRingCapacity; ++i) {
    KeyStroke key;
    ASSERT_TRUE(KeyboardRead(key)) << "key " << i;
    EXPECT_EQ(key.character, 'a' + i);
    EXPECT_EQ(key.scan, i + 1);
  }
  KeyStroke none = Key(1, 2);
  EXPECT_FALSE(KeyboardRead(none));
  EXPECT_EQ(none.character, 1);  // untouched when nothing waits
  EXPECT_EQ(none.scan, 2);
}

TEST_F(KeyboardTest, KeysPutBackComeFirstInOrderAndTheOldestFifteenStay) {
  // Around the ring's end: the head starts at slot 0, so the first key put back goes to slot 15.
  ASSERT_TRUE(KeyboardStore(Key('z', 0x2C)));
  const KeyStroke back[] = {Key('a', 0), Key('b', 0), Key(13, 0x1C)};
  EXPECT_EQ(KeyboardPutBack(back, 3), 3);
  std::string order;
  KeyStroke key;
  while (KeyboardReadNow(key)) order += static_cast<char>(key.character);
  EXPECT_EQ(order, "ab\rz");
  // A ring with room for two more: all three go back, and the newest waiting key makes way.
  for (int i = 0; i < kKeyRingCapacity - 2; ++i) {
    ASSERT_TRUE(KeyboardStore(Key(static_cast<uint8_t>('A' + i), 0)));
  }
  EXPECT_EQ(KeyboardPutBack(back, 3), 3);
  EXPECT_EQ(KeyboardWaiting(), kKeyRingCapacity);
  order.clear();
  while (KeyboardReadNow(key)) order += static_cast<char>(key.character);
  EXPECT_EQ(order, "ab\rABCDEFGHIJKL");
  // More keys than the ring holds: the first fifteen.
  std::vector<KeyStroke> many;
  for (int i = 0; i < 20; ++i) many.push_back(Key(static_cast<uint8_t>('a' + i), 0));
  EXPECT_EQ(KeyboardPutBack(many.data(), 20), kKeyRingCapacity);
  ASSERT_TRUE(KeyboardReadNow(key));
  EXPECT_EQ(key.character, 'a');
}

TEST_F(KeyboardTest, RingWrapsAroundItsEnd) {
  // Move head and tail near the end of the ring, then run several laps through it.
  int next_in = 0;
  int next_out = 0;
  for (int lap = 0; lap < 5; ++lap) {
    for (int i = 0; i < 11; ++i) {
      ASSERT_TRUE(KeyboardStore(Key(static_cast<uint8_t>(next_in), 0))) << next_in;
      ++next_in;
    }
    for (int i = 0; i < 7; ++i) {
      KeyStroke key;
      ASSERT_TRUE(KeyboardRead(key));
      EXPECT_EQ(key.character, next_out % 256);
      ++next_out;
    }
    // The ring is full again at exactly 15 waiting keys, wherever head and tail stand.
    while (KeyboardWaiting() < kKeyRingCapacity) {
      ASSERT_TRUE(KeyboardStore(Key(static_cast<uint8_t>(next_in), 0)));
      ++next_in;
    }
    EXPECT_FALSE(KeyboardStore(Key(0xEE, 0)));
    while (KeyboardWaiting() > 0) {
      KeyStroke key;
      ASSERT_TRUE(KeyboardRead(key));
      EXPECT_EQ(key.character, next_out % 256);
      ++next_out;
    }
  }
  EXPECT_EQ(next_in, next_out);
}

TEST_F(KeyboardTest, PeekLeavesTheKeyAndDiscardEmptiesTheRing) {
  KeyStroke key;
  EXPECT_FALSE(KeyboardPeek(key));
  TestPushKey(0, 72);  // Up: an extended key
  TestPushText("ab");
  ASSERT_TRUE(KeyboardPeek(key));
  EXPECT_EQ(key.character, 0);
  EXPECT_EQ(key.scan, 72);
  EXPECT_EQ(KeyboardWaiting(), 3);
  ASSERT_TRUE(KeyboardRead(key));
  EXPECT_EQ(key.scan, 72);
  ASSERT_TRUE(KeyboardPeek(key));
  EXPECT_EQ(key.character, 'a');
  EXPECT_EQ(key.scan, 0);

  KeyboardDiscard();
  EXPECT_EQ(KeyboardWaiting(), 0);
  EXPECT_FALSE(KeyboardRead(key));
  // After a discard the ring takes its full 15 again.
  for (int i = 0; i < kKeyRingCapacity; ++i) EXPECT_TRUE(TestPushKey('x', 45));
  EXPECT_FALSE(TestPushKey('x', 45));
}

TEST_F(KeyboardTest, GarbledRingIndicesStayInsideTheRing) {
  Pc().keyboard.head = 200;
  Pc().keyboard.tail = 250;
  const int waiting = KeyboardWaiting();
  EXPECT_GE(waiting, 0);
  EXPECT_LE(waiting, kKeyRingCapacity);
  KeyStroke key;
  for (int i = 0; i < 40; ++i) KeyboardRead(key);
  EXPECT_EQ(KeyboardWaiting(), 0);
  EXPECT_TRUE(KeyboardStore(Key('q', 16)));
  ASSERT_TRUE(KeyboardRead(key));
  EXPECT_EQ(key.character, 'q');
}

// One thread types while another polls, napping whenever the ring is empty: every key arrives,
// once, in order, whether it was stored while the reader was busy or napping.
TEST_F(KeyboardTest, KeysTypedWhileAReaderPollsAllArriveInOrder) {
  constexpr int kKeys = 600;
  const pid_t reader = gettid();
  bool napped = true;
  std::thread typist([&] {
    for (int i = 0; i < kKeys; ++i) {
      KeyStroke key = Key(static_cast<uint8_t>(i % 256), static_cast<uint8_t>(i / 256));
      while (!KeyboardStore(key)) std::this_thread::yield();  // full: wait for the reader
      // Now and then the next key comes once the reader, having emptied the ring, naps.
      if (i % 50 == 0) napped = TestWaitUntilAsleep(reader) && napped;
    }
  });
  int received = 0;
  for (int polls = 0; received < kKeys && polls < 10'000'000; ++polls) {
    KeyStroke key;
    if (!KeyboardRead(key)) continue;
    ASSERT_EQ(key.character, received % 256) << "key " << received;
    ASSERT_EQ(key.scan, received / 256) << "key " << received;
    ++received;
  }
  typist.join();
  EXPECT_TRUE(napped);
  EXPECT_EQ(received, kKeys);
  EXPECT_EQ(KeyboardWaiting(), 0);
}

// Ctrl+Break throws away what waits and leaves the word 0000h, waking a program waiting for a key.
TEST_F(KeyboardTest, CtrlBreakLeavesOnlyWordZeroWhateverWasWaiting) {
  // An empty ring, a full one, one wrapped round its end, and garbled indices.
  const struct {
    const char* what;
    uint8_t head, tail;
  } rings[] = {{"empty", 3, 3}, {"full", 0, 15}, {"wrapped", 14, 2}, {"garbled", 200, 250}};
  KeyStoreWatcher watcher;
  ASSERT_GE(watcher.fd(), 0);
  for (const auto& r : rings) {
    watcher.Clear();
    Pc().keyboard.head = r.head;
    Pc().keyboard.tail = r.tail;
    KeyboardBreakIn(Pc().keyboard);
    EXPECT_EQ(KeyboardWaiting(), 1) << r.what;
    EXPECT_TRUE(TestReadable(watcher.fd(), std::chrono::seconds(5)))
        << r.what << ": a waiting program wakes";
    KeyStroke key = Key(1, 2);
    ASSERT_TRUE(KeyboardRead(key)) << r.what;
    EXPECT_EQ(key.character, 0) << r.what;
    EXPECT_EQ(key.scan, 0) << r.what;
    EXPECT_EQ(KeyboardWaiting(), 0) << r.what;
  }
}

// The watcher's descriptor is readable exactly when a key has been stored since it was last
// cleared, whether the key came before the thread got going or while it slept.
TEST_F(KeyboardTest, KeyStoreWatcherSignalsEachStoredKey) {
  const std::vector<pid_t> before = TestThreads();
  KeyStoreWatcher watcher;
  ASSERT_GE(watcher.fd(), 0);
  pid_t watching = 0;  // the watcher's thread
  for (const pid_t thread : TestThreads()) {
    if (std::find(before.begin(), before.end(), thread) == before.end()) watching = thread;
  }
  ASSERT_GT(watching, 0);
  EXPECT_TRUE(KeyboardStore(Key('a', 30)));  // at once, maybe before the thread runs
  EXPECT_TRUE(TestReadable(watcher.fd(), std::chrono::seconds(5)));
  watcher.Clear();
  // Once the watcher's thread sleeps again it has nothing more to tell.
  ASSERT_TRUE(TestWaitUntilAsleep(watching));
  EXPECT_FALSE(TestReadable(watcher.fd()));
  // The key comes while the watcher's thread sleeps on the count and this one in poll.
  const pid_t test_thread = gettid();
  bool both_asleep = false;
  std::thread typist([&] {
    both_asleep = TestWaitUntilAsleep(watching) && TestWaitUntilAsleep(test_thread);
    KeyboardStore(Key('b', 48));
  });
  EXPECT_TRUE(TestReadable(watcher.fd(), std::chrono::seconds(5)));
  typist.join();
  EXPECT_TRUE(both_asleep);
  watcher.Clear();
  EXPECT_FALSE(TestReadable(watcher.fd()));
  // The keys themselves stay in the ring for whoever reads it.
  EXPECT_EQ(KeyboardWaiting(), 2);
}

// A watcher ends promptly with its object however often it is made, idle or just signalled.
TEST_F(KeyboardTest, KeyStoreWatchersComeAndGo) {
  for (int i = 0; i < 50; ++i) {
    KeyStoreWatcher watcher;
    ASSERT_GE(watcher.fd(), 0);
    if (i % 2 == 0) KeyboardStore(Key('x', 45));
    KeyboardDiscard();
  }
  KeyStoreWatcher before;
  EXPECT_FALSE(TestReadable(before.fd()));
}

// Looking at the ring between two pieces of work takes and leaves keys as the ordinary reads do.
TEST_F(KeyboardTest, LooksThatNeverYieldTakeKeysAsTheOrdinaryOnesDo) {
  KeyStroke key;
  EXPECT_FALSE(KeyboardPeekNow(key));
  EXPECT_FALSE(KeyboardReadNow(key));
  EXPECT_TRUE(KeyboardStore(Key(3, 46)));
  EXPECT_TRUE(KeyboardStore(Key('n', 49)));
  ASSERT_TRUE(KeyboardPeekNow(key));
  EXPECT_EQ(key.character, 3);
  EXPECT_EQ(KeyboardWaiting(), 2);
  ASSERT_TRUE(KeyboardReadNow(key));
  EXPECT_EQ(key.character, 3);
  ASSERT_TRUE(KeyboardReadNow(key));
  EXPECT_EQ(key.character, 'n');
  EXPECT_EQ(KeyboardWaiting(), 0);
}

// A program waiting for a key that finds the ring empty is counted, so that a script knows it has
// come back for more; a key found, or a look between two pieces of work, is no such look.
TEST_F(KeyboardTest, EmptyLooksCountAProgramWaitingForAKey) {
  const std::atomic<uint32_t>& looks = Pc().keyboard.empty_looks;
  KeyStroke key;
  EXPECT_FALSE(KeyboardPeekNow(key));
  EXPECT_FALSE(KeyboardReadNow(key));
  EXPECT_EQ(looks.load(), 0u);
  EXPECT_TRUE(KeyboardStore(Key('a', 30)));
  EXPECT_TRUE(KeyboardPeek(key));
  EXPECT_TRUE(KeyboardRead(key));
  EXPECT_TRUE(KeyboardStore(Key('b', 48)));
  EXPECT_TRUE(KeyboardWaitForKey(0));
  EXPECT_EQ(looks.load(), 0u) << "every look found a key";
  EXPECT_TRUE(KeyboardRead(key));
  EXPECT_FALSE(KeyboardRead(key));
  EXPECT_FALSE(KeyboardPeek(key));
  EXPECT_FALSE(KeyboardWaitForKey(0));
  EXPECT_EQ(looks.load(), 3u);
  EXPECT_EQ(KeyboardWaitingIn(Pc().keyboard), 0);
}

// A program waiting for a key sleeps until one is stored, or until the PC wakes it (a mouse button,
// switching off), never longer than it asked; a key already there ends the wait at once.
TEST_F(KeyboardTest, WaitingForAKeyEndsWithTheKeyOrTheWakeUp) {
  EXPECT_FALSE(KeyboardWaitForKey(20)) << "nothing typed: the wait runs out";
  EXPECT_TRUE(KeyboardStore(Key('k', 37)));
  EXPECT_TRUE(KeyboardWaitForKey(60'000)) << "a key waiting ends the wait at once";
  KeyboardDiscard();
  // The key, and then the wake-up, come once this thread sleeps in its wait.
  const pid_t waiting = gettid();
  bool asleep = false;
  std::thread typist([&] {
    asleep = TestWaitUntilAsleep(waiting);
    KeyboardStore(Key('t', 20));
  });
  EXPECT_TRUE(KeyboardWaitForKey(60'000));
  typist.join();
  EXPECT_TRUE(asleep);
  KeyboardDiscard();
  asleep = false;
  std::thread waker([&] {
    asleep = TestWaitUntilAsleep(waiting);
    KeyboardWakeWaiters(Pc().keyboard);
  });
  EXPECT_FALSE(KeyboardWaitForKey(60'000)) << "woken without a key";
  waker.join();
  EXPECT_TRUE(asleep);
}

// A program that died holding the ring's lock must not leave the keyboard dead for everyone.
TEST_F(KeyboardTest, LockLeftTakenByADeadProgramIsTakenOver) {
  Pc().keyboard.lock.store(1);
  EXPECT_TRUE(KeyboardStore(Key('r', 19)));
  EXPECT_EQ(Pc().keyboard.lock.load(), 0u);
  KeyStroke key;
  ASSERT_TRUE(KeyboardRead(key));
  EXPECT_EQ(key.character, 'r');
}

TEST_F(KeyboardTest, ShiftStateAndNumLock) {
  EXPECT_EQ(KeyboardShiftState(), kShiftNumLock);  // a booted PC has Num Lock on

  struct Case {
    uint8_t before;
    bool num_lock;
    uint8_t after;
  };
  const std::vector<Case> cases = {
      {.before = 0x00, .num_lock = true, .after = 0x20},
      {.before = 0x20, .num_lock = true, .after = 0x20},
      {.before = 0x20, .num_lock = false, .after = 0x00},
      {.before = 0x00, .num_lock = false, .after = 0x00},
      {.before = 0xFF, .num_lock = false, .after = 0xDF},  // every other bit stays as it was
      {.before = 0x83, .num_lock = true, .after = 0xA3},
      {.before = 0xA3, .num_lock = false, .after = 0x83},
  };
  for (const Case& c : cases) {
    TestSetShiftState(c.before);
    EXPECT_EQ(KeyboardShiftState(), c.before);
    KeyboardSetNumLock(c.num_lock);
    EXPECT_EQ(KeyboardShiftState(), c.after)
        << "before " << int{c.before} << " num lock " << c.num_lock;
  }
}

}  // namespace
}  // namespace platform
