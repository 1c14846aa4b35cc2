// The clock tick: hand points, the face drawn once, the hourly chime, the daily alarm and its
// tones, and the pointer over the clock.
#include "launchr/shell/clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "launchr/data/settings_file.h"
#include "launchr/forms/forms_fixture.h"
#include "launchr/graphics/primitives.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"

namespace launchr {
namespace {

// Holds the two values of a speaker log record that the tests compare; the defaulted equality lets
// whole vectors of tones be checked at once.
struct Tone {
  uint32_t frequency_hz{0};
  uint32_t duration_ms{0};
  bool operator==(const Tone&) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it to print readable tones
// when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Tone& tone) {
  return out << tone.frequency_hz << " Hz " << tone.duration_ms << " ms";
}

// A hand is four points in a fixed order: tip, side, tail, side, around the centre (581, 98). The
// hour hand reaches 32 pixels out and 5 back, the minute hand 40 and 9. At 9:15 the hour hand has
// moved on to 277.5 degrees, so its tip is at (549, 94) and not level with the centre.
TEST(ClockHands, PointsAtTheFullHoursAndQuarters) {
  struct Case {
    int hour, minute;
    ClockPoint hour_hand[4];
    ClockPoint minute_hand[4];
  };
  // Straight up at 12:00 and 00:00; the tails point away from the tips.
  const ClockPoint hour_up[4] = {{581, 66}, {576, 98}, {581, 103}, {586, 98}};
  const ClockPoint minute_up[4] = {{581, 58}, {578, 98}, {581, 107}, {584, 98}};
  const Case cases[] = {
      {.hour = 12,
       .minute = 0,
       .hour_hand = {hour_up[0], hour_up[1], hour_up[2], hour_up[3]},
       .minute_hand = {minute_up[0], minute_up[1], minute_up[2], minute_up[3]}},
      {.hour = 0,
       .minute = 0,
       .hour_hand = {hour_up[0], hour_up[1], hour_up[2], hour_up[3]},
       .minute_hand = {minute_up[0], minute_up[1], minute_up[2], minute_up[3]}},
      {.hour = 15,
       .minute = 0,
       .hour_hand = {{613, 98}, {581, 93}, {576, 98}, {581, 103}},
       .minute_hand = {minute_up[0], minute_up[1], minute_up[2], minute_up[3]}},
      {.hour = 6,
       .minute = 0,
       .hour_hand = {{581, 130}, {586, 98}, {581, 93}, {576, 98}},
       .minute_hand = {minute_up[0], minute_up[1], minute_up[2], minute_up[3]}},
      {.hour = 9,
       .minute = 15,
       .hour_hand = {{549, 94}, {580, 103}, {586, 99}, {582, 93}},
       .minute_hand = {{621, 98}, {581, 95}, {572, 98}, {581, 101}}},
  };
  for (const Case& c : cases) {
    // The third argument is the time of day in seconds, 33300 for 9:15; the hour and minute are
    // passed beside it.
    const ClockHands hands = ComputeClockHands(c.hour, c.minute, c.hour * 3600.0 + c.minute * 60);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(hands.hour[i], c.hour_hand[i]) << c.hour << ":" << c.minute << " hour point " << i;
      EXPECT_EQ(hands.minute[i], c.minute_hand[i])
          << c.hour << ":" << c.minute << " minute point " << i;
    }
  }
}

// The second hand is 42 pixels long. At 7.5 seconds it stands at 45 degrees, 29.7 pixels right of
// and above the centre: x = 610.7 becomes 610, where rounding to nearest would give 611.
TEST(ClockHands, SecondHandEndIsRoundedDownFromHundredths) {
  struct Case {
    double seconds;
    ClockPoint end;
  };
  const Case cases[] = {
      {0.0, {581, 56}},    {15.0, {623, 98}}, {30.0, {581, 140}},
      {45.0, {539, 98}},   {7.5, {610, 68}},  {3607.5, {610, 68}},  // the minute does not matter
      {59.996, {581, 56}},  // 5999.6 hundredths round to 6000, a full turn
  };
  for (const Case& c : cases) {
    const ClockHands hands = ComputeClockHands(0, 0, c.seconds);
    EXPECT_EQ(hands.second, c.end) << c.seconds;
  }
}

class ClockTest : public FormsTest {
 protected:
  // The base set-up runs first, then the clock is brought to a known state. The alarm is off and
  // the mouse absent, because both can add tones that would upset the tests comparing exact tone
  // lists.
  void SetUp() override {
    FormsTest::SetUp();
    ResetClockState();
    Settings = DefaultSettingsRecord();
    Settings.AlarmOn = ' ';
    platform::TestSetMousePresent(false);
    MouseAvailable = false;
    FillScreen(3);
  }

  // Sets the PC's clock without running a tick, for tests that paint with DrawClockPanels. Dates
  // stay in March 2026, and the day changes just where a test needs midnight to pass.
  static void At(int hour, int minute, int second, int hundredths = 0, int day = 14) {
    platform::TestSetClock(2026, 3, day, hour, minute, second, hundredths);
  }
  static void TickAt(int hour, int minute, int second, int hundredths = 0, int day = 14) {
    At(hour, minute, second, hundredths, day);
    ClockTick();
  }
  // The time is four digits on the twelve-hour clock, copied without a terminating zero, so hhmm
  // must hold at least four characters. The half of the day is kept apart, in AlarmAm.
  static void SetAlarm(const char* hhmm, bool am) {
    Settings.AlarmOn = launchr::kFlagSet;
    std::memcpy(Settings.AlarmTime, hhmm, 4);
    Settings.AlarmAm = am ? 'X' : ' ';
  }

  // Tones sounded since the last call.
  std::vector<Tone> NewTones() {
    // The speaker log is a ring: tone_count keeps growing and the slot is the count modulo
    // kToneLogSlots. The result is complete as long as no more than kToneLogSlots tones sound
    // between two calls; beyond that, older records have been overwritten.
    const auto& speaker = platform::Pc().speaker;
    const uint32_t count = speaker.tone_count.load();
    std::vector<Tone> tones;
    for (uint32_t i = seen_; i < count; ++i) {
      const platform::ToneRecord& r = speaker.log[i % platform::kToneLogSlots];
      tones.push_back({r.frequency_hz, r.duration_ms});
    }
    seen_ = count;
    return tones;
  }

  // Tone count at the last NewTones call. A test that wants to ignore earlier tones calls NewTones
  // once and drops the result.
  uint32_t seen_{0};
};

const Tone kChime{900, 55};
const Tone kAlarmHigh{600, 55};
const Tone kAlarmLow{500, 55};
const Tone kClick{100, 5};

// The face covers x 527 to 635 and y 44 to 151, and its hour marks lie 48 pixels from the centre.
// DrawClockPanels paints the calendar page too, which is why page pixels are checked here.
TEST_F(ClockTest, FirstTickPaintsFaceAndPageThenOnlyTheHandsMove) {
  At(10, 0, 0);
  DrawClockPanels();
  EXPECT_EQ(Pixel(527, 44), 7);  // face bevel
  EXPECT_EQ(Pixel(635, 151), 0);
  EXPECT_EQ(Pixel(629, 98), 8);   // the 3 o'clock mark
  EXPECT_EQ(Pixel(581, 146), 8);  // the 6 o'clock mark
  EXPECT_EQ(Pixel(540, 140), 6);
  EXPECT_EQ(Pixel(4, 44), 7);  // calendar page
  EXPECT_EQ(Pixel(636, 100), 3);
  EXPECT_EQ(Pixel(581, 58), 0);  // minute tip, straight up
  EXPECT_EQ(Pixel(581, 56), 0);  // second hand's end

  // Marks on the face stay as they are until the main screen is drawn again.
  PlotPoint(540, 140, 12);
  // One marker on the face and one on the page, in a colour that neither uses there: a repaint
  // would turn them back to 6.
  PlotPoint(10, 140, 12);
  TickAt(10, 20, 0, 50);
  EXPECT_EQ(Pixel(540, 140), 12);
  EXPECT_EQ(Pixel(10, 140), 12);
  EXPECT_EQ(Pixel(581, 58), 6);   // the old minute hand is gone
  EXPECT_EQ(Pixel(581, 56), 6);   // and the old second hand
  // At 20 past, the minute hand stands at 120 degrees: 40 * sin 120 = 34.6 to the right and 20
  // down from the centre, which rounds to (616, 118).
  EXPECT_EQ(Pixel(616, 118), 0);  // the minute hand at 20 past
  EXPECT_EQ(Pixel(583, 56), 0);   // second hand at half a second

  // A full paint, unlike a tick, covers both markers.
  DrawClockPanels();
  EXPECT_EQ(Pixel(540, 140), 6);
  EXPECT_EQ(Pixel(10, 140), 6);
}

TEST_F(ClockTest, TicksLeaveTheSameFaceAsAFreshPaint) {
  // Every old hand is wiped: also when a side point of a hand moves while its tip stays.
  auto face = [] {
    std::string pixels;
    for (int y = 44; y <= 151; ++y)
      for (int x = 527; x <= 635; ++x) pixels += static_cast<char>(Pixel(x, y));
    return pixels;
  };
  At(9, 58, 20);
  DrawClockPanels();
  int mismatches = 0;
  // The loop counts minutes since midnight, from 9:58 to 12:02, so the hands pass several full
  // hours and each other.
  for (int minute = 9 * 60 + 58; minute <= 12 * 60 + 2; ++minute) {
    // As 7 and 60 share no factor, 60 minutes in a row give 60 different seconds; 9:58 is minute
    // 598 and gives second 46.
    const int second = minute * 7 % 60;
    TickAt(minute / 60, minute % 60, second);
    TickAt(minute / 60, minute % 60, second, 50);
    // The ticked face must be copied before DrawClockPanels paints over it. The clock stands still
    // in between, so both pictures show the same time and differ only by leftovers of old hands.
    const std::string ticked = face();
    DrawClockPanels();
    if (face() != ticked && ++mismatches < 5) ADD_FAILURE() << minute / 60 << ":" << minute % 60;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(ClockTest, ANewDateRepaintsThePage) {
  // This tick comes before the marker so that the page for day 14 is already up. The next tick, on
  // the same day, must leave the marker alone; the one on day 15 must paint over it.
  TickAt(23, 59, 59, 50, 14);
  PlotPoint(10, 140, 12);
  TickAt(23, 59, 59, 90, 14);
  EXPECT_EQ(Pixel(10, 140), 12);
  TickAt(0, 0, 0, 40, 15);
  EXPECT_EQ(Pixel(10, 140), 6);
}

// The chime belongs to the change from minute 59 to minute 0, not to the minute itself. A paint at
// 11:00 and the ticks after it stay silent, and 12:00 gives a single tone, not twelve.
TEST_F(ClockTest, ChimesOnceWhenTheMinuteHandReachesTheFullHour) {
  At(11, 0, 0);
  DrawClockPanels();  // drawn at the full hour: no chime
  EXPECT_EQ(NewTones(), std::vector<Tone>{});
  TickAt(11, 0, 0, 50);
  TickAt(11, 1, 0);
  EXPECT_EQ(NewTones(), std::vector<Tone>{});

  TickAt(11, 59, 59, 50);
  EXPECT_EQ(NewTones(), std::vector<Tone>{});
  TickAt(12, 0, 0);
  EXPECT_EQ(NewTones(), std::vector<Tone>{kChime});
  TickAt(12, 0, 0, 50);
  TickAt(12, 0, 1);
  EXPECT_EQ(NewTones(), std::vector<Tone>{});
}

// At a quarter past, the tip of the minute hand is at (621, 98), so that pixel tells the colour of
// the hands: 0 normally, 15 while ringing.
TEST_F(ClockTest, AlarmRingsFortyFiveSecondsWithWhiteHands) {
  SetAlarm("0715", true);
  At(7, 14, 59, 50);
  DrawClockPanels();
  TickAt(7, 15, 0);
  EXPECT_EQ(Clock.AlarmRinging, 1);
  EXPECT_EQ(Pixel(621, 98), 0);  // starts ringing after the hands are drawn
  EXPECT_EQ(NewTones(), std::vector<Tone>{});

  std::vector<Tone> tones;
  int tick = 1;
  for (; tick <= 90; ++tick) {  // 07:15:00.5 to 07:15:45.0
    // Two ticks a second: tick 3 becomes second 1 and hundredth 50, tick 90 becomes second 45
    // exactly, which still rings.
    TickAt(7, 15, tick / 2, tick % 2 * 50);
    ASSERT_EQ(Pixel(621, 98), 15) << tick;
    // Tones are fetched after each tick, so the check does not need all 90 to fit in the speaker
    // log at once.
    const std::vector<Tone> more = NewTones();
    tones.insert(tones.end(), more.begin(), more.end());
  }
  ASSERT_EQ(tones.size(), 90U);
  for (size_t i = 0; i < tones.size(); ++i)
    EXPECT_EQ(tones[i], i % 2 == 0 ? kAlarmHigh : kAlarmLow) << i;

  // The hands are drawn before the alarm state is updated, so the tick that ends the ringing still
  // shows them white and the next one draws them black.
  TickAt(7, 15, 45, 50);  // later than the start + 45 s: still white, but silent
  EXPECT_EQ(Clock.AlarmRinging, 0);
  EXPECT_EQ(Pixel(621, 98), 15);
  TickAt(7, 15, 46);
  EXPECT_EQ(Pixel(621, 98), 0);
  EXPECT_EQ(NewTones(), std::vector<Tone>{});
}

// Clearing Clock.AlarmRinging is all it takes to stop the alarm: the next tick is silent and draws
// black hands, though the 45 seconds are far from over.
TEST_F(ClockTest, AKeyStopsTheAlarmAtTheNextTick) {
  SetAlarm("0715", true);
  TickAt(7, 15, 0);
  TickAt(7, 15, 0, 50);
  EXPECT_EQ(NewTones(), std::vector<Tone>{kAlarmHigh});
  Clock.AlarmRinging = 0;  // as the main menu does when a key arrives
  TickAt(7, 15, 1);
  EXPECT_EQ(NewTones(), std::vector<Tone>{});
  EXPECT_EQ(Pixel(621, 98), 0);
  TickAt(7, 15, 1, 50);
  EXPECT_EQ(Clock.AlarmRinging, 0);  // only second 0 starts it
}

// The twelve-hour setting has to be turned into an hour of the day: 0715 pm is 19:15, 1200 am is
// 0:00 and 1200 pm is 12:00.
TEST_F(ClockTest, AlarmMomentFromTheSettings) {
  struct Case {
    const char* time;
    bool am;
    bool armed;
    int hour, minute, second;
    bool rings;
  };
  const Case cases[] = {
      {.time = "0715",
       .am = true,
       .armed = true,
       .hour = 7,
       .minute = 15,
       .second = 0,
       .rings = true},
      {.time = "0715",
       .am = false,
       .armed = true,
       .hour = 19,
       .minute = 15,
       .second = 0,
       .rings = true},
      {.time = "0715",
       .am = false,
       .armed = true,
       .hour = 7,
       .minute = 15,
       .second = 0,
       .rings = false},
      {.time = "0715",
       .am = true,
       .armed = false,
       .hour = 7,
       .minute = 15,
       .second = 0,
       .rings = false},
      {.time = "0715",
       .am = true,
       .armed = true,
       .hour = 7,
       .minute = 15,
       .second = 1,
       .rings = false},
      {.time = "1200",
       .am = true,
       .armed = true,
       .hour = 0,
       .minute = 0,
       .second = 0,
       .rings = true},
      {.time = "1200",
       .am = false,
       .armed = true,
       .hour = 12,
       .minute = 0,
       .second = 0,
       .rings = true},
      {.time = "1200",
       .am = false,
       .armed = true,
       .hour = 0,
       .minute = 0,
       .second = 0,
       .rings = false},
  };
  for (const Case& c : cases) {
    // Without the reset, an alarm started by one row could still be ringing in the next, where
    // none is expected.
    ResetClockState();
    SetAlarm(c.time, c.am);
    // Must follow SetAlarm, which switches the alarm on.
    if (!c.armed) Settings.AlarmOn = ' ';
    TickAt(c.hour, c.minute, c.second);
    EXPECT_EQ(Clock.AlarmRinging != 0, c.rings) << c.time << (c.am ? " am" : " pm") << " at "
                                                << c.hour << ":" << c.minute << ":" << c.second;
  }
}

// The alarm starts at second 86340 of the day and may ring until 86385. After midnight the reading
// is 1, so a plain comparison would never see the end; the change of day has to be taken into
// account.
TEST_F(ClockTest, ALateTickAfterMidnightStillEndsTheAlarm) {
  SetAlarm("1159", false);
  TickAt(23, 59, 0, 0, 14);
  TickAt(23, 59, 40, 0, 14);
  EXPECT_NE(Clock.AlarmRinging, 0);
  TickAt(0, 0, 1, 0, 15);  // the reading is smaller than the start, yet 61 seconds have passed
  EXPECT_EQ(Clock.AlarmRinging, 0);
}

TEST_F(ClockTest, PointerOverTheClockIsHiddenForTheTickWithAClick) {
  // SetUp turned the mouse off in two places, the simulated hardware and the program's own flag,
  // so both are turned on here.
  platform::TestSetMousePresent(true);
  MouseAvailable = true;
  struct Case {
    int x, y;
    bool over;
  };
  // The rows bracket the edges of the area: x 512 counts and 511 does not, y 151 counts and 152
  // does not. It begins 15 pixels to the left of the face, which starts at x 527.
  const Case cases[] = {{.x = 600, .y = 60, .over = true},   {.x = 512, .y = 40, .over = true},
                        {.x = 511, .y = 40, .over = false},  {.x = 600, .y = 151, .over = true},
                        {.x = 600, .y = 152, .over = false}, {.x = 300, .y = 60, .over = false}};
  TickAt(10, 0, 0);
  // Drops whatever the first tick sounded, so the rows see just their own tones.
  NewTones();
  for (const Case& c : cases) {
    platform::TestSetMouse(c.x, c.y, 0);
    const int16_t shows = platform::Pc().mouse.show_counter.load();
    TickAt(10, 0, 0, 50);
    EXPECT_EQ(NewTones(), c.over ? std::vector<Tone>{kClick} : std::vector<Tone>{})
        << c.x << "," << c.y;
    // The mouse driver counts hides against shows. An unchanged counter means that a hide during
    // the tick was matched by a show, so repeated ticks cannot leave the pointer hidden.
    EXPECT_EQ(platform::Pc().mouse.show_counter.load(), shows) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace launchr
