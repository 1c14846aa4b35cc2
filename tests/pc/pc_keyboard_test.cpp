// The keyboard's one way in, as every front end reaches it: PC key events with the modifiers held,
// and the thin translations of the remote viewer and the script onto it.
#include "pc/pc_keyboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pc/script.h"
#include "pc/script_keys.h"
#include "pc/vnc_keys.h"
#include "platform/bios/keyboard.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"

namespace pc {
namespace {

using platform::kShiftAlt;
using platform::kShiftCapsLock;
using platform::kShiftCtrl;
using platform::kShiftInsert;
using platform::kShiftLeft;
using platform::kShiftNumLock;
using platform::kShiftRight;
using platform::kShiftScrollLock;

// Sends key events through one translation and checks the BIOS word, the shift-state byte and the
// Ctrl+Break flag that come out. HeldModifiers remembers which modifier keys are down, while the
// lock toggles live in the shift-state byte, so both must be handed on from event to event in
// order. TranslatePcKey works on values passed in, and TypePcKey applies the same events to the
// PC's memory. The later tests check that viewer keysyms and script keys become these same events.
constexpr int kNoWord = -1;

// The word is an int so that the -1 for no word lies outside the 16-bit values. Zero cannot serve
// for that, because Ctrl+Break produces the word 0x0000.
struct EntryCase {
  const char* what;
  std::vector<PcKey> held;  // modifier keys pressed before, in order
  PcKey key;
  bool down{true};
  bool repeat{false};
  uint8_t locks{0};  // toggles in the shift-state byte before
  int word{kNoWord};
  uint8_t shift_state{0};  // the whole byte after
  bool ctrl_break{false};
};

TEST(PcKeyboard, OneKeyEventGivesItsWordAndShiftState) {
  // A word has the scan code in its high byte and the character in its low byte. The A key gives
  // 0x1E61 for a, 0x1E41 with Shift, 0x1E01 with Ctrl and 0x1E00 with Alt, where no character is
  // left. With Ctrl and Alt both held, Alt decides, and left and right Ctrl share one bit.
  const EntryCase cases[] = {
      {.what = "a", .held = {}, .key = PcKey::kA, .word = 0x1E61},
      {.what = "Shift+a",
       .held = {PcKey::kLeftShift},
       .key = PcKey::kA,
       .word = 0x1E41,
       .shift_state = kShiftLeft},
      {.what = "right Shift+a",
       .held = {PcKey::kRightShift},
       .key = PcKey::kA,
       .word = 0x1E41,
       .shift_state = kShiftRight},
      {.what = "Caps Lock a",
       .held = {},
       .key = PcKey::kA,
       .locks = kShiftCapsLock,
       .word = 0x1E41,
       .shift_state = kShiftCapsLock},
      {.what = "Ctrl+a",
       .held = {PcKey::kCtrl},
       .key = PcKey::kA,
       .word = 0x1E01,
       .shift_state = kShiftCtrl},
      {.what = "right Ctrl+a",
       .held = {PcKey::kRightCtrl},
       .key = PcKey::kA,
       .word = 0x1E01,
       .shift_state = kShiftCtrl},
      {.what = "Alt+a",
       .held = {PcKey::kAlt},
       .key = PcKey::kA,
       .word = 0x1E00,
       .shift_state = kShiftAlt},
      {.what = "Alt before Ctrl",
       .held = {PcKey::kCtrl, PcKey::kRightAlt},
       .key = PcKey::kF1,
       .word = 0x6800,
       .shift_state = kShiftCtrl | kShiftAlt},
      {.what = "a let go", .held = {}, .key = PcKey::kA, .down = false},
      {.what = "Shift alone", .held = {}, .key = PcKey::kLeftShift, .shift_state = kShiftLeft},
      {.what = "Shift let go",
       .held = {PcKey::kLeftShift},
       .key = PcKey::kLeftShift,
       .down = false},
      {.what = "Num Lock keypad 7",
       .held = {},
       .key = PcKey::kPad7,
       .locks = kShiftNumLock,
       .word = 0x4737,
       .shift_state = kShiftNumLock},
      {.what = "keypad 7 without Num Lock", .held = {}, .key = PcKey::kPad7, .word = 0x4700},
      {.what = "Caps Lock toggles",
       .held = {},
       .key = PcKey::kCapsLock,
       .shift_state = kShiftCapsLock},
      {.what = "Caps Lock held toggles once", .held = {}, .key = PcKey::kCapsLock, .repeat = true},
      {.what = "Insert toggles",
       .held = {},
       .key = PcKey::kInsert,
       .word = 0x5200,
       .shift_state = kShiftInsert},
      {.what = "Insert held toggles once", .held = {}, .key = PcKey::kInsert, .repeat = true},
      {.what = "Ctrl+Pause",
       .held = {PcKey::kCtrl},
       .key = PcKey::kPause,
       .word = 0x0000,
       .shift_state = kShiftCtrl,
       .ctrl_break = true},
      {.what = "Ctrl+Scroll Lock keeps the lock",
       .held = {PcKey::kCtrl},
       .key = PcKey::kScrollLock,
       .word = 0x0000,
       .shift_state = kShiftCtrl,
       .ctrl_break = true},
      {.what = "Ctrl+Pause held breaks once",
       .held = {PcKey::kCtrl},
       .key = PcKey::kPause,
       .repeat = true,
       .shift_state = kShiftCtrl},
      {.what = "Pause alone", .held = {}, .key = PcKey::kPause},
      {.what = "Scroll Lock alone toggles",
       .held = {},
       .key = PcKey::kScrollLock,
       .shift_state = kShiftScrollLock},
      {.what = "Alt+Enter is the PC's here",
       .held = {PcKey::kAlt},
       .key = PcKey::kEnter,
       .word = 0x1C00,
       .shift_state = kShiftAlt},
      {.what = "no key", .held = {}, .key = PcKey::kNone},
  };
  for (const EntryCase& c : cases) {
    HeldModifiers held;
    // The byte starts with the locks alone. Each modifier press updates held and returns a new
    // byte, which the next press and finally the tested key receive.
    uint8_t state = c.locks;
    for (PcKey modifier : c.held)
      state = TranslatePcKey({.key = modifier}, held, state).shift_state;
    const KeyOutcome out =
        TranslatePcKey({.key = c.key, .down = c.down, .repeat = c.repeat}, held, state);
    // The word is optional, so its absence is turned into kNoWord before the comparison.
    EXPECT_EQ(out.word ? int{*out.word} : kNoWord, c.word) << c.what;
    EXPECT_EQ(int{out.shift_state}, int{c.shift_state}) << c.what;
    EXPECT_EQ(out.ctrl_break, c.ctrl_break) << c.what;
  }
}

TEST(PcKeyboard, AltEnterIsEitherEnterPressedWithEitherAlt) {
  for (PcKey enter : {PcKey::kEnter, PcKey::kPadEnter}) {
    for (PcKey alt : {PcKey::kAlt, PcKey::kRightAlt}) {
      HeldModifiers held;
      // The result is not needed; the call is made to mark the Alt key as down in held.
      TranslatePcKey({.key = alt}, held, 0);
      EXPECT_TRUE(IsAltEnter({.key = enter}, held));
      // Letting Enter go does not count, so one keystroke answers true once and not twice.
      EXPECT_FALSE(IsAltEnter({.key = enter, .down = false}, held));
    }
  }
  HeldModifiers ctrl;
  TranslatePcKey({.key = PcKey::kCtrl}, ctrl, 0);
  EXPECT_FALSE(IsAltEnter({.key = PcKey::kEnter}, ctrl));
}

TEST(PcKeyboard, TypingStoresTheWordAndTheShiftStateInThePc) {
  // The reset gives the test an empty key ring, so each word read below was put there by this
  // test.
  platform::TestResetPc();
  platform::PcMemory& pc = platform::Pc();
  // Num Lock is switched on first to show that pressing and releasing Shift changes only the Shift
  // bit.
  pc.keyboard.shift_state.store(kShiftNumLock);
  HeldModifiers held;
  TypePcKey(pc, {.key = PcKey::kLeftShift}, held);
  EXPECT_EQ(int{pc.keyboard.shift_state.load()}, kShiftNumLock | kShiftLeft);
  TypePcKey(pc, {.key = PcKey::kB}, held);
  TypePcKey(pc, {.key = PcKey::kLeftShift, .down = false}, held);
  EXPECT_EQ(int{pc.keyboard.shift_state.load()}, kShiftNumLock);
  EXPECT_TRUE(TypeCharacter(pc, '!'));
  TypePcKey(pc, {.key = PcKey::kCtrl}, held);
  TypePcKey(pc, {.key = PcKey::kPause}, held);  // Ctrl+Break throws the waiting keys away
  platform::KeyStroke key;
  // The b and the exclamation mark typed before are gone. The single word left is the 0x0000 of
  // the break, and the next read finds the ring empty.
  ASSERT_TRUE(platform::KeyboardReadNow(key));
  EXPECT_EQ(key.scan << 8 | key.character, 0x0000);
  EXPECT_FALSE(platform::KeyboardReadNow(key));

  // Ctrl has to be let go first, or B would not type a plain letter. B then gives scan 0x30 and
  // character 0x62, read as 0x3062, followed by the exclamation mark as 0x0221, on the scan code
  // of the 1 key.
  TypePcKey(pc, {.key = PcKey::kCtrl, .down = false}, held);
  TypePcKey(pc, {.key = PcKey::kB}, held);
  EXPECT_TRUE(TypeCharacter(pc, '!'));
  ASSERT_TRUE(platform::KeyboardReadNow(key));
  EXPECT_EQ(key.scan << 8 | key.character, 0x3062);
  ASSERT_TRUE(platform::KeyboardReadNow(key));
  EXPECT_EQ(key.scan << 8 | key.character, 0x0221);
}

TEST(PcKeyboard, FocusSetsTheHeldBitsAndKeepsTheToggles) {
  platform::TestResetPc();
  platform::PcMemory& pc = platform::Pc();
  // The byte claims left Shift and Alt, which held does not know. Setting the modifiers clears
  // both, adds Ctrl for the right Ctrl key and leaves Caps Lock alone.
  pc.keyboard.shift_state.store(kShiftCapsLock | kShiftLeft | kShiftAlt);
  HeldModifiers held;
  held.right_ctrl = true;
  SetHeldModifiers(pc, held);
  EXPECT_EQ(int{pc.keyboard.shift_state.load()}, kShiftCapsLock | kShiftCtrl);
}

TEST(VncKeys, EveryPrintableCharacterIsTheMainBlockKeyThatTypesIt) {
  // For printable ASCII the keysym equals the character code, so the loop counter serves as both.
  for (uint32_t keysym = 0x20; keysym <= 0x7E; ++keysym) {
    const std::optional<PcKeyEvent> event = PcKeyFromKeysym(keysym, true);
    ASSERT_TRUE(event.has_value()) << keysym;
    const BiosKeyEntry* entry = FindBiosKey(event->key);
    ASSERT_NE(entry, nullptr) << keysym;
    // Keys from kPad7 on are excluded, so a digit or a sign such as plus must come from the main
    // block and not from the keypad, where Num Lock would change its meaning.
    EXPECT_LT(static_cast<int>(event->key), static_cast<int>(PcKey::kPad7)) << keysym;
    // The low byte of a table word is its character. For A the match is the Shift word 0x1E41, for
    // a the plain word 0x1E61.
    const bool types = (entry->normal & 0xFF) == keysym || (entry->shift & 0xFF) == keysym;
    EXPECT_TRUE(types) << "keysym " << keysym;
  }
}

TEST(VncKeys, KeysThatTypeNoCharacterAreTheirPcKeys) {
  // Several keysyms may lead to one key: 0xFF13 and 0xFF6B are both Pause.
  const struct {
    uint32_t keysym;
    PcKey key;
  } cases[] = {
      {.keysym = 0xFFBE, .key = PcKey::kF1},       {.keysym = 0xFFC9, .key = PcKey::kF12},
      {.keysym = 0xFFB0, .key = PcKey::kPad0},     {.keysym = 0xFFB9, .key = PcKey::kPad9},
      {.keysym = 0xFF13, .key = PcKey::kPause},    {.keysym = 0xFF6B, .key = PcKey::kPause},
      {.keysym = 0xFFE3, .key = PcKey::kCtrl},     {.keysym = 0xFE03, .key = PcKey::kRightAlt},
      {.keysym = 0xFF8D, .key = PcKey::kPadEnter}, {.keysym = 0xFE20, .key = PcKey::kTab},
  };
  for (const auto& c : cases) {
    // The events are asked for as releases, to show that the direction is passed through and not
    // assumed to be a press.
    const std::optional<PcKeyEvent> event = PcKeyFromKeysym(c.keysym, false);
    ASSERT_TRUE(event.has_value()) << c.keysym;
    EXPECT_EQ(event->key, c.key) << c.keysym;
    EXPECT_FALSE(event->down);
  }
  EXPECT_FALSE(PcKeyFromKeysym(0x20AC, true).has_value()) << "the euro sign has no key";
}

TEST(ScriptKeys, AKeyPressesOnlyTheModifiersNotHeldAndLetsThemGo) {
  HeldModifiers none;
  const ScriptKey ctrl_x{.named = true, .key = PcKey::kX, .modifiers = kShiftCtrl};
  std::vector<PcKeyEvent> events = ScriptKeyEvents(ctrl_x, none);
  // The events come nested: Ctrl down, X down, X up, Ctrl up. The size is asserted first because
  // the lines below index into the list.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].key, PcKey::kCtrl);
  EXPECT_TRUE(events[0].down);
  EXPECT_EQ(events[1].key, PcKey::kX);
  EXPECT_TRUE(events[1].down);
  EXPECT_EQ(events[2].key, PcKey::kX);
  EXPECT_FALSE(events[2].down);
  EXPECT_EQ(events[3].key, PcKey::kCtrl);
  EXPECT_FALSE(events[3].down);

  HeldModifiers ctrl;
  ctrl.left_ctrl = true;
  // Only X down and X up remain. A Ctrl event here would release a key that someone else is still
  // holding.
  EXPECT_EQ(ScriptKeyEvents(ctrl_x, ctrl).size(), 2u) << "Ctrl is held already";
  // A character with something held is its key, with Shift where it needs it.
  events = ScriptKeyEvents({.character = '!'}, ctrl);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].key, PcKey::kLeftShift);
  EXPECT_EQ(events[1].key, PcKey::k1);
  // A character with nothing held, or one no key types, is typed as it is.
  EXPECT_TRUE(ScriptKeyEvents({.character = 'x'}, none).empty());
  EXPECT_TRUE(ScriptKeyEvents({.character = 0x82}, ctrl).empty());
}

TEST(ScriptKeys, HoldAndReleaseNameTheLeftKeysOfTheirBits) {
  // Ctrl and Alt have a single bit for both sides, so the left key stands for them. Shift has a
  // bit for each side, so the right one keeps its own key, as checked below.
  const std::vector<PcKeyEvent> events = ModifierEvents(kShiftLeft | kShiftCtrl | kShiftAlt, true);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].key, PcKey::kLeftShift);
  EXPECT_EQ(events[1].key, PcKey::kCtrl);
  EXPECT_EQ(events[2].key, PcKey::kAlt);
  EXPECT_EQ(ModifierEvents(kShiftRight, false).at(0).key, PcKey::kRightShift);
  EXPECT_FALSE(ModifierEvents(kShiftRight, false).at(0).down);
}

TEST(ScriptKeys, OnlyEventsThatMakeAWordWaitForRoomInTheRing) {
  // Caps Lock and Shift change only the shift-state byte. They need no place in the ring and so
  // have no reason to wait for one.
  EXPECT_TRUE(EventsMakeAWord({{.key = PcKey::kA}}, HeldModifiers{}, 0));
  EXPECT_FALSE(EventsMakeAWord({{.key = PcKey::kCapsLock}}, HeldModifiers{}, 0));
  EXPECT_FALSE(EventsMakeAWord(
      {{.key = PcKey::kLeftShift}, {.key = PcKey::kLeftShift, .down = false}}, HeldModifiers{}, 0));
}

}  // namespace
}  // namespace pc
