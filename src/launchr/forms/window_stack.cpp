/*
 * Saves what lies beneath each opening form and puts it back when that form closes.
 * SaveWindowPicture and SaveFormBeneath record pixels and form state, in a file or, if the write
 * fails, in memory; CloseScreen replays them. They share level_files, whose slot is picked by
 * ScreenLevel, so a level's saves and its close must run with the same ScreenLevel. FormState has
 * to be saved before the new form's values replace it.
 */
#include "launchr/forms/window_stack.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "launchr/base/shared_state.h"
#include "launchr/graphics/drawing.h"
#include "launchr/graphics/text_cells.h"
#include "platform/bios/vga.h"
#include "platform/core/pc_memory.h"
#include "platform/dos/file.h"

namespace launchr {
namespace {

// Nine form words and the length word, two bytes each: 10 * 2 = 20.
constexpr size_t kFormStateHeaderBytes = 20;
constexpr size_t kMaxKeptBytes = 32767;  // n is a 16-bit signed integer

// What ShowScreenFile and ShowScreenHeader managed to write at each level, so that CloseScreen
// never restores from a file left behind by an earlier form or another run. Level names repeat
// every 100 levels, so do these.
struct LevelFiles {
  bool window_drawn{false};
  bool picture_saved{false};
  bool state_saved{false};
  // The area beneath, kept in memory when its picture file could not be written: plane bytes of
  // byte columns left..right (from 1) of pixel rows top..bottom, plane after plane.
  std::vector<uint8_t> beneath;
  int left{0};
  int right{0};
  int top{0};
  int bottom{0};
  // The form-state file's bytes, kept in memory when the file could not be written.
  std::string state;
};
std::array<LevelFiles, 100> level_files{};

// C++ remainders keep the sign, so -1 gives -1 and is moved to slot 99. Levels 1 and 101 share a
// slot.
LevelFiles& FilesOfLevel(int level) {
  int index = level % 100;
  if (index < 0) index += 100;
  return level_files[static_cast<size_t>(index)];
}

void PutWord(std::string& bytes, int16_t value) {
  uint16_t u = static_cast<uint16_t>(value);
  bytes.push_back(static_cast<char>(u & 0xFF));
  bytes.push_back(static_cast<char>(u >> 8));
}

// The caller must ensure that offset + 1 lies inside bytes. The uint8_t casts stop a signed char
// from spreading its sign bit: FE FF reads as 0xFFFE, which is -2.
int16_t GetWord(std::string_view bytes, size_t offset) {
  uint16_t u = static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) |
                                     (static_cast<uint8_t>(bytes[offset + 1]) << 8));
  return static_cast<int16_t>(u);
}

std::string TempPath(const std::string& name) {
  return std::string(TrimTrailingBlanks(TempDir)) + name;
}

}  // namespace

// 7 gives "07"; 12 gives "012", cut to "12"; 100 gives "0100", cut to "00".
std::string LevelDigits(int level) {
  std::string digits = "0" + std::to_string(level);
  return digits.substr(digits.size() - 2);
}

std::string WindowPictureName(int level) {
  return "tmpvga" + LevelDigits(level) + "." + NodeNumber;
}

std::string FormStateFileName(int level) {
  return "tmpscr" + LevelDigits(level) + "." + NodeNumber;
}

// The entry number is not stored: ApplyFormState derives it from the position, so entries must be
// appended from 1 upwards without gaps.
void AppendKeptEntry(std::string& kept, int entry) {
  if (entry < 1 || entry > kFieldEntries) return;
  for (const std::string* text : {&FieldLine[entry], &FieldValue[entry]}) {
    size_t start = kept.size();
    kept += *text;
    // Starts at the new text, since scanning from 0 would blank the separators of earlier items.
    for (size_t i = start; i < kept.size(); ++i)
      if (kept[i] == kKeptSeparator) kept[i] = ' ';
    kept.push_back(kKeptSeparator);
  }
}

bool EncodeFormState(const FormStateRecord& state, std::string_view kept, std::string& bytes) {
  bytes.clear();
  if (kept.size() > kMaxKeptBytes) return false;
  // The order of these words must match the offsets read in ApplyFormState.
  for (int16_t word : {state.Top, state.Left, state.Bottom, state.Right, state.FirstInput,
                       state.LastInput, state.FieldCount, state.HeaderDigit, state.ShownGroup})
    PutWord(bytes, word);
  PutWord(bytes, static_cast<int16_t>(kept.size()));
  bytes.append(kept);
  return true;
}

bool ApplyFormState(std::string_view bytes) {
  if (bytes.size() < kFormStateHeaderBytes) return false;
  int16_t n = GetWord(bytes, 18);
  // A negative n must be refused before the cast: -1 would wrap the sum to 19 and pass the size
  // test.
  if (n < 0 || bytes.size() < kFormStateHeaderBytes + static_cast<size_t>(n)) return false;

  FormState.Top = GetWord(bytes, 0);
  FormState.Left = GetWord(bytes, 2);
  FormState.Bottom = GetWord(bytes, 4);
  FormState.Right = GetWord(bytes, 6);
  FormState.FirstInput = GetWord(bytes, 8);
  FormState.LastInput = GetWord(bytes, 10);
  FormState.FieldCount = GetWord(bytes, 12);
  FormState.HeaderDigit = GetWord(bytes, 14);
  FormState.ShownGroup = GetWord(bytes, 16);

  // Items are ended by byte 1: odd items are field lines, even ones their values. Text after the
  // last byte 1 ends no item and is not used.
  std::string_view kept = bytes.substr(kFormStateHeaderBytes, static_cast<size_t>(n));
  int item = 0;
  size_t start = 0;
  for (size_t end = kept.find(kKeptSeparator); end != std::string_view::npos;
       end = kept.find(kKeptSeparator, start)) {
    // item counts from 0, so items 0 and 1 belong to entry 1, items 2 and 3 to entry 2. Entries
    // without an item keep their present text.
    int entry = item / 2 + 1;
    if (entry > kFieldEntries) break;
    std::string text(kept.substr(start, end - start));
    if (item % 2 == 0) {
      FieldLine[entry] = std::move(text);
    } else {
      FieldValue[entry] = std::move(text);
    }
    ++item;
    start = end + 1;
  }
  return true;
}

// Must run before the saves of the opening form; otherwise a form that saves no state would
// inherit the slot's old one on closing.
void ForgetLevelFiles() {
  FilesOfLevel(ScreenLevel) = LevelFiles{};
}

void SaveWindowPicture(int left, int y1, int right, int y2) {
  LevelFiles& files = FilesOfLevel(ScreenLevel);
  files.window_drawn = true;
  files.picture_saved = SavePicture(TempDir, WindowPictureName(ScreenLevel), left, y1, right, y2);
  files.beneath.clear();
  if (files.picture_saved) return;
  // Clipping keeps the copy inside the plane. If nothing remains, beneath stays empty and
  // CloseScreen only clears the window.
  files.left = std::max(left, 1);
  files.right = std::min(right, platform::kPlaneBytesPerRow);
  files.top = std::max(y1, 0);
  files.bottom = std::min(y2, platform::kScreenHeight - 1);
  if (files.left > files.right || files.top > files.bottom) return;
  for (int p = 0; p < 4; ++p) {
    const uint8_t* plane = platform::VideoPlane(p);
    for (int y = files.top; y <= files.bottom; ++y) {
      const uint8_t* row = plane + y * platform::kPlaneBytesPerRow;
      // Columns count from 1: left 3 and right 5 copy row bytes 2, 3 and 4.
      files.beneath.insert(files.beneath.end(), row + files.left - 1, row + files.right);
    }
  }
}

void SaveFormBeneath(std::string_view kept) {
  LevelFiles& files = FilesOfLevel(ScreenLevel);
  files.state_saved = false;
  files.state.clear();
  std::string bytes;
  if (!EncodeFormState(FormState, kept, bytes)) return;
  files.state_saved = platform::DosWriteWholeFile(TempPath(FormStateFileName(ScreenLevel)), bytes);
  if (!files.state_saved) files.state = std::move(bytes);
}

void CloseScreen() {
  if (ScreenLevel <= 0) return;
  const LevelFiles& files = FilesOfLevel(ScreenLevel);

  // A form whose file could not be read drew nothing, so there is nothing to clear.
  if (files.window_drawn) {
    // FormState still describes the closing form here; ApplyFormState below overwrites it, so the
    // window must be handled first.
    const int x1 = CellX(FormState.Left);
    const int y1 = CellY(FormState.Top);
    const int x2 = CellX(FormState.Right) + kCellWidth - 1;
    const int y2 = CellY(FormState.Bottom) + kCellHeight - 1;
    DrawLine(x1, y1, x2, y2, 0, kLineFilledBox);
    if (files.picture_saved) {
      LoadPicture(TempDir, WindowPictureName(ScreenLevel), FormState.Left, y1);
    } else if (!files.beneath.empty()) {
      const size_t width = static_cast<size_t>(files.right - files.left + 1);
      // Runs on through all four planes in the order they were saved: with width 3 and two rows,
      // plane 1 starts at 6.
      size_t at = 0;
      for (int p = 0; p < 4; ++p) {
        uint8_t* plane = platform::VideoPlane(p);
        for (int y = files.top; y <= files.bottom; ++y, at += width) {
          std::copy_n(files.beneath.begin() + static_cast<std::ptrdiff_t>(at), width,
                      plane + y * platform::kPlaneBytesPerRow + files.left - 1);
        }
      }
      platform::MarkVideoChanged();
    }
  }

  if (ScreenLevel > 1 && files.state_saved) {
    std::string bytes;
    if (platform::DosReadWholeFile(TempPath(FormStateFileName(ScreenLevel)), bytes))
      ApplyFormState(bytes);
  } else if (ScreenLevel > 1 && !files.state.empty()) {
    ApplyFormState(files.state);
  }
  // Lowered last, because the slot and both file names above depend on the closing level.
  ScreenLevel = static_cast<int16_t>(ScreenLevel - 1);
}

}  // namespace launchr
