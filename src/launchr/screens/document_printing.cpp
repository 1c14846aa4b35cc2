/*
 * Offers two documents and three printer ports on a form and copies the chosen document to the
 * chosen port. DocumentPrinting presets the marks, runs the form and has ChoosePrinting turn the
 * marks into names. It closes the screen before PrintDocument starts copying, so a printer error
 * is reported with the form already gone.
 */
#include "launchr/screens/document_printing.h"

#include <array>

#include "launchr/base/fixed_text.h"
#include "launchr/base/key_names.h"
#include "launchr/base/shared_state.h"
#include "launchr/forms/field_kinds.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/form_dialog.h"
#include "launchr/forms/message_box.h"
#include "launchr/forms/next_field.h"
#include "launchr/forms/run_form.h"
#include "launchr/forms/show_screen.h"
#include "launchr/forms/window_stack.h"
#include "platform/dos/error.h"
#include "platform/dos/file.h"
#include "platform/dos/find.h"

namespace launchr {
namespace {

// The order follows the form: fields 1 and 2 here, fields 3 to 5 in kPorts.
constexpr std::array<const char*, 2> kDocuments = {"INVOICE.DOC", "LAUNCHR.TXT"};
constexpr std::array<const char*, 3> kPorts = {"LPT1:", "LPT2:", "LPT3:"};
constexpr int kFirstPortField = 3;
constexpr int kInvoiceField = 1;
constexpr int kLpt1Field = 3;

bool Marked(const std::string& value) {
  return TrimBlanks(value) == kFieldMarked;
}

// An ordinary file of that name in the current directory.
bool DocumentExists(std::string_view document) {
  uint8_t attributes = 0;
  return !document.empty() &&
         platform::DosGetAttributes(document, attributes) == platform::kDosOk &&
         (attributes & platform::kAttrDirectory) == 0;
}

}  // namespace

PrintChoice ChoosePrinting(const std::string* values) {
  PrintChoice choice;
  for (size_t i = 0; i < kDocuments.size(); ++i) {
    if (Marked(values[i])) choice.document = kDocuments[i];
  }
  for (size_t i = 0; i < kPorts.size(); ++i) {
    // Field f is values[f - 1]: a mark in field 4 is values[3], reached with i = 1, and gives
    // "LPT2:".
    if (Marked(values[kFirstPortField - 1 + i])) choice.port = kPorts[i];
  }
  return choice;
}

PrintResult PrintDocument(std::string_view document, std::string_view port) {
  // Checked before the port is opened, so a missing document does not touch the printer.
  if (!DocumentExists(document)) return PrintResult::kNothing;
  int printer = -1;
  if (port.empty() ||
      platform::DosOpen(port, platform::OpenMode::kWrite, printer) != platform::kDosOk) {
    return PrintResult::kPrinterError;
  }
  int text = -1;
  // With the port open, nothing returns early. DosClose stands first in its && below so that the
  // port is closed even after a failed open or write.
  bool ok = platform::DosOpen(document, platform::OpenMode::kRead, text) == platform::kDosOk;
  std::string line;
  while (ok && platform::DosReadLine(text, line)) {
    ok = platform::DosWriteLine(printer, line) == platform::kDosOk;
  }
  if (text >= 0) platform::DosCloseUnwritten(text);
  // A printer command reports at the close whether it took the whole document.
  ok = platform::DosClose(printer) == platform::kDosOk && ok;
  return ok ? PrintResult::kPrinted : PrintResult::kPrinterError;
}

void DocumentPrinting() {
  OpenFormScreen(kPrintingScreenFile);
  FieldValue[kInvoiceField] = kFieldMarked;
  FieldValue[kLpt1Field] = kFieldMarked;
  ShowFields(0, 0);

  bool print = false;
  // With LastInput below five the form is not run and print stays false, so nothing is printed.
  if (FormState.LastInput >= kPrintingFields) {
    FormDialog dialog{.field_mask = OpenFieldMask(FormState.LastInput)};
    print = RunFormDialog(dialog) == FormDialogEnd::kSaved;
  }
  // FieldValue counts from 1. The choice holds its own strings, so it does not depend on the
  // fields once the screen is closed.
  const PrintChoice choice = ChoosePrinting(&FieldValue[1]);
  CloseScreen();
  // Only kPrinterError is reported; kNothing ends without a message.
  if (print && PrintDocument(choice.document, choice.port) == PrintResult::kPrinterError) {
    std::string message(kPrinterError);
    MessageBox(message, "", kMessageNotice);
  }
}

}  // namespace launchr
