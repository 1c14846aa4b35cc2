// The console terminal over libvterm: its screen layer keeps the cells, this file turns them into
// text cells and keeps the cursor, the bells and the mouse mode the program set.
#include "platform/terminal/screen.h"

#include <vterm.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/core/cp437.h"
#include "platform/core/cp437_glyphs.h"
#include "platform/terminal/colour.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/text.h"

namespace platform {

namespace {

constexpr uint32_t kAllRows = (uint32_t{1} << kTextRows) - 1;

uint8_t ColourOf(const VTermColor& colour, uint8_t default_colour, bool dark_only) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return default_colour;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) return TextColourOfIndex(colour.indexed.idx, dark_only);
  if (VTERM_COLOR_IS_RGB(&colour)) {
    return NearestTextColour(colour.rgb.red, colour.rgb.green, colour.rgb.blue, dark_only);
  }
  return default_colour;
}

}  // namespace

uint16_t TextCellOf(const TerminalCellLook& look) {
  uint8_t foreground = look.foreground & 0x0F;
  uint8_t background = look.background & 0x0F;
  if (look.bold) foreground |= 0x08;
  if (look.reverse) std::swap(foreground, background);
  uint8_t attribute = static_cast<uint8_t>((background & 0x07) << 4 | foreground);
  if (look.blink) attribute |= 0x80;
  return static_cast<uint16_t>(attribute << 8 | TerminalCharacterToCp437(look.character));
}

struct TerminalCallbacks {
  static int Damage(VTermRect rect, void* user) {
    auto* self = static_cast<TerminalScreen*>(user);
    const int start = std::clamp(rect.start_row, 0, kTextRows);
    const int end = std::clamp(rect.end_row, 0, kTextRows);
    for (int row = start; row < end; ++row) self->dirty_rows_ |= uint32_t{1} << row;
    return 1;
  }
  static int TermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<TerminalScreen*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean != 0;
    if (prop == VTERM_PROP_MOUSE) self->mouse_mode_ = value->number;
    return 1;
  }
  static int Bell(void* user) {
    ++static_cast<TerminalScreen*>(user)->bells_;
    return 1;
  }
  static void Output(const char* bytes, size_t count, void* user) {
    static_cast<TerminalScreen*>(user)->output_.append(bytes, count);
  }
  // Operating-system commands libvterm leaves to its user: the queries of the default foreground
  // (10) and background (11) colour are answered as xterm answers them, with the console's light
  // grey on black, so that programs choose colours for a dark screen. Others are ignored.
  static int Osc(const char* command, size_t length, void* user) {
    const std::string_view text(command, length);
    for (const auto& [query, answer] : kColourAnswers) {
      if (text == query) static_cast<TerminalScreen*>(user)->output_ += answer;
    }
    return 1;
  }
  static constexpr std::pair<std::string_view, std::string_view> kColourAnswers[] = {
      {"10;?", "\x1b]10;rgb:aaaa/aaaa/aaaa\x1b\\"},
      {"11;?", "\x1b]11;rgb:0000/0000/0000\x1b\\"},
  };
};

namespace {

const VTermScreenCallbacks kScreenCallbacks = {
    TerminalCallbacks::Damage,
    nullptr,  // moverect: a scroll is damage to the rows it moved
    nullptr,  // movecursor: the cursor is read when the screen is rendered
    TerminalCallbacks::TermProp,
    TerminalCallbacks::Bell,
    nullptr,  // resize: the console stays 80 x 25
    nullptr,  // sb_pushline: no scroll-back, as on a PC
    nullptr,
};

const VTermParserCallbacks kUnrecognised = {
    nullptr,  // text
    nullptr,  // control
    nullptr,  // escape
    nullptr,  // csi
    TerminalCallbacks::Osc,
    nullptr,  // dcs
    nullptr,  // resize
};

}  // namespace

TerminalScreen::TerminalScreen() : vterm_(vterm_new(kTextRows, kTextColumns)) {
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, TerminalCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_set_unrecognised_fallbacks(screen_, &kUnrecognised, this);
  vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_SCREEN);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

TerminalScreen::~TerminalScreen() {
  vterm_free(vterm_);
}

void TerminalScreen::Load(const uint16_t* cells, int cursor_row, int cursor_col) {
  // The cells go in as the program would draw them: each row from its first column, each run of
  // one attribute with the palette colours that come back as that attribute.
  std::string text;
  text.reserve(kTextRows * kTextColumns * 3 + 1024);
  for (int row = 0; row < kTextRows; ++row) {
    text += "\x1b[" + std::to_string(row + 1) + "H";
    int attribute = -1;
    for (int col = 0; col < kTextColumns; ++col) {
      const uint16_t cell = cells[row * kTextColumns + col];
      const int cell_attribute = cell >> 8;
      if (cell_attribute != attribute) {
        attribute = cell_attribute;
        text += "\x1b[0;38;5;" + std::to_string(IndexOfTextColour(attribute & 0x0F)) + ";48;5;" +
                std::to_string(IndexOfTextColour((attribute >> 4) & 0x07)) +
                ((attribute & 0x80) != 0 ? ";5m" : "m");
      }
      const uint32_t glyph = kCp437Glyphs[cell & 0xFF];
      AppendUtf8(text, glyph == 0 ? ' ' : glyph);
    }
  }
  text += "\x1b[0m\x1b[" + std::to_string(std::clamp(cursor_row, 0, kTextRows - 1) + 1) + ";" +
          std::to_string(std::clamp(cursor_col, 0, kTextColumns - 1) + 1) + "H";
  Write(text.data(), text.size());
  vterm_screen_flush_damage(screen_);
  dirty_rows_ = 0;
}

namespace {

// Line ends that scroll a whole screen's rows out of sight and fill all of them anew, from any row
// the cursor starts on: 24 to reach the bottom, then 25 scrolls.
constexpr int kLinesThatFillTheScreen = 2 * kTextRows - 1;

bool IsPlain(unsigned char c) {
  return (c >= 0x20 && c <= 0x7E) || c == '\r' || c == '\n';
}

// In output that ends in plain ASCII lines (CR LF), a stretch of whole lines that the lines after
// it scroll out of sight: [from, to). Such a stretch changes nothing but the screen and the cursor,
// and the lines after it rewrite every row of the screen, so leaving it out shows the same. It
// starts after a line end that follows a final byte (0x40..0x7E), which ends any escape sequence
// still open.
bool FindHiddenLines(const char* bytes, size_t count, size_t& from, size_t& to) {
  size_t plain = count;
  while (plain > 0 && IsPlain(static_cast<unsigned char>(bytes[plain - 1]))) --plain;
  size_t begin = 0;
  bool final_seen = false;
  for (size_t i = plain; i + 1 < count; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x40 && c <= 0x7E) final_seen = true;
    if (final_seen && c == '\r' && bytes[i + 1] == '\n') {
      begin = i + 2;
      break;
    }
  }
  if (begin == 0) return false;
  // The line end after which exactly kLinesThatFillTheScreen line ends follow.
  int line_ends = 0;
  for (size_t i = count; i >= begin + 2; --i) {
    if (bytes[i - 2] == '\r' && bytes[i - 1] == '\n' && ++line_ends > kLinesThatFillTheScreen) {
      if (i <= begin) return false;
      from = begin;
      to = i;
      return true;
    }
  }
  return false;
}

}  // namespace

bool TerminalScreen::ScrollsWholeScreen() {
  // The terminal's own report of its scrolling margins (DECRQSS), taken off the program's output.
  const size_t before = output_.size();
  static constexpr char kQuery[] = "\x1bP$qr\x1b\\\x1bP$qs\x1b\\";
  vterm_input_write(vterm_, kQuery, sizeof(kQuery) - 1);
  const bool whole =
      output_.compare(before, std::string::npos, "\x1bP1$r1;25r\x1b\\\x1bP1$r1;80s\x1b\\") == 0;
  output_.resize(before);
  return whole;
}

void TerminalScreen::Write(const char* bytes, size_t count) {
  if (count == 0) return;
  guarded_.clear();
  guard_.Filter(bytes, count, guarded_);
  WriteGuarded(guarded_.data(), guarded_.size());
}

void TerminalScreen::WriteGuarded(const char* bytes, size_t count) {
  if (count == 0) return;
  // A flood of lines scrolls each through the whole screen; those that would scroll out of sight
  // before anything else happens are left out, since moving the screen's rows costs most.
  size_t from = 0;
  size_t to = 0;
  if (FindHiddenLines(bytes, count, from, to)) {
    vterm_input_write(vterm_, bytes, from);
    if (ScrollsWholeScreen()) {
      dirty_rows_ = kAllRows;
      vterm_input_write(vterm_, bytes + to, count - to);
    } else {
      vterm_input_write(vterm_, bytes + from, count - from);
    }
    return;
  }
  vterm_input_write(vterm_, bytes, count);
}

bool TerminalScreen::Render(uint16_t* cells) {
  vterm_screen_flush_damage(screen_);
  const uint32_t rows = dirty_rows_ & kAllRows;
  dirty_rows_ = 0;
  if (rows == 0) return false;
  VTermScreenCell cell;
  for (int row = 0; row < kTextRows; ++row) {
    if ((rows & (uint32_t{1} << row)) == 0) continue;
    uint16_t* out = cells + row * kTextColumns;
    for (int col = 0; col < kTextColumns; ++col) {
      if (vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell) == 0) continue;
      TerminalCellLook look;
      // The right half of a wide character shows as a blank in the character's colours.
      look.character = cell.chars[0] == 0xFFFFFFFFu ? ' ' : cell.chars[0];
      look.foreground = ColourOf(cell.fg, 7, false);
      look.background = ColourOf(cell.bg, 0, true);
      look.bold = cell.attrs.bold != 0;
      look.reverse = cell.attrs.reverse != 0;
      look.blink = cell.attrs.blink != 0;
      out[col] = TextCellOf(look);
    }
  }
  return true;
}

int TerminalScreen::CursorRow() const {
  VTermPos pos{0, 0};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return std::clamp(pos.row, 0, kTextRows - 1);
}

int TerminalScreen::CursorCol() const {
  VTermPos pos{0, 0};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return std::clamp(pos.col, 0, kTextColumns - 1);
}

int TerminalScreen::TakeBells() {
  const int bells = bells_;
  bells_ = 0;
  return bells;
}

void TerminalScreen::Key(KeyStroke stroke) {
  const TerminalKeyPress press = TerminalKeyOf(stroke);
  if (press.kind == TerminalKeyPress::Kind::kKey) {
    vterm_keyboard_key(vterm_, press.key, press.modifiers);
  } else if (press.kind == TerminalKeyPress::Kind::kCharacter) {
    vterm_keyboard_unichar(vterm_, press.character, press.modifiers);
  }
}

void TerminalScreen::Mouse(int row, int col, uint16_t buttons) {
  if (mouse_mode_ == 0) return;
  row = std::clamp(row, 0, kTextRows - 1);
  col = std::clamp(col, 0, kTextColumns - 1);
  if (row != mouse_row_ || col != mouse_col_) {
    vterm_mouse_move(vterm_, row, col, VTERM_MOD_NONE);
    mouse_row_ = row;
    mouse_col_ = col;
  }
  // Bit 0 is the left button (terminal button 1), bit 1 the right one (button 3).
  constexpr struct {
    uint16_t bit;
    int button;
  } kButtons[] = {{0x01, 1}, {0x02, 3}};
  for (const auto& entry : kButtons) {
    const bool down = (buttons & entry.bit) != 0;
    if (down != ((mouse_buttons_ & entry.bit) != 0)) {
      vterm_mouse_button(vterm_, entry.button, down, VTERM_MOD_NONE);
    }
  }
  mouse_buttons_ = buttons;
}

}  // namespace platform
