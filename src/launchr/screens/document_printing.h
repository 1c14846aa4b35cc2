// Document printing (F9 on the setup screen): one of the two documents that come with LAUNCHR,
// copied line by line to one of the three printer ports.
#pragma once

#include <string>
#include <string_view>

namespace launchr {

inline constexpr const char* kPrintingScreenFile = "regprt.scr";
inline constexpr std::string_view kPrinterError = " Printer Error ";

// Fields of "regprt.scr": the two documents, then the three ports, each marked with "X".
inline constexpr int kPrintingFields = 5;

void DocumentPrinting();

// What the marks of fields 1 to 5 choose: the later mark of a group wins; "" when a group has
// no mark.
struct PrintChoice {
  std::string document;  // "INVOICE.DOC" or "LAUNCHR.TXT"
  std::string port;      // "LPT1:", "LPT2:" or "LPT3:"
};
PrintChoice ChoosePrinting(const std::string* field_values /* fields 1 to 5 */);

enum class PrintResult {
  kPrinted,
  kNothing,       // no document chosen, or it is not in the current directory
  kPrinterError,  // the port could not be opened or written, or the document read
};
// Sends the document's lines, each ended by CR LF, to the port. A line ends at CR (a line feed
// after it is skipped) or at a lone LF; the last line is sent with CR LF whether or not it ended.
PrintResult PrintDocument(std::string_view document, std::string_view port);

}  // namespace launchr
