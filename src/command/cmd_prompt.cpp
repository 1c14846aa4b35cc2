// PROMPT text: sets the prompt (the PROMPT variable, with its $ codes); PROMPT alone removes the
// variable, which gives the default prompt back.
#include "command/builtins.h"
#include "command/environment.h"
#include "command/parse.h"

namespace command {

void CmdPrompt(Shell& /*shell*/, std::string_view tail) {
  // "PROMPT=$N$G" as DOS takes it: separators before the text are not part of it.
  SetVariable("PROMPT", SkipSeparators(tail));
}

}  // namespace command
