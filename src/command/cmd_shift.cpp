// SHIFT: moves the batch arguments down by one (%1 becomes %0, ...).
#include "command/builtins.h"

namespace command {

void CmdShift(Shell& shell, std::string_view /*tail*/) {
  if (shell.batches.empty()) return;
  BatchContext& batch = shell.batches.back();
  if (batch.shift < batch.arguments.size()) ++batch.shift;
}

}  // namespace command
