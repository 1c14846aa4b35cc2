/*
 * Lets the user pick menu colours by marking fields in a grid and saves the choice in the
 * settings. ColourSetup turns the stored colours into marks in FieldValue, runs the form, and
 * turns the marks back into colours when the dialog ends as saved. GroupsOf fixes the order of the
 * groups for both directions. ColourKey runs inside the dialog and reads ColourGrid.Stored, so
 * that must be filled before the dialog starts.
 */
#include "launchr/screens/colour_setup.h"

#include <string_view>
#include <vector>

#include "launchr/base/fixed_text.h"
#include "launchr/base/key_names.h"
#include "launchr/base/shared_state.h"
#include "launchr/forms/field_kinds.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/form_changes.h"
#include "launchr/forms/form_dialog.h"
#include "launchr/forms/next_field.h"
#include "launchr/forms/show_screen.h"
#include "launchr/forms/window_stack.h"
#include "launchr/graphics/primitives.h"
#include "launchr/graphics/widgets.h"

namespace launchr {

ColourSetupRecord ColourGrid;

namespace {

// The sample window: five lines of 59 blanks.
constexpr int kSampleWidth = 59;
constexpr int kSampleLines = 5;

bool Marked(const std::string& value) {
  return TrimBlanks(value) == kFieldMarked;
}

// The pointers lead into c itself: writing through them changes c, and they must not outlive it.
std::array<int16_t*, kColourGroups> GroupsOf(MenuColours& c) {
  return {&c.text, &c.key, &c.title, &c.bar, &c.back};
}

// Five runs of 59 blanks joined by four "|" make 299 characters.
std::string SampleWindowCaption() {
  std::string caption;
  for (int line = 0; line < kSampleLines; ++line) {
    if (line > 0) caption += '|';
    caption.append(kSampleWidth, ' ');
  }
  return caption;
}

}  // namespace

MenuColours MenuColoursOf(const SettingsRecord& record) {
  MenuColours c;
  c.text = record.TextColour;
  c.key = record.KeyColour;
  c.title = record.TitleColour;
  c.bar = record.BarColour;
  c.back = record.BackColour;
  return c;
}

void StoreMenuColours(SettingsRecord& record, const MenuColours& c) {
  record.TextColour = c.text;
  record.TitleColour = c.title;
  record.BackColour = c.back;
  record.KeyColour = c.key;
  record.BarColour = c.bar;
}

int MarkOfColour(int colour) {
  for (int k = 1; k <= kColoursPerGroup; ++k) {
    if (kMarkColours[static_cast<size_t>(k - 1)] == colour) return k;
  }
  return 0;
}

std::array<std::string, kColourMarks> MarksOfColours(const MenuColours& colours) {
  std::array<std::string, kColourMarks> marks{};
  // GroupsOf hands out writable pointers, so it gets a copy instead of the const argument.
  MenuColours c = colours;
  const auto groups = GroupsOf(c);
  for (int g = 0; g < kColourGroups; ++g) {
    const int k = MarkOfColour(*groups[static_cast<size_t>(g)]);
    // Title is group 2 and colour 15 is k = 4, so the mark goes to entry 2 * 11 + 3 = 25, which is
    // field 26. A colour that is not offered leaves its group blank, and ColoursOfMarks then keeps
    // the old value.
    if (k != 0) marks[static_cast<size_t>(g * kColoursPerGroup + k - 1)] = kFieldMarked;
  }
  return marks;
}

MenuColours ColoursOfMarks(const std::string* values, const MenuColours& kept) {
  MenuColours c = kept;
  const auto groups = GroupsOf(c);
  for (int g = 0; g < kColourGroups; ++g) {
    for (int k = 1; k <= kColoursPerGroup; ++k) {
      if (Marked(values[g * kColoursPerGroup + k - 1])) {
        *groups[static_cast<size_t>(g)] =
            static_cast<int16_t>(kMarkColours[static_cast<size_t>(k - 1)]);
      }
    }
  }
  return c;
}

// From field 50, 50 + 11 = 61 is past 55 and wraps to 6.
int FieldToTheLeft(int field) {
  field += kColoursPerGroup;
  return field > kColourMarks ? field - kColourMarks : field;
}

// The inverse of FieldToTheLeft: 6 - 11 = -5 wraps to 50.
int FieldToTheRight(int field) {
  field -= kColoursPerGroup;
  return field < 1 ? field + kColourMarks : field;
}

// The sample window covers rows 17 to 21; its buttons stand on rows 18 and 20, inside its frame
// (a button reaches 3 pixels above its row and 2 below it).
void DrawColourSample(const MenuColours& c) {
  // The window comes first because the buttons and the option text are drawn on top of it.
  DrawButton(17, 11, c.text, c.back, SampleWindowCaption());
  DrawButton(18, 17, 0, c.title, " SAMPLE TITLE ");
  DrawButton(20, 15, 0, c.key, " F1-SAMPLE OPTION ");
  DrawButton(20, 42, 0, c.bar, " SAMPLE SELECTION BAR ");
  SetTextCursor(18, 43);
  SetTextColour(c.text, Transparent);
  PrintText(" SAMPLE MENU OPTION ");
}

namespace {

// The sample follows every key that leaves a mark; Left and Right move across the grid.
bool ColourKey(int& field, const std::string& key) {
  // Only a marked field redraws the sample. Field values start at entry 1, while ColoursOfMarks
  // counts from 0, hence the address of entry 1.
  if (Marked(FieldValue[static_cast<size_t>(field)])) {
    DrawColourSample(ColoursOfMarks(&FieldValue[1], ColourGrid.Stored));
  }
  if (IsExtendedKey(key, kScanLeft)) {
    field = FieldToTheLeft(field);
    return true;
  }
  if (IsExtendedKey(key, kScanRight)) {
    field = FieldToTheRight(field);
    return true;
  }
  return false;
}

}  // namespace

void ColourSetup() {
  OpenFormScreen(kColourScreenFile);
  ReloadSettings();
  ColourGrid.Stored = MenuColoursOf(Settings);
  const MenuColours& stored = ColourGrid.Stored;

  // A form without all its marks (a missing or broken screen file) could not show what it saves.
  if (FormState.LastInput >= kColourMarks) {
    const auto marks = MarksOfColours(stored);
    for (int i = 0; i < kColourMarks; ++i)
      FieldValue[static_cast<size_t>(i + 1)] = marks[static_cast<size_t>(i)];
    // The copy is taken once the marks are in place, so the marks set here do not count as changes
    // by the user.
    const std::vector<std::string> copy = CopyFieldValues();
    ShowFields(0, 0);
    DrawColourSample(stored);
    FormDialog dialog{.field_mask = OpenFieldMask(FormState.LastInput),
                      .values_before = &copy,
                      .screen_key = ColourKey};
    if (RunFormDialog(dialog) == FormDialogEnd::kSaved) {
      StoreMenuColours(Settings, ColoursOfMarks(&FieldValue[1], stored));
      SaveSettings();
    }
  }
  // Reached on every path, also when the form was too short to run, to match OpenFormScreen.
  CloseScreen();
}

}  // namespace launchr
