#include "launchr/graphics/program_palette.h"

namespace launchr {

const uint8_t kProgramPalette[16][3] = {
    {0, 0, 0},    {7, 7, 7},    {14, 14, 14}, {21, 21, 21},  // 0 black, 1-3 dark greys
    {31, 31, 31}, {42, 42, 42}, {52, 52, 52}, {63, 63, 63},  // 4-6 greys, 7 white
    {0, 0, 42},                                              // 8 dark blue
    {21, 21, 63}, {21, 63, 21}, {21, 63, 63},                // 9-11 standard light colours
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21},                // 12-14
    {42, 0, 0},                                              // 15 dark red
};

}  // namespace launchr
