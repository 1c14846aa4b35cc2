// Where LPT1 leads when lnrpc is given no --lpt1: the host's default printer through CUPS when one
// is set up, else a file named after the port in the user's documents folder.
#pragma once

#include <string>
#include <string_view>

namespace pc {

struct DefaultPrinter {
  std::string target;       // as --lpt1 takes it: "|lp", or a host file
  std::string description;  // one line for people: where printing goes
};

// The default destination `lpstat -d` names in its output ("system default destination: NAME");
// "" when it names none.
std::string DefaultDestination(std::string_view lpstat_output);

// The documents folder from what `xdg-user-dir DOCUMENTS` printed: that folder, unless it is
// empty, not absolute, or the home folder itself (the documents folder is not set up); then
// HOME/Documents.
std::string DocumentsFolder(std::string_view xdg_user_dir_output, const std::string& home);

// The file LPT1 leads to in a documents folder. Its name is no DOS device name, so the PC sees it
// as a file too.
std::string PortFile(const std::string& documents, int port);

// Asks the host (lpstat -d, xdg-user-dir DOCUMENTS, each given two seconds at most).
DefaultPrinter FindDefaultPrinter(const std::string& home);

}  // namespace pc
