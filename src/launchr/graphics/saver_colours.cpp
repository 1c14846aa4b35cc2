/*
 * Chooses a scheme number from the date or a random value and builds the colour table for a
 * number. A date result of 0 is not a scheme but a sign that SaverRandomScheme should be asked;
 * the number found either way then goes to SaverColours. No state is kept between calls.
 */
#include "launchr/graphics/saver_colours.h"

#include <cmath>

namespace launchr {

namespace {

// A table made of runs: `count` positions of one attribute each.
struct ColourRun {
  uint8_t count{0};
  uint8_t attribute{0};
};

SaverColourTable FromRuns(std::initializer_list<ColourRun> runs) {
  SaverColourTable table;
  for (const ColourRun& run : runs) {
    // The limit of 15 is the size of the colours array; positions beyond it are dropped.
    for (int i = 0; i < run.count && table.length < 15; ++i) {
      table.colours[static_cast<size_t>(table.length++)] = run.attribute;
    }
  }
  return table;
}

}  // namespace

int SaverSchemeForDate(int month, int day) {
  // Month and day compare as the text MMDD, which orders as the number month * 100 + day.
  const int mmdd = month * 100 + day;
  if (mmdd >= 1215 && mmdd <= 1231) return kSaverDecemberScheme;
  if (mmdd >= 701 && mmdd <= 707) return kSaverJulyScheme;
  return 0;
}

int SaverRandomScheme(double r) {
  // Written as a negated comparison because every comparison with NaN is false; negative values
  // take this path too.
  if (!(r >= 0.0)) return 1;  // also NaN
  const double scheme = std::floor(r * kSaverRandomSchemes) + 1;
  // Compared as a double before the cast, since converting a value too large for int is undefined.
  // An r of 0.5 gives floor(3.5) + 1 = 4, and 1.0 gives 8, which is cut to 7.
  return scheme > kSaverRandomSchemes ? kSaverRandomSchemes : static_cast<int>(scheme);
}

SaverColourTable SaverColours(int scheme) {
  switch (scheme) {
    case kSaverDecemberScheme:
      return FromRuns({{7, 10}, {7, 15}});
    case kSaverJulyScheme:
      return FromRuns({{5, 8}, {5, 15}, {5, 7}});
    case 2:
      // Climbs the grey ramp to white and back down to black, one position per step, 14 in all.
      return FromRuns({{1, 1},
                       {1, 2},
                       {1, 3},
                       {1, 4},
                       {1, 5},
                       {1, 6},
                       {1, 7},
                       {1, 6},
                       {1, 5},
                       {1, 4},
                       {1, 3},
                       {1, 2},
                       {1, 1},
                       {1, 0}});
    case 3:
      return FromRuns({{5, 12}, {5, 15}, {5, 13}});
    case 4:
      return FromRuns({{7, 10}, {7, 14}});
    case 5:
      return FromRuns({{7, 9}, {7, 14}});
    case 6:
      return FromRuns({{5, 8}, {5, 15}, {5, 14}});
    case 7:
      // Position i (1 to 14) takes floor((i - 1) / 2) + 8: pairs of 8 to 14.
      return FromRuns({{2, 8}, {2, 9}, {2, 10}, {2, 11}, {2, 12}, {2, 13}, {2, 14}});
    default:
      return FromRuns({{5, 8}, {5, 9}, {5, 11}});
  }
}

}  // namespace launchr
